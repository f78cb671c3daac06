// SourceScanner: the interface of every language handler. A handler walks the text of
// one file and stops at each word, telling where the word lies, on which line, in which
// categories and inside which context (the header of the enclosing definition).
// All pointers point into the caller's text, which must outlive the handler and stay
// unchanged; the word is the byte range [tokenStart(), tokenEnd()), never a copy.
//
// Protocol: a handler from createScanner already stands on the first word (or on none);
// while hasToken(): read the word, flags(), line() and the context as needed, then next().
// A caller that wants only the words and their flags hands a WordSink to collectWords,
// which makes the same walk without a virtual call per word.
// init, reset, next and collectWords may raise MessageException with a tokenizer error;
// the caller then discards the handler.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "Utils/CategoryFlags.h"

namespace trovine {

// Receives the words of a text from SourceScanner::collectWords.
class WordSink {
public:
    virtual void addWord(std::string_view word, CategoryFlags flags) = 0;

protected:
    ~WordSink() = default;
};

class SourceScanner {
public:
    SourceScanner() = default;
    SourceScanner(const SourceScanner&) = default;
    SourceScanner& operator=(const SourceScanner&) = default;
    virtual ~SourceScanner() = default;

    // Attaches to the text [begin, end) and moves to the first word.
    virtual void init(const char* begin, const char* end) = 0;
    // init again with the stored begin and end.
    virtual void reset() = 0;
    // True while the handler stands on a word.
    virtual bool hasToken() const = 0;
    virtual void next() = 0;
    virtual const char* tokenStart() const = 0;
    virtual const char* tokenEnd() const = 0;
    // The first byte of the line on which the word lies.
    virtual const char* lineStart() const = 0;
    // The 1-based line number of the word.
    virtual int line() const { return 1; }
    virtual CategoryFlags flags() const { return 0; }
    // The context text [contextStart(), contextEnd()) and the line it starts on; both
    // pointers are null when the word has no context.
    virtual const char* contextStart() const { return nullptr; }
    virtual const char* contextEnd() const { return nullptr; }
    virtual int contextLine() const { return 1; }
    // The context as the item list shows it. REQUIRES: both context pointers are set.
    // By default contextText of the C/C++ tokenizer; a handler of another language
    // makes it by that language's rules, so that its contexts never fail to show.
    virtual std::string contextDisplayText() const;

    // The current word. REQUIRES: hasToken().
    std::string_view word() const {
        return {tokenStart(), static_cast<std::size_t>(tokenEnd() - tokenStart())};
    }

    // For a caller that wants the words equal to word alone: from the next word on, a
    // handler may pass over words that are not word, and over a string literal or
    // comment that does not hold word's bytes, without stopping, and may end the walk
    // after the last bytes of word in the text. The words equal to word stay the same;
    // a tokenizer error past the last of them is then not met.
    virtual void passTextWithout(std::string_view /*word*/) {}

    // Hands sink every word from the current one to the end of the text, with its flags,
    // moving on as next() does: a tokenizer error is raised after the words before it
    // were handed over, and line() then tells where it happened.
    virtual void collectWords(WordSink& sink) {
        for (; hasToken(); next()) {
            sink.addWord(word(), flags());
        }
    }
};

// Makes the language handler of the file at path whose whole content is text, standing
// on its first word: the choice of a handler by file name (createScanner in the programs;
// tests pass their own).
using HandlerFactory =
    std::function<std::unique_ptr<SourceScanner>(std::string_view path, std::string_view text)>;

}  // namespace trovine
