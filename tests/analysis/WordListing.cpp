/*
 * Renders the walk of a source scanner as text lines and checks the rules that hold over any
 * input. The listing functions drive a scanner with hasToken() and next(), or let collectWords
 * push into a sink, and format each stop through FlagNames. WalkProblem builds on them: it
 * compares both ways of reading on two scanners, rewinds one and hands it to CheckWords, which
 * returns the first broken rule. SourceFragments and FragmentTexts supply repeatable random texts,
 * and Escaped makes those readable in messages.
 */
#include "tests/analysis/WordListing.h"

#include <utility>

#include "Utils/Message.h"
#include "analysis/LanguageScanners.h"

namespace trovine::testing {

std::string FlagNames(CategoryFlags flags) {
    // The table order fixes the output order: FlagNested | FlagCode gives "Code|Nested". A bit
    // without an entry here is left out, so a value made only of such bits reads "0".
    static const std::pair<CategoryFlags, const char*> kNames[] = {
        {FlagCode, "Code"},
        {FlagStrings, "Strings"},
        {FlagComments, "Comments"},
        {FlagDirective, "Directive"},
        {FlagClassDefinition, "ClassDefinition"},
        {FlagLevel0, "Level0"},
        {FlagClassName, "ClassName"},
        {FlagNested, "Nested"},
    };
    std::string names;
    for (const auto& [flag, name] : kNames) {
        if (flags & flag) {
            names += names.empty() ? "" : "|";
            names += name;
        }
    }
    return names.empty() ? "0" : names;
}

// Unlike WalkedWordsAndFlags, this does not catch a MessageException: it passes to the caller and
// the lines gathered so far are lost.
std::vector<std::string> ListWords(SourceScanner& scanner) {
    std::vector<std::string> words;
    for (; scanner.hasToken(); scanner.next()) {
        std::string line = std::string(scanner.word()) + "@" + std::to_string(scanner.line()) +
                           " " + FlagNames(scanner.flags());
        if (scanner.contextStart()) {
            line += " {" + contextText(scanner.contextStart(), scanner.contextEnd(), false) + "@" +
                    std::to_string(scanner.contextLine()) + "}";
        }
        words.push_back(std::move(line));
    }
    return words;
}

std::vector<std::string> ListWords(std::string_view fileName, const std::string& text) {
    const auto scanner = createScanner(fileName, text);
    return ListWords(*scanner);
}

namespace {

// Used by both the walk and the sink, so their lists differ only when the words or flags do.
std::string WordAndFlags(std::string_view word, CategoryFlags flags) {
    return std::string(word) + " " + FlagNames(flags);
}

// Takes the line from the scanner after the throw, so comparing two lists also compares where each
// reading stopped.
std::string ErrorLine(const MessageException& e, const SourceScanner& scanner) {
    return "error: " + e.text() + " @" + std::to_string(scanner.line());
}

class ListingSink final : public WordSink {
public:
    void addWord(std::string_view word, CategoryFlags flags) override {
        words.push_back(WordAndFlags(word, flags));
    }

    std::vector<std::string> words;
};

}  // namespace

std::vector<std::string> WalkedWordsAndFlags(SourceScanner& scanner) {
    std::vector<std::string> words;
    // hasToken() and next() run inside the try too, so an error while advancing keeps the words
    // already listed and adds its line last.
    try {
        for (; scanner.hasToken(); scanner.next()) {
            words.push_back(WordAndFlags(scanner.word(), scanner.flags()));
        }
    } catch (const MessageException& e) {
        words.push_back(ErrorLine(e, scanner));
    }
    return words;
}

std::vector<std::string> CollectedWordsAndFlags(SourceScanner& scanner) {
    ListingSink sink;
    try {
        scanner.collectWords(sink);
    } catch (const MessageException& e) {
        sink.words.push_back(ErrorLine(e, scanner));
    }
    return sink.words;
}

}  // namespace trovine::testing

