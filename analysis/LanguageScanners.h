// The language handlers and the factory that picks one by file extension.
//
// CppScanner and JavaScanner walk a token stream and stop at every identifier (keywords
// included) and integer literal, and at every ASCII word inside a string literal or
// comment. The words of a literal or comment come from a nested TextScanner that carries
// the literal's or comment's flags without FlagCode, and the context in force there.
// Character literals, operators, white space and preprocessor signs hold no words.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "analysis/Analysis.h"
#include "analysis/TextScanner.h"
#include "analysis/TokenStream.h"

namespace trovine {

template <Language L>
class LanguageScanner final : public TokenStream<L> {
public:
    LanguageScanner() = default;
    // Attaches to [begin, end) and moves to the first word, read as analysis says.
    LanguageScanner(const char* begin, const char* end, Analysis analysis = Analysis::Classic) {
        Stream::readAs(analysis);
        attach(begin, end);
    }

    void init(const char* begin, const char* end) override { attach(begin, end); }
    void reset() override { attach(this->textBegin(), this->textEnd()); }
    void next() override;
    const char* tokenStart() const override;
    const char* tokenEnd() const override;
    const char* lineStart() const override;
    int line() const override;
    CategoryFlags flags() const override;
    void collectWords(WordSink& sink) override;
    // Also ends the walk at the first token past the last bytes of word in the text.
    void passTextWithout(std::string_view word) override;

private:
    using Stream = TokenStream<L>;

    void attach(const char* begin, const char* end);
    // From the stream's current token on, stops at the first token that is a word or
    // holds one (after passTextWithout: that is the word wanted, or holds its bytes).
    void settle();
    // Moves the stream to its next token, or ends the walk past the word wanted.
    void moveOn();

    std::optional<TextScanner> nested_;  // the words of the current literal or comment
    std::string_view wanted_;            // the word of passTextWithout, "" for every word
    // After passTextWithout: where the last bytes of the word wanted start in the text (the
    // text's first byte when it has none). The token that holds them ends the walk.
    const char* lastWanted_ = nullptr;
};

using CppScanner = LanguageScanner<Language::Cpp>;
using JavaScanner = LanguageScanner<Language::Java>;

// A new handler for the file fileName whose whole contents are text, standing on its
// first word. The handler is chosen by the extension (from the last "." of the name
// without its directory, letter case ignored): ".c", ".cpp", ".cxx", ".h", ".hpp",
// ".inl", ".inc" and no extension at all give CppScanner; ".java" JavaScanner;
// ".bas", ".cls", ".frm" BasicScanner; anything else TextScanner. BasicScanner and
// TextScanner give every word FlagCode and FlagLevel0.
// text must outlive the handler. Raises the tokenizer's errors met on the first word.
std::unique_ptr<SourceScanner> createScanner(std::string_view fileName, std::string_view text);

// The handler of the modern analysis for the file fileName, chosen and attached as
// createScanner does. Its C/C++ and Java handlers read a number as one word (100L,
// 1.0f, 0x1Fu), a literal with its encoding prefix and user-defined suffix, see through
// namespaces and linkage blocks (what they hold is at top level: Level0 and contexts
// as there), and give a member function defined in a class body its own context.
std::unique_ptr<SourceScanner> createModernScanner(std::string_view fileName,
                                                   std::string_view text);

// The handler factory of an analysis: createScanner or createModernScanner.
HandlerFactory HandlerFactoryFor(Analysis analysis);

}  // namespace trovine
