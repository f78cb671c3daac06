// Token streams: CppTokenStream (the C/C++ family) and JavaTokenStream deliver every
// token of a text in order, white space and comments included, with its kind, bytes,
// line, the nesting depth after it (+1 per "(", -1 per ")", +2 per "{", -2 per "}";
// it may go negative in unbalanced text), the "class" flags, the category flags of
// the token and the context of its enclosing definition.
//
// As a SourceScanner a token stream stops at every token; CppScanner and JavaScanner
// build the word walk on it. The stream reads the caller's text in place and never
// copies it; the text must outlive the stream. Streams are cheap to copy: a copy is an
// independent lookahead.
//
// In C/C++, inside a preprocessor line after the directive's name, the stream reads in
// newline-stop mode (the line's end arrives as kWhiteSpaceWithNewline) and the depth
// stays unchanged.
#pragma once

#include <string>

#include "analysis/Analysis.h"
#include "analysis/ContextTracker.h"
#include "analysis/SourceScanner.h"

namespace trovine {

// Where the last token read that separates statements ("{", "}", ";", ":", "#" and the
// line's end that ends a preprocessor line) ends, and the last that separates
// declarations within one ("(" and ",", and the statement separators).
struct SeparatorEnds {
    const char* statement = nullptr;
    const char* declaration = nullptr;

    // Notes a token of kind read, which ends at end.
    void note(TokenKind kind, const char* end);
    // Takes the ends noted in later, a stretch read after this one's, where it has any.
    void takeLater(const SeparatorEnds& later);
};

template <Language L>
class TokenStream : public SourceScanner {
public:
    TokenStream() = default;
    // Attaches to [begin, end) and reads the first token.
    TokenStream(const char* begin, const char* end) { start(begin, end); }

    void init(const char* begin, const char* end) override { start(begin, end); }
    void reset() override { start(begin_, end_); }
    // Reads as the analysis says from the next init or reset on (the classic one until
    // told otherwise). The modern analysis reads numbers as preprocessing numbers and
    // literals with their prefixes and suffixes, and follows contexts through namespaces
    // and into class bodies (see ContextTracker).
    void readAs(Analysis analysis) {
        lexer_.modern = analysis == Analysis::Modern;
        tracker_.setModern(lexer_.modern);
    }
    bool hasToken() const override { return token_.kind != kUndefined; }
    void next() override { advance(); }
    const char* tokenStart() const override { return hasToken() ? token_.start : nullptr; }
    const char* tokenEnd() const override { return hasToken() ? token_.end : nullptr; }
    const char* lineStart() const override { return token_.lineStart; }
    int line() const override { return token_.line; }
    // The category flags of the current token. For an identifier that follows "class"
    // this looks ahead to the next significant token.
    CategoryFlags flags() const override;
    const char* contextStart() const override { return tracker_.contextStart(); }
    const char* contextEnd() const override { return tracker_.contextEnd(); }
    int contextLine() const override { return tracker_.contextLine(); }

    TokenKind kind() const { return token_.kind; }
    int depth() const { return token_.depth; }
    // The current identifier is "class"; the identifier before it was "class".
    bool isClass() const { return isClass_; }
    bool previousWasClass() const { return previousWasClass_; }
    const Token& token() const { return token_; }
    const char* textBegin() const { return begin_; }
    const char* textEnd() const { return end_; }

    // The current token's bytes with line continuations removed.
    std::string text() const requires(L == Language::Cpp) {
        return token_.continued ? RemoveLineContinuations(token_.bytes())
                                : std::string(token_.bytes());
    }

    bool inDirectiveBody() const requires(L == Language::Cpp) { return tracker_.inDirectiveBody(); }

    // The kind of the next token that is not white space or a comment (kUndefined at
    // the end of the text); the stream itself does not move.
    TokenKind nextSignificantKind() const;

protected:
    // What advancePassingNested passes and what it passed.
    struct NestedPass {
        std::string_view word;  // it stops on a token that is or holds these bytes
        const char* limit;      // and on a token that ends after this
        SeparatorEnds passed;   // of the tokens passed; null where none was passed
    };

    void start(const char* begin, const char* end);
    // Moves to the next token (kUndefined at the end of the text).
    void advance();
    // advance(), then on past every token that changes no context (changesNoContext)
    // and that pass does not stop on: a word or number that is pass.word or is broken
    // by a line continuation, a literal or comment whose bytes hold it, a token that
    // ends after the limit. The tokens are read as advance() reads them, in one tight
    // loop, and runs of plain bytes without the word are skimmed. For walks that look
    // only at top-level tokens outside preprocessor lines' bodies and at one word.
    void advancePassingNested(NestedPass& pass);
    // For a walk that wants no white space: from now on a run of white space outside a
    // preprocessor line is passed without stopping there. Nothing else changes: white
    // space moves neither the depth nor the context.
    void passWhiteSpace() { passWhiteSpace_ = true; }
    // Ends the walk here, as at the end of the text: no token follows.
    void stop() {
        lexer_.position = end_;
        token_.kind = kUndefined;
    }

private:
    // Where bytes next occur wholly within [position, bound) of the text, or bound when
    // they do not. What was found, or that nothing was, is kept and looked for again
    // only beyond it: a walk asks at every step, and a search to the end of a large
    // text for each of many short walks would cost a pass over the text each.
    class NextOccurrence {
    public:
        const char* from(const char* position, const char* bound, std::string_view bytes);

    private:
        std::string_view bytes_;
        const char* searchedFrom_ = nullptr;  // [searchedFrom_, searchedTo_) was searched
        const char* searchedTo_ = nullptr;
        const char* at_ = nullptr;  // the first occurrence found there; null for none
    };

    // At the end of the text: no token is current then.
    bool endReached();
    // Reads the token after the current one; the tracker has been fed the current one.
    void readNext(bool directiveBody);
    // C/C++: moves the lexer on, many bytes at a time, over the tokens after the current
    // one that the nested pass would pass, applying their depth changes and separators.
    // Stops before the first token that could stop the pass or end the nesting, and
    // before anything it cannot pass surely (see TokenStream.cpp). In a preprocessor
    // line's body (directiveBody), tokens change no depth and the skim stops before the
    // line's end.
    void skimNested(NestedPass& pass, bool directiveBody);
    // Whether feeding the current token to the tracker would change nothing, so a
    // nested pass may pass it: a nested token outside a preprocessor line while no
    // header's name is read, or a token of a preprocessor line's body but its end.
    bool changesNoContext() const;

    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    LexerState lexer_;
    Token token_;
    bool isClass_ = false;
    bool previousWasClass_ = false;
    bool passWhiteSpace_ = false;
    ContextTracker<L> tracker_;
    NextOccurrence nextWord_;   // of the nested pass's word
    NextOccurrence nextClass_;  // of "class"
};

using CppTokenStream = TokenStream<Language::Cpp>;
using JavaTokenStream = TokenStream<Language::Java>;

// The change of the nesting depth by a token of kind: +1 for "(", -1 for ")", +2 for
// "{", -2 for "}", 0 for everything else.
int DepthChange(TokenKind kind);

// White space and comments: the tokens that the significant-token lookahead passes.
bool IsBlankOrComment(TokenKind kind);

// The display text of the bytes [start, end): their C/C++ tokens with every run of white
// space and comments turned into one blank, and leading blanks dropped on request.
// A range ending in white space keeps one trailing blank («void CFoo::Bar »).
// Raises the tokenizer's errors for a range that does not lex.
std::string contextText(const char* start, const char* end, bool dropLeadingBlanks);

}  // namespace trovine
