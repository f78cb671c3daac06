/*
 * Finds words in one forward pass over the bytes, counting lines on the way. findWord does all the
 * moving: it leaves the word between wordStart_ and position_, or wordStart_ null at the end of
 * the text. BasicScanner adds a small state machine fed with each word in order, so its walk must
 * go through its own next.
 */
#include "analysis/TextScanner.h"

#include <string>
#include <string_view>

#include "analysis/ByteClasses.h"

namespace trovine {

namespace {

// Bytes that may start a word or count a line; everything else is passed over.
constexpr unsigned char kWordOrLine = bytes::kIdentStart | bytes::kLineFeed;
// Bytes of a run that a national letter spoils.
constexpr unsigned char kSpoiledRun = bytes::kIdentStart | bytes::kDigit | bytes::kHigh;

// Folds only A to Z and only in word; lowerCase must already be lower case.
bool EqualsNoCase(std::string_view word, std::string_view lowerCase) {
    if (word.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = word[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != lowerCase[i]) {
            return false;
        }
    }
    return true;
}

}  // namespace

TextScanner::TextScanner(const char* begin, const char* end, CategoryFlags flags, int line,
                         const char* lineStart, ScannerContext context)
    : begin_(begin),
      end_(end),
      restoreLineStart_(lineStart ? lineStart : begin),
      line_(line),
      restoreLine_(line),
      flags_(flags),
      context_(context) {
    rewind();
    findWord();
}

void TextScanner::init(const char* begin, const char* end) {
    begin_ = begin;
    end_ = end;
    restoreLineStart_ = begin;
    restoreLine_ = 1;
    flags_ = 0;
    context_ = ScannerContext{};
    rewind();
    // A virtual call, so a BasicScanner also tracks the first word; it has cleared its procedure
    // beforehand.
    next();
}

void TextScanner::reset() {
    rewind();
    next();
}

void TextScanner::rewind() {
    position_ = begin_;
    lineStart_ = restoreLineStart_;
    line_ = restoreLine_;
    wordStart_ = nullptr;
}

void TextScanner::findWord() {
    wordStart_ = nullptr;
    const char* p = position_;
    while (p < end_) {
        if (!bytes::Is(*p, kWordOrLine)) {
            ++p;
        } else if (*p == '\n') {
            ++p;
            // The "\r" of a "\n\r" pair belongs to the line end, so the next line starts after it.
            if (p < end_ && *p == '\r') {
                ++p;
            }
            ++line_;
            lineStart_ = p;
        } else {
            const char* start = p;
            while (++p < end_ && bytes::IsIdentChar(*p)) {
            }
            if (p < end_ && bytes::Is(*p, bytes::kHigh)) {
                // Skip the rest of the spoiled run, or its tail would pass for a word. An
                // underscore ends the skipping: with a high byte between "ab" and "cd_ef", the
                // next word is "_ef".
                while (++p < end_ && bytes::Is(*p, kSpoiledRun) && *p != '_') {
                }
                continue;
            }
            wordStart_ = start;
            break;
        }
    }
    position_ = p;
}

// Calls findWord directly, because flags_ is the same for every word and no procedure is tracked
// here.
void TextScanner::collectWords(WordSink& sink) {
    for (; wordStart_ != nullptr; findWord()) {
        sink.addWord({wordStart_, static_cast<std::size_t>(position_ - wordStart_)}, flags_);
    }
}

BasicScanner::BasicScanner(const char* begin, const char* end)
    : TextScanner(begin, end, FlagCode | FlagLevel0) {
    // The base constructor found the first word without tracking it, so a leading "Sub" is taken
    // here.
    trackProcedure();
}

void BasicScanner::init(const char* begin, const char* end) {
    clearProcedure();
    TextScanner::init(begin, end);
}

void BasicScanner::reset() {
    clearProcedure();
    TextScanner::reset();
}

void BasicScanner::next() {
    findWord();
    trackProcedure();
}

void BasicScanner::trackProcedure() {
    if (!hasToken()) {
        return;
    }
    const std::string_view current = word();
    if (EqualsNoCase(current, "sub") || EqualsNoCase(current, "function")) {
        if (afterEnd_) {
            procedureStart_ = nullptr;  // "End Sub": the procedure is closed
            nameEnd_ = nullptr;
        } else if (!procedureStart_) {
            // Only with no procedure open does the keyword start one; "Exit Sub" inside a
            // procedure changes nothing.
            procedureStart_ = tokenStart();
            procedureLine_ = line();
        }
    } else if (procedureStart_ && !nameEnd_) {
        nameEnd_ = tokenEnd();
    }
    // Updated on every word, so only a "Sub" or "Function" directly after "End" closes the
    // procedure.
    afterEnd_ = EqualsNoCase(current, "end");
}

void BasicScanner::clearProcedure() {
    afterEnd_ = false;
    procedureStart_ = nullptr;
    nameEnd_ = nullptr;
    procedureLine_ = 1;
}

const char* BasicScanner::contextStart() const {
    return inContext() ? procedureStart_ : nullptr;
}
const char* BasicScanner::contextEnd() const {
    return inContext() ? nameEnd_ : nullptr;
}
int BasicScanner::contextLine() const {
    return inContext() ? procedureLine_ : 1;
}

std::string BasicScanner::contextDisplayText() const {
    std::string text;
    bool blank = false;
    for (const char* p = contextStart(); p < contextEnd(); ++p) {
        if (bytes::IsWhiteSpace(*p)) {
            blank = true;
            continue;
        }
        // A blank is written only before a further byte, so "Sub", two spaces and "Foo" give "Sub
        // Foo".
        if (blank && !text.empty()) {
            text += ' ';
        }
        blank = false;
        text += *p;
    }
    return text;
}

}  // namespace trovine
