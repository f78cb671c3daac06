// Token and ContextTracker. A Token is the record of one token of a token stream.
// A ContextTracker lives inside each token stream and is fed every token the stream
// leaves; it follows the header of the enclosing top-level definition (the context):
// an identifier at depth 0 opens a header, a top-level "(" ends its name part and the
// matching ")" completes it, a "{" or ":" before any "(" completes it at that sign, and
// a ";" before completion drops it. A completed context holds until "}" or ";" back at
// depth 0, or an end-context word at depth 0. In C/C++ a preprocessor line has the
// context "#" plus its directive name for the words after the name, to the line's end.
#pragma once

#include "analysis/Lexer.h"

namespace trovine {

struct Token {
    TokenKind kind = kUndefined;
    const char* start = nullptr;  // first byte
    const char* end = nullptr;    // one past the last byte
    int depth = 0;                // nesting depth after the token
    int line = 1;                 // line on which the token starts
    const char* lineStart = nullptr;
    bool continued = false;  // C/C++: a line continuation lies inside the token

    std::string_view bytes() const { return {start, static_cast<std::size_t>(end - start)}; }
};

// In the modern analysis (setModern) the tracker also sees through namespaces and
// linkage blocks ("namespace a::b {", "inline namespace v1 {", "extern \"C\" {"): the
// token stream asks it (takesTransparentBrace) whether a brace opens or closes one, and
// such a brace adds no depth and opens no context. And the body of a class, struct or
// union (Java: class, interface or enum) is a scope of its own: its members are
// followed one level deeper as top-level definitions are, so a member function's
// header is the context of its body, and words outside any member keep the class.
template <Language L>
class ContextTracker {
public:
    // Clears every field but the choice of analysis.
    void reset() {
        const bool modern = modern_;
        *this = ContextTracker{};
        modern_ = modern;
    }
    void setModern(bool modern) { modern_ = modern; }

    // Called with the token the stream is leaving, before the following one is read.
    // Raises "invalid internal state" if the fields were ever found inconsistent.
    void feed(const Token& token) {
        if (!ignores(token)) {
            follow(token);
        }
    }

    // Whether feeding token would change nothing: below the level followed (the top
    // level, or a class body's), outside a directive, a header's name and a class
    // header awaiting its body, nothing does.
    bool ignores(const Token& token) const {
        return token.depth != level_ && (level_ == 0 || token.depth > level_) && !inDirective_ &&
               (!contextStart_ || contextEnd_) && header_ != Header::Class;
    }

    // The depth at which headers are followed: 0, or that of the class body in force.
    int level() const { return level_; }

    // Modern analysis, at depth 0: whether the brace of kind read now opens a namespace or
    // linkage block (its header is being read) or closes one; then it is taken as such and
    // adds no depth.
    bool takesTransparentBrace(TokenKind kind) {
        return modern_ && (kind == kLeftBrace || kind == kRightBrace) && takesBrace(kind);
    }

    // C/C++: inside a preprocessor line, after the directive's name.
    bool inDirectiveBody() const { return inDirective_ && hashPosition_ == nullptr; }

    const char* contextStart() const { return ownContext() ? contextStart_ : scope().start; }
    const char* contextEnd() const { return ownContext() ? contextEnd_ : scope().end; }
    int contextLine() const { return ownContext() ? contextLine_ : scope().line; }

private:
    // What the header being read may open, as far as its tokens tell.
    enum class Header : unsigned char {
        Other,
        Inline,     // "inline": "namespace" may follow
        Extern,     // "extern": a linkage string may follow
        Namespace,  // "namespace" and its name
        Linkage,    // "extern" and a string
        Class,      // a class, struct or union (Java: class, interface, enum) header
        Enum,       // a C++ enum header
    };
    struct Scope {
        const char* start = nullptr;
        const char* end = nullptr;
        int line = 1;
    };
    static constexpr int kMaxScopes = 4;  // nested class bodies followed

    void follow(const Token& token);
    bool ownContext() const { return contextStart_ && contextEnd_; }
    const Scope& scope() const {
        static constexpr Scope kNone{};
        return scopeCount_ == 0 ? kNone : scopes_[scopeCount_ - 1];
    }
    // Clears the context and directive fields; the scopes and open blocks stay.
    void clearContext();
    // Class or Enum when word is the keyword of such a header, else Other.
    static Header classHeader(std::string_view word);
    // The header kind of a header that starts with the identifier token.
    Header startingHeader(const Token& token) const;
    // Moves the header kind on by a token of the header.
    void noteHeaderToken(const Token& token);
    // Enters the class body whose header ends at end; false when too deeply nested.
    bool enterScope(const char* end);
    bool takesBrace(TokenKind kind);

    bool inDirective_ = false;
    const char* hashPosition_ = nullptr;  // the "#" while the directive's name is awaited
    const char* contextStart_ = nullptr;
    const char* contextEnd_ = nullptr;
    int contextLine_ = 0;
    bool closed_ = false;  // the header is complete
    bool modern_ = false;
    Header header_ = Header::Other;
    int level_ = 0;
    int scopeCount_ = 0;
    int transparentBlocks_ = 0;  // namespaces and linkage blocks open
    Scope scopes_[kMaxScopes];
};

}  // namespace trovine
