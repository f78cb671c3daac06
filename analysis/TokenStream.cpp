#include "analysis/TokenStream.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "analysis/ByteSearch.h"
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

void SeparatorEnds::note(TokenKind kind, const char* end) {
    switch (kind) {
        case kLeftBrace:
        case kRightBrace:
        case kSemicolon:
        case kColon:
        case kHash:
        case kWhiteSpaceWithNewline:  // only read at the end of a preprocessor line
            statement = end;
            declaration = end;
            break;
        case kLeftParenthesis:
        case kComma:
            declaration = end;
            break;
        default:
            break;
    }
}

void SeparatorEnds::takeLater(const SeparatorEnds& later) {
    if (later.statement != nullptr) {
        statement = later.statement;
    }
    if (later.declaration != nullptr) {
        declaration = later.declaration;
    }
}

bool IsBlankOrComment(TokenKind kind) {
    return kind == kComment || kind == kWhiteSpace || kind == kWhiteSpaceWithNewline;
}

namespace {

constexpr std::string_view kClass = "class";

// Bytes that start or continue no token that a nested pass must look at: identifiers,
// numbers, blanks and the operators that neither nest, separate, quote, comment nor
// pair with one that does. Everything else ("(", ")", "{", "}", ";", ",", ":", "#",
// quotes, "/", "*", "-", ".", "+", "|", "\\", line ends and 0x01) is read as a token.
struct PlainBytes {
    static constexpr bool One(char c) {
        const auto b = static_cast<unsigned char>(c);
        return !(b == 0x01 || (b >= 0x0A && b <= 0x0D) || b == '"' || b == '#' || b == '\'' ||
                 (b >= '(' && b <= '/') || b == ':' || b == ';' || b == '\\' ||
                 (b >= '{' && b <= '}'));
    }
#if defined(__SSE2__)
    static __m128i Sixteen(__m128i v) {
        using bytes::runs_detail::Equals;
        using bytes::runs_detail::InRange;
        const __m128i read = Equals(v, '\x01') | InRange(v, '\n', '\r') | InRange(v, '"', '#') |
                             Equals(v, '\'') | InRange(v, '(', '/') | InRange(v, ':', ';') |
                             Equals(v, '\\') | InRange(v, '{', '}');
        return ~read;
    }
#endif
};

// PlainBytes::One of every byte.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int b = 0; b < 256; ++b) {
        plain[static_cast<std::size_t>(b)] = PlainBytes::One(static_cast<char>(b));
    }
    return plain;
}();

// A token the skim takes without the lexer: its kind and length.
struct ShortToken {
    TokenKind kind = kUndefined;  // kUndefined: the lexer reads what lies there
    int length = 0;
};

// The token at p when it is a bracket, ";" or "," (one byte whatever follows), or an
// operator of ":", ".", "*", "+", "-" and "#" that ends before a backslash (which may
// start a line continuation that joins it to more); as the lexer reads them. Else the
// lexer reads it: a literal, a comment, "/", "|" or "*" "/".
ShortToken ShortTokenAt(const char* p, const char* end) {
    const auto next = [&](int n) { return end - p > n ? p[n] : '\0'; };
    const auto ended = [](char c) { return c != '\\'; };
    // An operator of one byte, or of two when second follows.
    const auto pair = [&](char second, TokenKind longer, TokenKind shorter) -> ShortToken {
        const char following = next(1);
        if (!ended(following)) {
            return {};
        }
        return following == second ? ShortToken{longer, 2} : ShortToken{shorter, 1};
    };
    switch (*p) {
        case '(':
            return {kLeftParenthesis, 1};
        case ')':
            return {kRightParenthesis, 1};
        case '{':
            return {kLeftBrace, 1};
        case '}':
            return {kRightBrace, 1};
        case ';':
            return {kSemicolon, 1};
        case ',':
            return {kComma, 1};
        case ':':
            return pair(':', kColonColon, kColon);
        case '#':
            return pair('#', kHashHash, kHash);
        case '.':
            if (bytes::IsDigit(next(1))) {
                return {};  // may start a number
            }
            return pair('*', kPeriodStar, kPeriod);
        case '*':
            return next(1) == '/' ? ShortToken{} : pair('=', kStarAssign, kStar);
        case '+':
            return next(1) == '+' ? ShortToken{kPlusPlus, 2} : pair('=', kPlusAssign, kPlus);
        case '-':
            if (next(1) == '>') {
                if (!ended(next(2))) {
                    return {};
                }
                return next(2) == '*' ? ShortToken{kArrowStar, 3} : ShortToken{kArrow, 2};
            }
            return next(1) == '-' ? ShortToken{kMinusMinus, 2} : pair('=', kMinusAssign, kMinus);
        default:
            return {};
    }
}

