#include "analysis/TypeText.h"

#include <algorithm>
#include <array>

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

}  // namespace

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
