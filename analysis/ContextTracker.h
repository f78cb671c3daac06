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

template <Language L>
class ContextTracker {
public:
    // Clears every field.
    void reset() { *this = ContextTracker{}; }

    // Called with the token the stream is leaving, before the following one is read.
    // Raises "invalid internal state" if the fields were ever found inconsistent.
    void feed(const Token& token) {
        if (!ignores(token)) {
            follow(token);
        }
    }

    // Whether feeding token would change nothing: below the top level, outside a
    // directive and a header's name, nothing does.
    bool ignores(const Token& token) const {
        return token.depth != 0 && !inDirective_ && (!contextStart_ || contextEnd_);
    }

    // C/C++: inside a preprocessor line, after the directive's name.
    bool inDirectiveBody() const { return inDirective_ && hashPosition_ == nullptr; }

    const char* contextStart() const { return contextEnd_ ? contextStart_ : nullptr; }
    const char* contextEnd() const { return contextStart_ ? contextEnd_ : nullptr; }
    int contextLine() const { return contextEnd_ ? contextLine_ : 1; }

private:
    void follow(const Token& token);

    bool inDirective_ = false;
    const char* hashPosition_ = nullptr;  // the "#" while the directive's name is awaited
    const char* contextStart_ = nullptr;
    const char* contextEnd_ = nullptr;
    int contextLine_ = 0;
    bool closed_ = false;  // the header is complete
};

}  // namespace trovine
