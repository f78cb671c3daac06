#include "analysis/TypeText.h"

#include <algorithm>
#include <array>
#include <vector>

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
// identifier, and in the modern analysis ">") or the bytes do not tell. Within the name's line the
// last byte before it ends the token before it, or a block comment ("*" "/"), or a literal; a line
// that was passed going back is trusted only without "/" (a comment) and "\\" (a continuation).
bool MayFollowType(std::string_view text, std::size_t at, bool modern) {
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
        return bytes::IsIdentChar(c) || c == '*' || c == '&' || (modern && c == '>') ||
               (c == '/' && p >= 2 && (text[p - 2] == '*' || IsLineEnd(text[p - 2])));
    }
    return false;  // nothing before the name: no type
}

template <std::size_t N>
bool IsOneOf(const std::array<std::string_view, N>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

bool IsModernQualifier(std::string_view word) {
    static constexpr std::array<std::string_view, 9> kQualifiers = {
        "const",   "virtual",   "volatile", "static",  "MUTABLE",
        "mutable", "constexpr", "inline",   "typename"};
    return IsOneOf(kQualifiers, word);
}

// Standard templates whose objects stand for, hold or point to objects of their first
// template argument: the class of such a variable is that argument's.
bool IsElementWrapper(std::string_view word) {
    static constexpr std::array<std::string_view, 14> kWrappers = {
        "unique_ptr", "shared_ptr", "weak_ptr",      "optional",        "vector",
        "list",       "deque",      "forward_list",  "array",           "span",
        "set",        "multiset",   "unordered_set", "initializer_list"};
    return IsOneOf(kWrappers, word);
}

bool IsFundamental(std::string_view word) {
    static constexpr std::array<std::string_view, 16> kFundamental = {
        "int",    "char", "bool",    "float",   "double",   "long",     "short", "unsigned",
        "signed", "void", "wchar_t", "char8_t", "char16_t", "char32_t", "auto",  "size_t"};
    return IsOneOf(kFundamental, word);
}

// A significant token of a modern type text. ">>" comes as two ">", since it may close
// two template argument lists.
struct TypeToken {
    TokenKind kind;
    const char* start;
    const char* end;
    std::string text;  // identifiers only
};

// The significant tokens of [begin, end), at most limit of them; with toSemicolon, up to
// the first ";", which is taken too.
std::vector<TypeToken> TypeTokensOf(const char* begin, const char* end, bool toSemicolon = false,
                                    std::size_t limit = std::string_view::npos) {
    std::vector<TypeToken> tokens;
    for (CppTokenStream stream(begin, end); stream.hasToken() && tokens.size() < limit;
         stream.next()) {
        const TokenKind kind = stream.kind();
        if (IsSkipped(kind)) {
            continue;
        }
        const char* start = stream.tokenStart();
        if (kind == kShiftRight) {
            tokens.push_back({kGreater, start, start + 1, {}});
            tokens.push_back({kGreater, start + 1, stream.tokenEnd(), {}});
            continue;
        }
        tokens.push_back(
            {kind, start, stream.tokenEnd(), kind == kIdentifier ? stream.text() : std::string()});
        if (toSemicolon && kind == kSemicolon) {
            break;
        }
    }
    return tokens;
}

// A template argument list: the index after its ">" and where its first argument ends.
struct TemplateGroup {
    std::size_t after;
    const char* firstEnd;
};

// The template argument list that opens at tokens[open] ("<"); none when it is not
// closed or holds a brace or ";".
std::optional<TemplateGroup> TemplateGroupAt(const std::vector<TypeToken>& tokens,
                                             std::size_t open) {
    int depth = 0;
    const char* firstEnd = nullptr;
    for (std::size_t i = open; i < tokens.size(); ++i) {
        const TokenKind kind = tokens[i].kind;
        if (kind == kLeftBrace || kind == kRightBrace || kind == kSemicolon) {
            return std::nullopt;
        }
        if (kind == kComma && depth == 1 && !firstEnd) {
            firstEnd = tokens[i].start;
        }
        depth += kind == kLess ? 1 : kind == kGreater ? -1 : 0;
        if (depth == 0) {
            return TemplateGroup{i + 1, firstEnd ? firstEnd : tokens[i].start};
        }
    }
    return std::nullopt;
}

// Reads a modern type from a list of its tokens (see TypeText.h).
class ModernType {
public:
    explicit ModernType(const std::vector<TypeToken>& tokens) : tokens_(tokens) {}

    // The type name when the tokens are one type and nothing else.
    std::optional<std::string> whole() {
        std::optional<std::string> name = type(0);
        return i_ == tokens_.size() ? name : std::nullopt;
    }

private:
    // Template arguments nested deeper than this are passed unread.
    static constexpr int kMaxNesting = 16;

    bool at(TokenKind kind) const { return i_ < tokens_.size() && tokens_[i_].kind == kind; }

    // A type from the current token on; leaves i_ after it.
    std::optional<std::string> type(int nesting) {
        while (at(kIdentifier) && IsModernQualifier(tokens_[i_].text)) {
            ++i_;
        }
        if (at(kColonColon)) {
            ++i_;
        }
        std::optional<std::string> name;
        for (;;) {
            if (!at(kIdentifier) || IsStatementKeyword(tokens_[i_].text) ||
                IsModernQualifier(tokens_[i_].text)) {
                return std::nullopt;
            }
            name = tokens_[i_++].text;
            if (at(kLess)) {
                const std::optional<TemplateGroup> group = TemplateGroupAt(tokens_, i_);
                if (!group) {
                    return std::nullopt;
                }
                std::optional<std::string> argument;
                if (IsElementWrapper(*name) && nesting < kMaxNesting) {
                    ++i_;
                    argument = type(nesting + 1);
                    if (!at(kComma) && !at(kGreater)) {
                        argument.reset();
                    }
                }
                if (argument && !IsFundamental(*argument)) {
                    name = std::move(argument);
                }
                i_ = group->after;
            }
            if (!at(kColonColon)) {
                break;
            }
            ++i_;
        }
        if (at(kStar) || at(kAmpersand) || at(kAND)) {
            ++i_;
        }
        return name;
    }

    const std::vector<TypeToken>& tokens_;
    std::size_t i_ = 0;
};

// Whether the tokens from i on are one "(" or "{" group and then the declaration's end
// (";", "," or the end of the tokens).
bool IsWholeInitializer(const std::vector<TypeToken>& tokens, std::size_t i) {
    if (i >= tokens.size()) {
        return false;
    }
    const TokenKind open = tokens[i].kind;
    const TokenKind close = open == kLeftParenthesis ? kRightParenthesis : kRightBrace;
    if (open != kLeftParenthesis && open != kLeftBrace) {
        return false;
    }
    int depth = 0;
    for (; i < tokens.size(); ++i) {
        depth += tokens[i].kind == open ? 1 : tokens[i].kind == close ? -1 : 0;
        if (depth == 0) {
            break;
        }
    }
    ++i;
    return i >= tokens.size() || tokens[i].kind == kSemicolon || tokens[i].kind == kComma;
}

// The type an "auto" variable's initializer names: nameStart is the variable's name.
// "= ns::Foo(...);" and "= ns::Foo{...};" give "ns::Foo", "= new ns::Foo" gives
// "ns::Foo*", and "= std::make_unique<ns::Foo>(...);" (or make_shared) gives "ns::Foo".
// A longer expression ("= f() + 1") names no type.
std::optional<std::string> InitializerType(const char* nameStart, const char* textEnd) {
    constexpr std::size_t kMaxTokens = 256;
    const std::vector<TypeToken> tokens = TypeTokensOf(nameStart, textEnd, true, kMaxTokens);
    std::size_t i = 1;  // after the name
    const auto at = [&](TokenKind kind) { return i < tokens.size() && tokens[i].kind == kind; };
    if (!at(kAssign)) {
        return std::nullopt;
    }
    ++i;
    const bool created = at(kIdentifier) && tokens[i].text == "new";
    i += created ? 1 : 0;
    if (i >= tokens.size()) {
        return std::nullopt;
    }
    const char* typeStart = tokens[i].start;
    const char* typeEnd = nullptr;
    if (at(kColonColon)) {
        ++i;
    }
    for (;;) {
        if (!at(kIdentifier) || IsStatementKeyword(tokens[i].text)) {
            return std::nullopt;
        }
        const bool maker =
            !created && (tokens[i].text == "make_unique" || tokens[i].text == "make_shared");
        ++i;
        if (maker && !at(kLess)) {
            return std::nullopt;
        }
        if (at(kLess)) {
            const std::optional<TemplateGroup> group = TemplateGroupAt(tokens, i);
            if (!group) {
                return std::nullopt;
            }
            if (maker) {
                typeStart = tokens[i].end;
                typeEnd = group->firstEnd;
                i = group->after;
                break;
            }
            i = group->after;
        }
        if (!at(kColonColon)) {
            typeEnd = i < tokens.size() ? tokens[i].start : nullptr;
            break;
        }
        ++i;
    }
    if (!typeEnd || !(IsWholeInitializer(tokens, i) || (created && at(kSemicolon)))) {
        return std::nullopt;
    }
    std::string type = contextText(typeStart, typeEnd, true);
    while (!type.empty() && type.back() == ' ') {
        type.pop_back();
    }
    return created ? type + "*" : type;
}

std::optional<std::string> ModernDeclaredType(const char* begin, const char* nameStart,
                                              const char* textEnd) {
    const std::optional<std::string> name = ModernType(TypeTokensOf(begin, nameStart)).whole();
    if (!name) {
        return std::nullopt;
    }
    if (*name == "auto") {
        if (std::optional<std::string> initialized = InitializerType(nameStart, textEnd)) {
            return initialized;
        }
    }
    return contextText(begin, nameStart, true);
}

// The class of a member function's context text: the qualified name before the last
// "::" of the defined name, which ends at the first "(" or "operator".
std::optional<std::string> ModernContextClassName(std::string_view contextText) {
    const char* begin = contextText.data();
    const std::vector<TypeToken> tokens = TypeTokensOf(begin, begin + contextText.size());
    std::size_t nameEnd = 0;
    while (nameEnd < tokens.size() && tokens[nameEnd].kind != kLeftParenthesis &&
           tokens[nameEnd].text != "operator") {
        ++nameEnd;
    }
    std::ptrdiff_t j = -1;  // the last "::"
    for (std::size_t i = 0; i < nameEnd; ++i) {
        if (tokens[i].kind == kColonColon) {
            j = static_cast<std::ptrdiff_t>(i);
        }
    }
    std::string className;
    // Walks back over NAME TEMPLATE? components joined by "::".
    for (--j; j >= 0; j -= 2) {
        if (tokens[j].kind == kGreater) {
            for (int depth = 0; j >= 0; --j) {
                depth += tokens[j].kind == kGreater ? 1 : tokens[j].kind == kLess ? -1 : 0;
                if (depth == 0) {
                    break;
                }
            }
            --j;
        }
        if (j < 0 || tokens[j].kind != kIdentifier) {
            break;
        }
        className.insert(0, tokens[j].text);
        if (j == 0 || tokens[j - 1].kind != kColonColon) {
            break;
        }
        className.insert(0, "::");
    }
    if (className.empty()) {
        return std::nullopt;
    }
    return className;
}

// Whether a ">" that is not part of "->" lies between the stream's declaration start and
// its name: a "," there may then lie within template arguments.
bool MayCloseTemplate(const StatementStream& stream) {
    const std::string_view before(
        stream.declarationStart(),
        static_cast<std::size_t>(stream.tokenStart() - stream.declarationStart()));
    for (std::size_t at = before.find('>'); at != std::string_view::npos;
         at = before.find('>', at + 1)) {
        if (at == 0 || before[at - 1] != '-') {
            return true;
        }
    }
    return false;
}

// The declaration start with the "," of template arguments left out: the end of the last
// "(", ":" or "," between the statement start and the name outside "<" ">", so that
// "std::map<int, Foo> m" is examined whole.
const char* TemplateAwareDeclarationStart(const StatementStream& stream) {
    const char* start = stream.statementStart();
    int angles = 0;
    for (CppTokenStream token(stream.statementStart(), stream.tokenStart()); token.hasToken();
         token.next()) {
        const TokenKind kind = token.kind();
        angles += kind == kLess ? 1 : kind == kGreater ? -1 : kind == kShiftRight ? -2 : 0;
        angles = std::max(angles, 0);
        if (angles == 0 && (kind == kLeftParenthesis || kind == kComma || kind == kColon)) {
            start = token.tokenEnd();
        }
    }
    return start;
}

}  // namespace

