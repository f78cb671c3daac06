#include "analysis/StatementStream.h"

namespace trovine {

void StatementStream::attach(const char* begin, const char* end) {
    statementStart_ = begin;
    declarationStart_ = begin;
    start(begin, end);
    noteToken();
}

void StatementStream::next() {
    advance();
    noteToken();
}

void StatementStream::nextPassingNested(std::string_view word, const char* limit) {
    NestedPass pass{word, limit};
    advancePassingNested(pass);
    // The last declaration separator passed, if any, is at or after the last statement one.
    noteSeparatorEnd(Separation::kStatement, pass.statementEnd);
    noteSeparatorEnd(Separation::kDeclaration, pass.declarationEnd);
    noteToken();
}

void StatementStream::noteToken() {
    if (hasToken()) {
        noteSeparatorEnd(SeparationBy(kind()), tokenEnd());
    }
}

void StatementStream::noteSeparatorEnd(Separation separation, const char* end) {
    if (end == nullptr || separation == Separation::kNone) {
        return;
    }
    declarationStart_ = end;
    if (separation == Separation::kStatement) {
        statementStart_ = end;
    }
}

void StatementStream::skipBlanks() {
    while (hasToken() && (kind() == kWhiteSpace || kind() == kComment)) {
        next();
    }
}

}  // namespace trovine