// Whether the byte at runEnd may continue the last token of the plain run [runStart,
// runEnd): a quote after a word (a literal's prefix, a digit separator after a
// number's letters), or a digit separator, ".", "+" or "-" after a word that starts
// with a digit (a number's separators, decimal point and exponent sign).
bool JoinsRunEnd(const char* runStart, const char* runEnd) {
    const char c = *runEnd;
    if (c != '"' && c != '\'' && c != '.' && c != '+' && c != '-') {
        return false;
    }
    if (!bytes::IsIdentChar(runEnd[-1])) {
        return false;
    }
    if (c == '"' || c == '\'') {
        return true;
    }
    const char* wordStart = runEnd - 1;
    while (wordStart > runStart && bytes::IsIdentChar(wordStart[-1])) {
        --wordStart;
    }
    return bytes::IsDigit(*wordStart);
}

// Whether a nested pass for word stops on token: a word or number that is word or is
// broken by a line continuation, or a literal or comment whose bytes hold word (a walk
// for a word's occurrences looks into those).
bool MayHold(const Token& token, std::string_view word) {
    switch (token.kind) {
        case kIdentifier:
        case kIntegerLiteral:
            return token.continued || token.bytes() == word;
        case kStringLiteral:
        case kCharLiteral:
        case kComment:
            return !word.empty() && token.bytes().find(word) != std::string_view::npos;
        default:
            return false;
    }
}

}  // namespace

template <Language L>
const char* TokenStream<L>::NextOccurrence::from(const char* position, const char* bound,
                                                 std::string_view bytes) {
    if (bytes.empty() || position >= bound) {
        return bound;
    }
    const bool known = bytes.data() == bytes_.data() && bytes.size() == bytes_.size() &&
                       searchedFrom_ <= position &&
                       (at_ != nullptr ? at_ >= position : searchedTo_ >= bound);
    if (!known) {
        const std::string_view searched(position, static_cast<std::size_t>(bound - position));
        const std::size_t found = bytes::Find(searched, bytes);
        at_ = found == std::string_view::npos ? nullptr : position + found;
        searchedFrom_ = position;
        searchedTo_ = bound;
        bytes_ = bytes;
    }
    return at_ != nullptr ? at_ : bound;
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
    nextWord_ = NextOccurrence();
    nextClass_ = NextOccurrence();
    advance();
}

template <Language L>
bool TokenStream<L>::endReached() {
    if (lexer_.pastEnd || lexer_.position >= end_) {
        token_.kind = kUndefined;
        return true;
    }
    return false;
}

// Every call of the lexer is inlined here: a scan comes here once per token, and the
// inlined lexer keeps its state in registers (a sixth fewer instructions per scan).
template <Language L>
__attribute__((flatten)) void TokenStream<L>::advance() {
    if (endReached()) {
        return;
    }
    if (token_.kind != kUndefined) {
        tracker_.feed(token_);
    }
    readNext(tracker_.inDirectiveBody());
}

template <Language L>
void TokenStream<L>::readNext(bool directiveBody) {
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
        isClass_ = token_.bytes() == kClass;
    } else if (!directiveBody) {
        const int change = DepthChange(kind);
        // A brace of a namespace or linkage block adds no depth (modern analysis).
        if (change == 0 || token_.depth != 0 || !tracker_.takesTransparentBrace(kind)) {
            token_.depth += change;
        }
    }
}

template <Language L>
bool TokenStream<L>::changesNoContext() const {
    // In a preprocessor line's body only its end, which ends the line, changes the context.
    return tracker_.ignores(token_) ||
           (tracker_.inDirectiveBody() && token_.kind != kWhiteSpaceWithNewline);
}

