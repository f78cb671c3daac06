// NamespaceContexts: the context of a place in C/C++ code as the modern analysis sees
// it. Namespaces ("namespace a {", "namespace a::b {", "inline namespace v1 {",
// "namespace {") and linkage blocks ("extern \"C\" {", "extern \"C++\" {") are
// transparent there: what they enclose has the context it would have at top level, a
// function or a class defined in the block rather than the block itself.
//
// It works on the contexts of a token stream that sees such a block as a context of its
// own, as the classic reading does: the block's body is read again by a stream of its
// own, from just after its "{", as far as the place asked for, and that stream's
// context is the place's (a block inside the block is read again in turn). A context
// that is no such block is kept as it is, so a stream that reads blocks as transparent
// already gets its own contexts back. Places are asked for in text order, so each body
// is read once.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/StatementStream.h"

namespace trovine {

// Whether [start, end) is the header of a namespace or a linkage block whose "{" is at
// end: "namespace" with names and "::" (optionally after "inline"), or "extern" and one
// string literal, white space and comments aside.
bool IsBlockHeader(const char* start, const char* end);

class NamespaceContexts {
public:
    struct Context {
        const char* start = nullptr;  // null when there is none
        const char* end = nullptr;
        int line = 1;  // 1 when there is none
    };

    // REQUIRES: the text ending at textEnd outlives this.
    explicit NamespaceContexts(const char* textEnd) : textEnd_(textEnd) {}

    // The context of the token that starts at place, whose context in the stream that
    // reached it is outer. Raises the tokenizer's errors. REQUIRES: no place asked for
    // before lies after place.
    Context at(Context outer, const char* place);

private:
    struct Body {
        const char* start;  // just after the block's "{"
        int linesBefore;    // the lines of the text before the body's first line
        StatementStream stream;
    };

    // Whether [start, end) is the header of a namespace or a linkage block whose "{"
    // is at end.
    bool isBlockHeader(const char* start, const char* end);

    const char* textEnd_;
    std::vector<Body> bodies_;  // the blocks around the last place, the innermost last
    std::unordered_map<const char*, bool> headers_;  // isBlockHeader by header start
};

}  // namespace trovine