bool MayDeclare(std::string_view text, std::string_view name, Analysis analysis) {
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
        if (MayFollowType(text, at, analysis == Analysis::Modern) && !comments.InBlockComment(at) &&
            !InLineComment(text, at)) {
            return true;
        }
    }
    return false;
}

std::optional<std::string> TypeNameOf(const char* begin, const char* end, Analysis analysis) {
    if (analysis == Analysis::Modern) {
        return ModernType(TypeTokensOf(begin, end)).whole();
    }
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

std::optional<std::string> TypeNameOf(std::string_view typeText, Analysis analysis) {
    return TypeNameOf(typeText.data(), typeText.data() + typeText.size(), analysis);
}

std::optional<std::string> DeclaredTypeAt(const StatementStream& stream, Analysis analysis) {
    std::optional<std::string> type =
        DeclaredTypeOf(stream.declarationStart(), stream.tokenStart(), stream.textEnd(), analysis);
    if (!type && analysis == Analysis::Modern && MayCloseTemplate(stream)) {
        if (const char* start = TemplateAwareDeclarationStart(stream);
            start != stream.declarationStart()) {
            type = DeclaredTypeOf(start, stream.tokenStart(), stream.textEnd(), analysis);
        }
    }
    return type;
}

std::optional<std::string> DeclaredTypeOf(const char* begin, const char* nameStart,
                                          const char* textEnd, Analysis analysis) {
    if (analysis == Analysis::Modern) {
        return ModernDeclaredType(begin, nameStart, textEnd);
    }
    if (!TypeNameOf(begin, nameStart)) {
        return std::nullopt;
    }
    return contextText(begin, nameStart, true);
}

std::optional<std::string> ContextClassName(std::string_view contextText, Analysis analysis) {
    if (analysis == Analysis::Modern) {
        return ModernContextClassName(contextText);
    }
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
