#include "analysis/TypeText.h"

#include <algorithm>
#include <array>

#include "analysis/ByteClasses.h"
#include "analysis/ByteSearch.h"

namespace trovine {

namespace {

bool IsSkipped(TokenKind kind) {
    return IsBlankOrComment(kind) || kind == kEOF;
}

bool IsQualifier(std::string_view word) {
    static constexpr std::array<std::string_view, 5> kQualifiers = {"const", "virtual", "volatile",
                                                                    "static", "MUTABLE"};
    return std::find(kQualifiers.begin(), kQualifiers.end(), word) != kQualifiers.end();
}

// Words that start or continue a statement's expression and so never name a type:
// "else f(x);" is a call, not the declaration of f.
bool IsStatementKeyword(std::string_view word) {
    static constexpr std::array<std::string_view, 8> kKeywords = {"return", "else", "throw", "new",
                                                                  "delete", "case", "goto",  "do"};
    return std::find(kKeywords.begin(), kKeywords.end(), word) != kKeywords.end();
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

bool IsBlankByte(char c) {
    return bytes::Is(c, bytes::kBlank);
}

// A line continuation right after an identifier byte, "*" or "/": an identifier or a
// comment mark may then lie on two lines.
bool MayJoinAcrossLines(std::string_view text) {
    for (std::size_t at = text.find('\\'); at != std::string_view::npos;
         at = text.find('\\', at + 1)) {
        if (at > 0 && at + 1 < text.size() && IsLineEnd(text[at + 1]) &&
            (bytes::IsIdentChar(text[at - 1]) || text[at - 1] == '*' || text[at - 1] == '/')) {
            return true;
        }
    }
    return false;
}

std::size_t LineStartOf(std::string_view text, std::size_t at) {
    while (at > 0 && !IsLineEnd(text[at - 1])) {
        --at;
    }
    return at;
}

// Whether a continuation may join the line before to the one at lineStart, which may
// then begin inside a literal or a line comment.
bool MayBeContinued(std::string_view text, std::size_t lineStart) {
    for (std::size_t back = 1; back <= 3 && back <= lineStart; ++back) {
        if (text[lineStart - back] == '\\') {
            return true;
        }
    }
    return false;
}

// On a line not continued from the one before, the bytes before `at` tell the state at
// `at` as far as they hold no quote: a "//" not closing a block comment ("*" "/" "/")
// starts a line comment (or lies in a block comment), so `at` lies in a comment unless
// a "*" "/" follows it.
bool InLineComment(std::string_view text, std::size_t at) {
    const std::size_t lineStart = LineStartOf(text, at);
    const std::string_view before = text.substr(lineStart, at - lineStart);
    std::size_t slashes = before.find("//");
    while (slashes != std::string_view::npos && slashes > 0 && before[slashes - 1] == '*') {
        slashes = before.find("//", slashes + 1);
    }
    return slashes != std::string_view::npos &&
           before.find_first_of("\"'") == std::string_view::npos &&
           before.find("*/", slashes) == std::string_view::npos && !MayBeContinued(text, lineStart);
}

// The last "/*" and "*/" before a position, for positions asked in ascending order. A
// "/*" whose "/" ends a "*/" opens nothing and is not counted.
class CommentMarks {
public:
    explicit CommentMarks(std::string_view text) : text_(text) {}

    // Whether `at` lies in a block comment: the last "/*" before it comes after the last
    // "*/" and surely opens a comment (no quote or "//" before it or at it on a line
    // that is not continued).
    bool InBlockComment(std::size_t at) {
        for (std::size_t slash = text_.find('/', scanned_); slash < at;
             slash = text_.find('/', slash + 1)) {
            if (slash > 0 && text_[slash - 1] == '*') {
                lastClose_ = slash - 1;
            } else if (slash + 1 < text_.size() && text_[slash + 1] == '*') {
                lastOpen_ = slash;
            }
        }
        scanned_ = std::max(scanned_, at);
        if (lastOpen_ == kNone || (lastClose_ != kNone && lastClose_ > lastOpen_)) {
            return false;
        }
        // Its own "/" counts: "//*" starts a line comment.
        const std::size_t lineStart = LineStartOf(text_, lastOpen_);
        const std::string_view before = text_.substr(lineStart, lastOpen_ + 1 - lineStart);
        return before.find_first_of("\"'") == std::string_view::npos &&
               before.find("//") == std::string_view::npos && !MayBeContinued(text_, lineStart);
    }

private:
    static constexpr std::size_t kNone = std::string_view::npos;
    std::string_view text_;
    std::size_t scanned_ = 0;
    std::size_t lastOpen_ = kNone;
    std::size_t lastClose_ = kNone;
};

// Whether the token before the identifier at `at` may end a type ("*", "&" or an
// identifier) or the bytes do not tell. Within the name's line the last byte before it
// ends the token before it, or a block comment ("*" "/"), or a literal; a line that
// was passed going back is trusted only without "/" (a comment) and "\\" (a
// continuation).
bool MayFollowType(std::string_view text, std::size_t at) {
    std::size_t p = at;
    while (p > 0) {
        const char c = text[p - 1];
        if (IsBlankByte(c)) {
            --p;
            continue;
        }
        if (IsLineEnd(c)) {
            --p;
            const std::size_t lineEnd = p;
            while (p > 0 && !IsLineEnd(text[p - 1])) {
                --p;
            }
            const std::string_view line = text.substr(p, lineEnd - p);
            if (line.find_first_of("/\\") != std::string_view::npos) {
                return true;
            }
            p = lineEnd;
            continue;
        }
        return bytes::IsIdentChar(c) || c == '*' || c == '&' ||
               (c == '/' && p >= 2 && (text[p - 2] == '*' || IsLineEnd(text[p - 2])));
    }
    return false;  // nothing before the name: no type
}

}  // namespace

bool MayDeclare(std::string_view text, std::string_view name) {
    if (name.empty() || text.find('\x01') != std::string_view::npos || MayJoinAcrossLines(text)) {
        return true;
    }
    CommentMarks comments(text);
    for (std::size_t at = bytes::Find(text, name); at != std::string_view::npos;
         at = bytes::Find(text, name, at + 1)) {
        const std::size_t after = at + name.size();
        // A byte of an identifier next to the bytes: a longer identifier, or a name that
        // follows a number (no type either).
        if ((after < text.size() && bytes::IsIdentChar(text[after])) ||
            (at > 0 && bytes::IsIdentChar(text[at - 1]))) {
            continue;
        }
        if (MayFollowType(text, at) && !comments.InBlockComment(at) && !InLineComment(text, at)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> TypeNameOf(const char* begin, const char* end) {
    enum class Expect { kName, kPointerOrEnd, kEnd };
    Expect expect = Expect::kName;
    std::string name;
    for (CppTokenStream stream(begin, end); stream.hasToken(); stream.next()) {
        const TokenKind kind = stream.kind();
        if (IsSkipped(kind)) {
            continue;
        }
        if (expect == Expect::kName && kind == kIdentifier) {
            std::string word = stream.text();
            if (IsQualifier(word)) {
                continue;
            }
            if (IsStatementKeyword(word)) {
                return std::nullopt;
            }
            name = std::move(word);
            expect = Expect::kPointerOrEnd;
        } else if (expect == Expect::kPointerOrEnd && (kind == kStar || kind == kAmpersand)) {
            expect = Expect::kEnd;
        } else {
            return std::nullopt;
        }
    }
    if (expect == Expect::kName) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> TypeNameOf(std::string_view typeText) {
    return TypeNameOf(typeText.data(), typeText.data() + typeText.size());
}

std::optional<std::string> DeclaredTypeAt(const StatementStream& stream) {
    return DeclaredTypeOf(stream.declarationStart(), stream.tokenStart());
}

std::optional<std::string> DeclaredTypeOf(const char* begin, const char* nameStart) {
    if (!TypeNameOf(begin, nameStart)) {
        return std::nullopt;
    }
    return contextText(begin, nameStart, true);
}

std::optional<std::string> ContextClassName(std::string_view contextText) {
    std::optional<std::string> previousIdentifier;
    const char* begin = contextText.data();
    for (CppTokenStream stream(begin, begin + contextText.size()); stream.hasToken();
         stream.next()) {
        const TokenKind kind = stream.kind();
        if (IsSkipped(kind)) {
            continue;
        }
        if (kind == kColonColon) {
            return previousIdentifier;
        }
        previousIdentifier.reset();
        if (kind == kIdentifier) {
            previousIdentifier = stream.text();
        }
    }
    return std::nullopt;
}

}  // namespace trovine
