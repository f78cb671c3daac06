/*
 * Turns a token stream into a walk over words and picks the walker for a file by its extension.
 * For each token, settle decides whether it is a word, may hold words or is passed over; for a
 * literal or comment it opens a nested scanner over that token's bytes. While nested_ is set, the
 * stream stays on that token and the position queries are answered by the nested scanner, so its
 * words must run out before the stream moves on. After a move, settle restores this state.
 */
#include "analysis/LanguageScanners.h"

#include <array>
#include <string>

#include "Utils/TextUtil.h"

namespace trovine {

namespace {

// The part of the string literal literal that holds its words: without an encoding
// prefix or a user-defined suffix, and for a raw string without its delimiters.
std::string_view LiteralWords(std::string_view literal) {
    // The literal must not be empty, as front and back are read unchecked.
    if (literal.front() == '"' && literal.back() == '"') {
        return literal;  // a plain literal: its quotes hold no word
    }
    // With a prefix and suffix, L"abc"_s has its quotes at 1 and 5, so the five bytes "abc" with
    // their quotes are kept.
    const std::size_t open = literal.find('"');
    const std::size_t close = literal.rfind('"');
    if (open == std::string_view::npos || close <= open) {
        return literal;
    }
    // For R"x(ab)x" the parentheses stand at 3 and 6 and the result is ab; the delimiter x would
    // otherwise be reported as a word.
    if (open > 0 && literal[open - 1] == 'R') {
        const std::size_t bodyStart = literal.find('(', open);
        const std::size_t bodyEnd = literal.rfind(')', close);
        if (bodyStart != std::string_view::npos && bodyEnd != std::string_view::npos &&
            bodyStart < bodyEnd) {
            return literal.substr(bodyStart + 1, bodyEnd - bodyStart - 1);
        }
    }
    return literal.substr(open, close + 1 - open);
}

}  // namespace

template <Language L>
void LanguageScanner<L>::passTextWithout(std::string_view word) {
    // Only a view is kept, so the bytes of word must outlive the walk.
    wanted_ = word;
    const char* begin = Stream::textBegin();
    const std::size_t last = FindLast(
        std::string_view(begin, static_cast<std::size_t>(Stream::textEnd() - begin)), word);
    // For a word that is not in the text, the first byte serves as the mark: whatever token the
    // walk stands on ends past it, so the next moveOn stops.
    lastWanted_ = last == std::string_view::npos ? begin : begin + last;
}

template <Language L>
void LanguageScanner<L>::attach(const char* begin, const char* end) {
    nested_.reset();
    // The mark points into the text attached before and would be meaningless in a new range.
    lastWanted_ = nullptr;
    Stream::start(begin, end);
    Stream::passWhiteSpace();  // the words are all this walk wants
    settle();
}

template <Language L>
void LanguageScanner<L>::next() {
    if (nested_) {
        nested_->next();
        if (nested_->hasToken()) {
            return;
        }
        nested_.reset();
    }
    // The stream still stands on the literal whose words ran out; settling without moving would
    // open the same literal again.
    moveOn();
    settle();
}

template <Language L>
void LanguageScanner<L>::moveOn() {
    // The last bytes of the word wanted lie inside a token; once it is passed, no later
    // token can be or hold the word, and the walk ends without reading them.
    if (lastWanted_ != nullptr && Stream::token().end > lastWanted_) {
        Stream::stop();
    } else if (lastWanted_ != nullptr && !wanted_.empty()) {
        // Nested tokens that do not hold the word are passed at once.
        typename Stream::NestedPass pass{wanted_, lastWanted_, {}};
        Stream::advancePassingNested(pass);
    } else {
        Stream::advance();
    }
}

// Starts with the word the walk stands on, so words already passed by next are not given to the
// sink.
template <Language L>
void LanguageScanner<L>::collectWords(WordSink& sink) {
    for (;;) {
        if (nested_) {
            // The nested scanner is a plain TextScanner: its walk is called directly.
            nested_->TextScanner::collectWords(sink);
            nested_.reset();
        } else if (Stream::hasToken()) {
            sink.addWord(Stream::token().bytes(), Stream::flags());
        } else {
            return;
        }
        Stream::advance();
        settle();
    }
}

template <Language L>
void LanguageScanner<L>::settle() {
    // Stepping with moveOn rather than advance lets the walk end early even while unwanted tokens
    // are being skipped.
    for (; Stream::hasToken(); moveOn()) {
        const TokenKind kind = Stream::kind();
        if (kind == kIdentifier || kind == kIntegerLiteral) {
            if (wanted_.empty() || Stream::token().bytes() == wanted_) {
                return;
            }
            continue;  // a word in code that is not the one wanted
        }
        if (kind == kStringLiteral || kind == kComment) {
            const Token& token = Stream::token();
            if (!wanted_.empty() && token.bytes().find(wanted_) == std::string_view::npos) {
                continue;  // no word of it can be the one wanted
            }
            // The nested scanner sees only the literal's bytes, so the context has to be taken
            // from the stream and handed over.
            const ScannerContext context{Stream::contextStart(), Stream::contextEnd(),
                                         Stream::contextLine()};
            const std::string_view words =
                kind == kStringLiteral ? LiteralWords(token.bytes()) : token.bytes();
            // The token's own line is right for the first word too, because neither a prefix nor a
            // raw string's delimiter can contain a line end.
            nested_.emplace(words.data(), words.data() + words.size(), Stream::flags() & ~FlagCode,
                            token.line, token.lineStart, context);
            if (nested_->hasToken()) {
                return;
            }
            // A literal without words, such as "", must leave nested_ empty, or the position
            // queries would ask a scanner that has no token.
            nested_.reset();
        }
    }
}

// Nested positions point into the same text as the stream's, because the nested scanner is given a
// view of the token and not a copy; the four queries below choose in the same way.
template <Language L>
const char* LanguageScanner<L>::tokenStart() const {
    return nested_ ? nested_->tokenStart() : Stream::tokenStart();
}

template <Language L>
const char* LanguageScanner<L>::tokenEnd() const {
    return nested_ ? nested_->tokenEnd() : Stream::tokenEnd();
}

template <Language L>
const char* LanguageScanner<L>::lineStart() const {
    return nested_ ? nested_->lineStart() : Stream::lineStart();
}

template <Language L>
int LanguageScanner<L>::line() const {
    return nested_ ? nested_->line() : Stream::line();
}

template <Language L>
CategoryFlags LanguageScanner<L>::flags() const {
    return nested_ ? nested_->flags() : Stream::flags();
}

// The member templates are defined in this file, so another language needs its own instantiation
// here to link.
template class LanguageScanner<Language::Cpp>;
template class LanguageScanner<Language::Java>;

namespace {

enum class Handler { Cpp, Java, Basic, Text };

// The extension of the file name part, from its last "." on, in lower case ("" when none).
std::string LowerCaseExtension(std::string_view fileName) {
    // Cutting the directory first keeps its dots out: "src.d/Makefile" gives "", not
    // ".d/makefile". A name ending in a dot gives ".", which matches no entry below and so is read
    // as text.
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::string_view name =
        slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const std::size_t dot = name.rfind('.');
    std::string extension(dot == std::string_view::npos ? std::string_view() : name.substr(dot));
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

Handler HandlerFor(std::string_view fileName) {
    struct Choice {
        std::string_view extension;
        Handler handler;
    };
    // The size must follow the entries: one too many does not compile, and an unfilled place would
    // be an empty extension with Handler::Cpp, the enumerator of value zero.
    static constexpr std::array<Choice, 12> kChoices = {{
        {".c", Handler::Cpp},
        {".cpp", Handler::Cpp},
        {".cxx", Handler::Cpp},
        {".h", Handler::Cpp},
        {".hpp", Handler::Cpp},
        {".inl", Handler::Cpp},
        {".inc", Handler::Cpp},
        {"", Handler::Cpp},
        {".java", Handler::Java},
        {".bas", Handler::Basic},
        {".cls", Handler::Basic},
        {".frm", Handler::Basic},
    }};
    const std::string extension = LowerCaseExtension(fileName);
    for (const Choice& choice : kChoices) {
        if (choice.extension == extension) {
            return choice.handler;
        }
    }
    return Handler::Text;
}

// The analysis matters only to the C/C++ and Java handlers; Basic and plain text files are scanned
// alike under both.
std::unique_ptr<SourceScanner> CreateScanner(std::string_view fileName, std::string_view text,
                                             Analysis analysis) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    switch (HandlerFor(fileName)) {
        case Handler::Cpp:
            return std::make_unique<CppScanner>(begin, end, analysis);
        case Handler::Java:
            return std::make_unique<JavaScanner>(begin, end, analysis);
        case Handler::Basic:
            return std::make_unique<BasicScanner>(begin, end);
        case Handler::Text:
            break;
    }
    return std::make_unique<TextScanner>(begin, end, FlagCode | FlagLevel0);
}

}  // namespace

// Differs from the internal CreateScanner only in the case of its first letter.
std::unique_ptr<SourceScanner> createScanner(std::string_view fileName, std::string_view text) {
    return CreateScanner(fileName, text, Analysis::Classic);
}

std::unique_ptr<SourceScanner> createModernScanner(std::string_view fileName,
                                                   std::string_view text) {
    return CreateScanner(fileName, text, Analysis::Modern);
}

HandlerFactory HandlerFactoryFor(Analysis analysis) {
    if (analysis == Analysis::Modern) {
        return createModernScanner;
    }
    return createScanner;
}

}  // namespace trovine