template <Language L>
__attribute__((flatten)) void TokenStream<L>::advancePassingNested(NestedPass& pass) {
    advance();
    while (hasToken() && changesNoContext()) {
        if (token_.end > pass.limit || MayHold(token_, pass.word)) {
            return;
        }
        pass.passed.note(token_.kind, token_.end);
        // What advance() does after a token that changes no context: the tracker stays
        // as it is, in a preprocessor line's body or not.
        if (endReached()) {
            return;
        }
        const bool directiveBody = tracker_.inDirectiveBody();
        if constexpr (L == Language::Cpp) {
            // The skim passes no "class", so the class flags it leaves are right when
            // both are clear before it.
            if (passWhiteSpace_ && !isClass_ && !previousWasClass_) {
                skimNested(pass, directiveBody);
                if (endReached()) {
                    return;
                }
            }
        }
        readNext(directiveBody);
    }
}

// The current token is passed, and white space is passed (so it makes no token).
// Runs of plain bytes are passed whole, white space from a line end on is passed as the
// stream passes it, brackets, separators and short operators are taken as the lexer
// reads them (ShortTokenAt), and every other token is read by the lexer as the stream
// would read it, from the same state. So each token passed here is one the stream would
// have passed, with the same depth change, separators and lines. In a preprocessor
// line's body (directiveBody) tokens change no depth and a line end ends the skim: it
// ends the line. The skim stops before a run of plain bytes or a token that holds the
// pass's word, before a run that holds "class" (an identifier there may stop the pass
// or set the class flags), that may end after the limit or that a backslash follows (a
// line continuation may join the run's last token to the next line), before a token
// that ends after the limit or takes the depth back to 0, and before a 0x01 byte
// outside a token (a marker, or a byte the next token passes).
template <Language L>
void TokenStream<L>::skimNested(NestedPass& pass, bool directiveBody) {
    LexerState& state = lexer_;
    const char* p = state.position;
    // Only what lies before the limit matters: a run that reaches past it is not skimmed.
    const char* bound = std::min(pass.limit, end_);
    const char* wordAt = nextWord_.from(p, bound, pass.word);
    const char* classAt = nextClass_.from(p, bound, kClass);
    // A run of plain bytes that reaches past this is not passed.
    const char* runsBefore = std::min({pass.limit, wordAt, classAt});
    for (;;) {
        // Most tokens follow another at once: no run to look for then.
        const char* plainEnd = p != end_ && !kPlain[static_cast<unsigned char>(*p)]
                                   ? p
                                   : bytes::RunEnd<PlainBytes>(p, end_);
        if (plainEnd != p && runsBefore < plainEnd) {
            break;
        }
        if (plainEnd != end_ && *plainEnd == '\\') {
            break;  // a line continuation may join the run's last token to the next line
        }
        if (plainEnd != p && plainEnd != end_ && JoinsRunEnd(p, plainEnd)) {
            break;  // the run's last token goes on past it: the lexer reads it whole
        }
        const char* const runStart = p;
        p = plainEnd;
        if (directiveBody && (p == end_ || bytes::IsWhiteSpace(*p))) {
            // The line's end (a line end or the text's end), or white space: the stream
            // reads it as one token with the blanks before it.
            while (p != runStart && (p[-1] == ' ' || p[-1] == '\t')) {
                --p;
            }
            break;
        }
        if (p == end_ || *p == '\x01') {
            break;
        }
        if (bytes::IsWhiteSpace(*p)) {
            // Line ends and what follows them, as the stream passes white space.
            state.position = p;
            Lexer<L>::passWhiteSpace(state);
            p = state.position;
            continue;
        }
        const ShortToken shortToken = ShortTokenAt(p, end_);
        TokenKind kind = shortToken.kind;
        const char* tokenEnd = p + shortToken.length;
        const bool lexed = kind == kUndefined;
        LexerState read;
        if (lexed) {
            read = state;
            read.position = p;
            kind = Lexer<L>::readToken(read, directiveBody);
            tokenEnd = read.position;
        }
        const int depth = directiveBody ? token_.depth : token_.depth + DepthChange(kind);
        const int level = tracker_.level();
        const bool followed = depth == level || (level > 0 && depth < level);
        if (tokenEnd > pass.limit || (followed && !directiveBody) || wordAt < tokenEnd) {
            break;
        }
        pass.passed.note(kind, tokenEnd);
        token_.depth = depth;
        if (lexed) {
            state = read;
        }
        p = tokenEnd;
        // A token holding the word stops the skim; a literal or a comment passed may have
        // held "class".
        if (classAt < p) {
            classAt = nextClass_.from(p, bound, kClass);
            runsBefore = std::min({pass.limit, wordAt, classAt});
        }
    }
    state.position = p;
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
