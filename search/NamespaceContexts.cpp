/*
 * Looks through namespace and linkage blocks to find the definition around a place. at() starts
 * from the context its caller's stream gave; while that context is such a block, a stream over the
 * block's body is moved up to the place and its context taken instead, one level deeper each
 * round. Body streams and header verdicts are kept between calls, and a stream does not go back,
 * so places must come in text order.
 */
#include "search/NamespaceContexts.h"

#include <algorithm>
#include <vector>

namespace trovine {

namespace {

// The line ends in [begin, end): "\n" or "\r", each with the other one after it.
int LineEndsIn(const char* begin, const char* end) {
    int count = 0;
    for (const char* p = begin; p < end; ++p) {
        if (*p == '\n' || *p == '\r') {
            const char other = *p == '\n' ? '\r' : '\n';
            // A pair is one line end: "a\r\nb\n" counts 2, while "\n\n" also counts 2, since equal
            // characters do not pair.
            if (p + 1 < end && p[1] == other) {
                ++p;
            }
            ++count;
        }
    }
    return count;
}

}  // namespace

bool IsBlockHeader(const char* start, const char* end) {
    std::vector<CppTokenStream> tokens;
    for (CppTokenStream stream(start, end); stream.hasToken(); stream.next()) {
        if (!IsBlankOrComment(stream.kind()) && stream.kind() != kEOF) {
            tokens.push_back(stream);
        }
    }
    std::size_t i = 0;
    const auto isWord = [&](std::string_view word) {
        return i < tokens.size() && tokens[i].kind() == kIdentifier && tokens[i].text() == word;
    };
    if (isWord("extern")) {
        return tokens.size() == 2 && tokens[1].kind() == kStringLiteral;
    }
    if (isWord("inline")) {
        ++i;
    }
    if (!isWord("namespace")) {
        return false;
    }
    // No name is needed after the keyword, so the header of "namespace {" passes with the loop not
    // run.
    for (++i; i < tokens.size(); ++i) {
        if (tokens[i].kind() != kIdentifier && tokens[i].kind() != kColonColon) {
            return false;
        }
    }
    return true;
}

bool NamespaceContexts::isBlockHeader(const char* start, const char* end) {
    const auto [known, added] = headers_.try_emplace(start, false);
    if (added) {
        // The bound is tested first, because a context may end at the end of the text, where there
        // is no character to read.
        known->second = end < textEnd_ && *end == '{' && IsBlockHeader(start, end);
    }
    return known->second;
}

NamespaceContexts::Context NamespaceContexts::at(Context outer, const char* place) {
    int linesBefore = 0;  // of the stream that gave outer
    for (std::size_t level = 0; outer.end && isBlockHeader(outer.start, outer.end); ++level) {
        const char* bodyStart = outer.end + 1;
        // A different body start means the place has left the block kept at this level, so the
        // bodies inside it go too.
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
        outer = {stream.contextStart(), stream.contextEnd(), stream.contextLine()};
        linesBefore = body.linesBefore;
    }
    if (outer.end) {
        outer.line += linesBefore;
    }
    return outer;
}

}  // namespace trovine
