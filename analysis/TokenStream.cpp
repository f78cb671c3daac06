#include "analysis/TokenStream.h"

#include "analysis/LexerImpl.h"

namespace trovine {

int DepthChange(TokenKind kind) {
    switch (kind) {
        case kLeftParenthesis:
            return 1;
        case kRightParenthesis:
            return -1;
        case kLeftBrace:
            return 2;
        case kRightBrace:
            return -2;
        default:
            return 0;
    }
}

bool IsBlankOrComment(TokenKind kind) {
    return kind == kComment || kind == kWhiteSpace || kind == kWhiteSpaceWithNewline;
}

template <Language L>
void TokenStream<L>::start(const char* begin, const char* end) {
    begin_ = begin;
    end_ = end;
    lexer_.attach(begin, end);
    token_ = Token{};
    token_.lineStart = begin;
    isClass_ = false;
    previousWasClass_ = false;
    tracker_.reset();
    advance();
}

// Every call of the lexer is inlined here: a scan comes here once per token, and the
// inlined lexer keeps its state in registers (a sixth fewer instructions per scan).
template <Language L>
__attribute__((flatten)) void TokenStream<L>::advance() {
    if (lexer_.pastEnd || lexer_.position >= end_) {
        token_.kind = kUndefined;
        return;
    }
    if (token_.kind != kUndefined) {
        tracker_.feed(token_);
    }
    const bool directiveBody = tracker_.inDirectiveBody();
    if (passWhiteSpace_ && !directiveBody && bytes::IsWhiteSpace(*lexer_.position)) {
        Lexer<L>::passWhiteSpace(lexer_);
        if (lexer_.position >= end_) {
            token_.kind = kUndefined;
            return;
        }
    }
    // The new token starts on the running line. Set before the read, so that a literal
    // the lexer fails on reports the line it starts on, not the line of the token before.
    token_.line = lexer_.line;
    const TokenKind kind = Lexer<L>::readToken(lexer_, directiveBody);
    token_.kind = kind;
    token_.start = lexer_.tokenStart;
    token_.end = lexer_.position;
    token_.line = lexer_.tokenLine;
    token_.lineStart = lexer_.tokenLineStart;
    token_.continued = lexer_.continued;
    if (kind == kIdentifier) {
        previousWasClass_ = isClass_;
        isClass_ = token_.bytes() == "class";
    } else if (!directiveBody) {
        token_.depth += DepthChange(kind);
    }
}

template <Language L>
CategoryFlags TokenStream<L>::flags() const {
    const TokenKind kind = token_.kind;
    CategoryFlags flags = 0;
    if (kind == kStringLiteral) {
        flags |= FlagStrings;
    }
    if (kind == kComment) {
        flags |= FlagComments;
    }
    if (!IsBlankOrComment(kind) && kind != kUndefined) {
        flags |= FlagCode;
    }
    if (tracker_.inDirectiveBody()) {
        flags |= FlagDirective;
    }
    if (kind == kIdentifier && previousWasClass_) {
        flags |= FlagClassName;
        const TokenKind following = nextSignificantKind();
        if (following == kLeftBrace || following == kColon) {
            flags |= FlagClassDefinition;
        }
    }
    flags |= token_.depth == 0 ? FlagLevel0 : FlagNested;
    return flags;
}

template <Language L>
TokenKind TokenStream<L>::nextSignificantKind() const {
    TokenStream lookahead(*this);
    do {
        lookahead.advance();
    } while (IsBlankOrComment(lookahead.kind()));
    return lookahead.kind();
}

template class TokenStream<Language::Cpp>;
template class TokenStream<Language::Java>;

std::string contextText(const char* start, const char* end, bool dropLeadingBlanks) {
    std::string text;
    bool endsInBlank = false;
    for (CppTokenStream stream(start, end); stream.hasToken(); stream.next()) {
        if (IsBlankOrComment(stream.kind())) {
            if (!endsInBlank && !(text.empty() && dropLeadingBlanks)) {
                text += ' ';
                endsInBlank = true;
            }
        } else if (stream.token().start != stream.token().end) {
            text.append(stream.token().bytes());
            endsInBlank = false;
        }
    }
    return text;
}

}  // namespace trovine
