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

void StatementStream::noteToken() {
    if (!hasToken()) {
        return;
    }
    switch (kind()) {
        case kLeftBrace:
        case kRightBrace:
        case kSemicolon:
        case kColon:
        case kHash:
        case kWhiteSpaceWithNewline:  // only read at the end of a preprocessor line
            statementStart_ = tokenEnd();
            declarationStart_ = tokenEnd();
            break;
        case kLeftParenthesis:
        case kComma:
            declarationStart_ = tokenEnd();
            break;
        default:
            break;
    }
}

void StatementStream::skipBlanks() {
    while (hasToken() && (kind() == kWhiteSpace || kind() == kComment)) {
        next();
    }
}

}  // namespace trovine
