// StatementStream: a CppTokenStream that also knows where the current statement began.
// The statement start begins at the text's begin and moves to the end of every "{",
// "}", ";", ":" or "#" token as soon as the stream reads it, and to the end of the
// newline that ends a preprocessor line; so at any token it is the point just after
// the last statement separator.
//
// It also keeps the declaration start: the end of the last "(" or "," read since the
// statement start, or the statement start itself. The text from there to an identifier
// is what the declaration test of the call finder examines.
//
// Like its base it reads the caller's text in place; copies are independent lookaheads.
#pragma once

#include "analysis/TokenStream.h"

namespace trovine {

class StatementStream final : public CppTokenStream {
public:
    StatementStream() = default;
    // Attaches to [begin, end) and reads the first token.
    StatementStream(const char* begin, const char* end) { attach(begin, end); }

    void init(const char* begin, const char* end) override { attach(begin, end); }
    // From now on white space outside a preprocessor line is passed without stopping
    // there (see TokenStream): for walks that look at no blank, the line's end that
    // ends a preprocessor line still arrives, so the statement start moves as before.
    using CppTokenStream::passWhiteSpace;
    void reset() override { attach(textBegin(), textEnd()); }
    void next() override;
    // next(), then on past the nested tokens that change no context (see
    // TokenStream::advancePassingNested), stopping on a token that is or holds word and
    // on one that ends after limit. The statement and declaration starts are as if each
    // token had been passed with next().
    void nextPassingNested(std::string_view word, const char* limit);

    const char* statementStart() const { return starts_.statement; }
    const char* declarationStart() const { return starts_.declaration; }
    // The current token is a statement separator (it moved the statement start).
    bool endsStatement() const { return hasToken() && starts_.statement == tokenEnd(); }

    // Moves past white space and comments; stays on a significant token, on the newline
    // that ends a preprocessor line (a macro's text does not go on past it), or at the end.
    void skipBlanks();

private:
    void attach(const char* begin, const char* end);
    // Moves the statement and declaration starts for the token just read.
    void noteToken();

    SeparatorEnds starts_;
};

}  // namespace trovine
