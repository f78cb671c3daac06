// ModernContexts: the context of a place in C/C++ code as the modern analysis sees it.
// Namespaces ("namespace a {", "namespace a::b {", "inline namespace v1 {",
// "namespace {") and linkage blocks ("extern \"C\" {", "extern \"C++\" {") are
// transparent: what they enclose has the context it would have at top level. A member
// function defined in a class, struct or union body is the context of what its body
// holds, with the header text a function at top level has ("void Run(int n)"); the
// rest of the body keeps the class as its context.
//
// It works on the contexts of a token stream that sees such a block or class as a
// context of its own, as the classic reading does: the body is read again by a stream
// of its own, from just after its "{" (or an access label's ":"), as far as the place
// asked for, and that stream's context is the place's (a block or class inside is read
// again in turn). A context that is none of these is kept as it is, so a stream that
// reads blocks as transparent already gets its own contexts back. Places are asked for
// in text order, so each body is read once.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/StatementStream.h"

namespace trovine {

// Whether [start, end) is the header of a namespace or a linkage block whose "{" is at
// end: "namespace" with names and "::" (optionally after "inline"), or "extern" and one
// string literal, white space and comments aside.
bool IsBlockHeader(const char* start, const char* end);

class ModernContexts {
public:
    struct Context {
        const char* start = nullptr;  // null when there is none
        const char* end = nullptr;
        int line = 1;           // 1 when there is none
        std::string className;  // the class whose body holds a member function context
    };

    // REQUIRES: the text ending at textEnd outlives this.
    explicit ModernContexts(const char* textEnd) : textEnd_(textEnd) {}

    // The context of the token that starts at place, whose context in the stream that
    // reached it is outer. Raises the tokenizer's errors. REQUIRES: no place asked for
    // before lies after place.
    Context at(Context outer, const char* place);

private:
    enum class Kind { kNone, kBlock, kClass, kLabel };
    // What a context's header opens.
    struct Header {
        Kind kind = Kind::kNone;
        const char* bodyStart = nullptr;  // after the "{" or the label's ":"
        std::string className;            // kClass only
    };
    struct Body {
        const char* start;
        int linesBefore;  // the lines of the text before the body's first line
        StatementStream stream;
    };

    const Header& headerOf(const Context& context);

    const char* textEnd_;
    std::vector<Body> bodies_;  // the bodies around the last place, the innermost last
    std::unordered_map<const char*, Header> headers_;  // by header start
};

}  // namespace trovine
