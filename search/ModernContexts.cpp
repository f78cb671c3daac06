#include "search/ModernContexts.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace trovine {

namespace {

// The line ends in [begin, end): "\n" or "\r", each with the other one after it.
int LineEndsIn(const char* begin, const char* end) {
    int count = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\n' || *p == '\r') {
            const char other = *p == '\n' ? '\r' : '\n';
            if (p + 1 < end && p[1] == other) {
                ++p;
            }
            ++count;
        }
    }
    return count;
}

// The significant tokens of [start, end).
std::vector<CppTokenStream> SignificantTokens(const char* start, const char* end) {
    std::vector<CppTokenStream> tokens;
    for (CppTokenStream stream(start, end); stream.hasToken(); stream.next()) {
        if (!IsBlankOrComment(stream.kind()) && stream.kind() != kEOF) {
            tokens.push_back(stream);
        }
    }
    return tokens;
}

bool IsWord(const CppTokenStream& token, std::string_view word) {
    return token.kind() == kIdentifier && token.text() == word;
}

bool IsClassKey(const CppTokenStream& token) {
    return IsWord(token, "class") || IsWord(token, "struct") || IsWord(token, "union");
}

// "public:", "protected:", "private:" (and the like of "public slots:").
bool IsAccessLabel(const std::vector<CppTokenStream>& tokens) {
    return !tokens.empty() &&
           (IsWord(tokens[0], "public") || IsWord(tokens[0], "protected") ||
            IsWord(tokens[0], "private")) &&
           std::all_of(tokens.begin(), tokens.end(),
                       [](const CppTokenStream& t) { return t.kind() == kIdentifier; });
}

// The name a class header defines: the last name after its class key ("Box" for
// "template <class T> struct ns::Box"); "" when the header defines no class (it holds
// a "(" or no class key outside template arguments).
std::string ClassNameOf(const std::vector<CppTokenStream>& tokens) {
    if (std::any_of(tokens.begin(), tokens.end(),
                    [](const CppTokenStream& t) { return t.kind() == kLeftParenthesis; })) {
        return {};
    }
    int angles = 0;
    bool named = false;       // the class key has come
    bool expectName = false;  // a name, after the key or "::"
    std::string name;
    for (const CppTokenStream& token : tokens) {
        const TokenKind kind = token.kind();
        angles += kind == kLess ? 1 : kind == kGreater ? -1 : kind == kShiftRight ? -2 : 0;
        if (!named) {
            named = expectName = angles == 0 && IsClassKey(token);
        } else if (expectName && kind == kIdentifier) {
            name = token.text();
            expectName = false;
        } else if (!expectName && kind == kColonColon) {
            expectName = true;
        } else {
            break;
        }
    }
    return name;
}

// The end of the first "{" from header's end on, before any ";"; null when there is none.
const char* BodyAfter(const char* from, const char* textEnd) {
    for (CppTokenStream stream(from, textEnd); stream.hasToken(); stream.next()) {
        if (stream.kind() == kLeftBrace) {
            return stream.tokenEnd();
        }
        if (stream.kind() == kSemicolon || stream.kind() == kRightBrace) {
            return nullptr;
        }
    }
    return nullptr;
}

// A context that a function's parameter list completed: its text ends with ")".
bool IsFunctionContext(const ModernContexts::Context& context) {
    return context.end && context.end > context.start && context.end[-1] == ')';
}

}  // namespace

bool IsBlockHeader(const char* start, const char* end) {
    const std::vector<CppTokenStream> tokens = SignificantTokens(start, end);
    std::size_t i = 0;
    if (i < tokens.size() && IsWord(tokens[i], "extern")) {
        return tokens.size() == 2 && tokens[1].kind() == kStringLiteral;
    }
    if (i < tokens.size() && IsWord(tokens[i], "inline")) {
        ++i;
    }
    if (i >= tokens.size() || !IsWord(tokens[i], "namespace")) {
        return false;
    }
    for (++i; i < tokens.size(); ++i) {
        if (tokens[i].kind() != kIdentifier && tokens[i].kind() != kColonColon) {
            return false;
        }
    }
    return true;
}

const ModernContexts::Header& ModernContexts::headerOf(const Context& context) {
    const auto [known, added] = headers_.try_emplace(context.start);
    Header& header = known->second;
    if (!added || context.end >= textEnd_) {
        return header;
    }
    const char* end = context.end;
    const std::vector<CppTokenStream> tokens = SignificantTokens(context.start, end);
    if (*end == '{' && IsBlockHeader(context.start, end)) {
        header = {Kind::kBlock, end + 1, {}};
    } else if (*end == ':' && IsAccessLabel(tokens)) {
        header = {Kind::kLabel, end + 1, {}};
    } else if (std::string name = ClassNameOf(tokens); !name.empty()) {
        if (const char* body = *end == '{' ? end + 1 : BodyAfter(end, textEnd_)) {
            header = {Kind::kClass, body, std::move(name)};
        }
    }
    return header;
}

ModernContexts::Context ModernContexts::at(Context outer, const char* place) {
    int linesBefore = 0;             // of the stream that gave outer
    std::optional<Context> inClass;  // the innermost class's context, lines counted
    for (std::size_t level = 0; outer.end; ++level) {
        const Header& header = headerOf(outer);
        const bool entered = header.kind == Kind::kBlock || header.kind == Kind::kClass ||
                             (header.kind == Kind::kLabel && inClass);
        if (!entered) {
            break;
        }
        if (header.kind == Kind::kClass) {
            inClass = outer;
            inClass->line += linesBefore;
            inClass->className = header.className;
        } else if (header.kind == Kind::kBlock) {
            inClass.reset();
        }
        const char* bodyStart = header.bodyStart;
        if (level >= bodies_.size() || bodies_[level].start != bodyStart) {
            bodies_.erase(
                bodies_.begin() + static_cast<std::ptrdiff_t>(std::min(level, bodies_.size())),
                bodies_.end());
            const int lines = linesBefore + outer.line - 1 + LineEndsIn(outer.start, bodyStart);
            bodies_.push_back({bodyStart, lines, StatementStream(bodyStart, textEnd_)});
            bodies_.back().stream.passWhiteSpace();
        }
        Body& body = bodies_[level];
        StatementStream& stream = body.stream;
        while (stream.hasToken() && stream.tokenEnd() <= place) {
            stream.nextPassingNested({}, place);
        }
        outer = {stream.contextStart(), stream.contextEnd(), stream.contextLine(), {}};
        linesBefore = body.linesBefore;
    }
    if (inClass) {
        if (!IsFunctionContext(outer)) {
            return *inClass;  // the class body outside its member functions
        }
        outer.className = inClass->className;
    }
    if (outer.end) {
        outer.line += linesBefore;
    }
    return outer;
}

}  // namespace trovine
