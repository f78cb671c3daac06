/*
 * Each move ends in noteToken, so the statement and declaration starts already cover the current
 * token when the caller sees it.
 */
#include "analysis/StatementStream.h"

namespace trovine {

void StatementStream::attach(const char* begin, const char* end) {
    starts_ = {begin, begin};
    start(begin, end);
    noteToken();
}

void StatementStream::next() {
    advance();
    noteToken();
}

void StatementStream::nextPassingNested(std::string_view word, const char* limit) {
    NestedPass pass{word, limit, {}};
    advancePassingNested(pass);
    // Tokens passed inside never reach noteToken; their separator ends come from the pass, before
    // the stop token's own.
    starts_.takeLater(pass.passed);
    noteToken();
}

void StatementStream::noteToken() {
    if (hasToken()) {
        starts_.note(kind(), tokenEnd());
    }
}

void StatementStream::skipBlanks() {
    while (hasToken() && (kind() == kWhiteSpace || kind() == kComment)) {
        next();
    }
}

}  // namespace trovine