namespace trovine::testing {

namespace {

bool IsTokenizerError(const std::string& message) {
    // The first message is compared whole, the second only by its start, because a line number
    // follows it.
    return message == "unexpected end of file" ||
           message.starts_with("newline in constant at line ");
}

// The display text of a context; a C/C++ context is made of whole tokens, so it lexes.
std::string ContextTextProblem(const char* start, const char* end) {
    try {
        // The text itself is dropped; only whether making it raises matters.
        contextText(start, end, false);
        return "";
    } catch (const MessageException& e) {
        return "context text: " + e.text();
    }
}

std::string CheckWords(SourceScanner& scanner, std::string_view text, bool tokenStream, bool cpp) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* previousEnd = begin;
    int previousLine = 1;
    for (; scanner.hasToken(); scanner.next()) {
        const char* start = scanner.tokenStart();
        const char* stop = scanner.tokenEnd();
        // Words may touch but not overlap: after a word covering bytes 4 to 6, stop is 7, so the
        // next may start at 7 but not at 6. A word may end exactly at the end of the text.
        if (!start || !stop || start < previousEnd || stop <= start || stop > end) {
            return "word outside the text or out of order";
        }
        if (scanner.line() < previousLine) {
            return "line went down at " + std::string(scanner.word());
        }
        const CategoryFlags flags = scanner.flags();
        const CategoryFlags level = flags & (FlagLevel0 | FlagNested);
        // With both bits masked out of flags, comparing for equality rejects a word that has
        // neither bit as well as one that has both.
        if (tokenStream && level != FlagLevel0 && level != FlagNested) {
            return "level flags " + FlagNames(flags);
        }
        if ((flags & FlagClassDefinition) && !(flags & FlagClassName)) {
            return "class definition without class name";
        }
        const char* contextStart = scanner.contextStart();
        const char* contextEnd = scanner.contextEnd();
        // Both ends are null or neither is. An empty context passes, and its place relative to the
        // word is not checked.
        if ((contextStart == nullptr) != (contextEnd == nullptr) ||
            (contextStart &&
             (contextStart < begin || contextEnd < contextStart || contextEnd > end))) {
            return "context outside the text";
        }
        if (cpp && contextStart) {
            if (std::string problem = ContextTextProblem(contextStart, contextEnd);
                !problem.empty()) {
                return problem;
            }
        }
        previousEnd = stop;
        previousLine = scanner.line();
    }
    return "";
}

}  // namespace

std::string WalkProblem(std::string_view fileName, std::string_view text) {
    try {
        // CheckWords compares token pointers with text.data(), so the scanner has to read these
        // very bytes, not a copy.
        const auto scanner = createScanner(fileName, text);
        const bool cpp = dynamic_cast<CppScanner*>(scanner.get()) != nullptr;
        const bool java = dynamic_cast<JavaScanner*>(scanner.get()) != nullptr;
        const auto collecting = createScanner(fileName, text);
        if (CollectedWordsAndFlags(*collecting) != WalkedWordsAndFlags(*scanner)) {
            return "collected words differ from the walk";
        }
        // The comparison left this scanner at its end or at an error. After the rewind CheckWords
        // meets the same error again, but only after checking the words before it; the error then
        // ends in the catch below.
        scanner->reset();
        return CheckWords(*scanner, text, cpp || java, cpp);
    } catch (const MessageException& e) {
        return IsTokenizerError(e.text()) ? "" : "error: " + e.text();
    }
}

std::vector<std::string> SourceFragments(std::initializer_list<std::string> more) {
    // The byte 0x01 followed by the digit 1 is written as two adjoining literals, because a hex
    // escape takes in every hex digit after it.
    std::vector<std::string> fragments = {
        " ",
        "\t",
        "\f\v",
        "\n",
        "\r\n",
        "\n\r",
        "\r",
        "\\\n",
        "\\\r\n",
        "\x01",
        "\x01"
        "1",
        "#",
        "# if ",
        "{",
        "}",
        "(",
        ")",
        ";",
        ":",
        "class ",
    };
    fragments.insert(fragments.end(), more);
    return fragments;
}

// The members are initialized in their declared order, so pick_ can read the size of fragments_
// after the move. The list must not be empty, since size() - 1 would wrap around, and maxFragments
// must be at least 1.
FragmentTexts::FragmentTexts(std::vector<std::string> fragments, int maxFragments, unsigned seed)
    : fragments_(std::move(fragments)),
      random_(seed),
      pick_(0, fragments_.size() - 1),
      length_(1, maxFragments) {}

std::string FragmentTexts::Next() {
    std::string text;
    // The length is drawn once, then one pick per fragment, all from the same generator; a text
    // therefore depends on the seed and on how many calls came before.
    for (int n = length_(random_); n > 0; --n) {
        text += fragments_[pick_(random_)];
    }
    return text;
}

std::string Escaped(std::string_view text) {
    std::string shown;
    for (const char c : text) {
        switch (c) {
            case '\n':
                shown += "\\n";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\t':
                shown += "\\t";
                break;
            case '\\':
                // Doubling the backslash keeps a real line end, shown as \n, apart from a
                // backslash followed by the letter n.
                shown += "\\\\";
                break;
            case '\x01':
                shown += "\\x01";
                break;
            default:
                shown += c;
        }
    }
    return shown;
}

}  // namespace trovine::testing
