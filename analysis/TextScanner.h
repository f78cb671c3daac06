// TextScanner: the plain-text handler. A word is an ASCII letter or "_" followed by ASCII
// letters, digits and "_"; a word run into a byte above 0x7F (a national letter) is no
// word, and neither is the rest of that run. Only "\n" counts a line (with one "\r" right
// after it); a lone "\r" does not. Every word gets the fixed flags and fixed context the
// scanner was made with. CppScanner and JavaScanner use one, nested, over each string
// literal and comment.
//
// BasicScanner: the Visual Basic handler. TextScanner's words, plus a procedure context:
// every word from a procedure's name to its "End Sub" or "End Function" has the context
// "Sub Name" (from "Sub" or "Function" to the end of the name; keywords compared without
// regard to case), shown with its white space folded, never through the C tokenizer.
#pragma once

#include "analysis/SourceScanner.h"

namespace trovine {

// A context: the text [start, end) and the line on which it starts.
struct ScannerContext {
    const char* start = nullptr;
    const char* end = nullptr;
    int line = 1;
};

class TextScanner : public SourceScanner {
public:
    TextScanner() = default;
    // Over [begin, end) with the given fixed flags, moved to its first word. A nested
    // scanner starts on the line of its literal or comment, whose first byte is lineStart
    // (begin when null), and reports the context given.
    TextScanner(const char* begin, const char* end, CategoryFlags flags, int line = 1,
                const char* lineStart = nullptr, ScannerContext context = {});

    // Attaches to [begin, end) on line 1 with flags 0 and no context.
    void init(const char* begin, const char* end) override;
    // Back to begin, on the line the scanner started on.
    void reset() override;
    bool hasToken() const override { return wordStart_ != nullptr; }
    void next() override { findWord(); }
    const char* tokenStart() const override { return wordStart_; }
    const char* tokenEnd() const override { return wordStart_ ? position_ : nullptr; }
    const char* lineStart() const override { return lineStart_; }
    int line() const override { return line_; }
    CategoryFlags flags() const override { return flags_; }
    const char* contextStart() const override { return context_.start; }
    const char* contextEnd() const override { return context_.end; }
    int contextLine() const override { return context_.line; }
    void collectWords(WordSink& sink) override;

protected:
    // Moves to the next word after the current position (none at the end of the text).
    void findWord();
    void rewind();

private:
    const char* begin_ = nullptr;
    const char* end_ = nullptr;
    const char* restoreLineStart_ = nullptr;
    const char* lineStart_ = nullptr;
    const char* wordStart_ = nullptr;  // null when there is no word
    const char* position_ = nullptr;   // after the current word
    int line_ = 1;
    int restoreLine_ = 1;
    CategoryFlags flags_ = 0;
    ScannerContext context_;
};

class BasicScanner : public TextScanner {
public:
    BasicScanner() = default;
    // Over [begin, end); every word has the flags FlagCode and FlagLevel0.
    BasicScanner(const char* begin, const char* end);

    void init(const char* begin, const char* end) override;
    void reset() override;
    void next() override;
    const char* contextStart() const override;
    const char* contextEnd() const override;
    int contextLine() const override;
    // The text from "Sub" or "Function" to the end of the name, each run of white space
    // and line ends one blank. Visual Basic is not C: a quote or an apostrophe (which
    // starts a comment) between the two is kept as it stands.
    std::string contextDisplayText() const override;
    // Word by word, so that the procedure is followed to the end.
    void collectWords(WordSink& sink) override { SourceScanner::collectWords(sink); }

private:
    // Follows "Sub"/"Function", the procedure's name and "End" with the current word.
    void trackProcedure();
    // Forgets the procedure, so that a restart does not see one from a previous walk.
    void clearProcedure();
    bool inContext() const { return procedureStart_ && nameEnd_; }

    bool afterEnd_ = false;                 // the previous word was "End"
    const char* procedureStart_ = nullptr;  // "Sub" or "Function" of the open procedure
    const char* nameEnd_ = nullptr;         // end of the procedure's name
    int procedureLine_ = 1;
};

}  // namespace trovine
