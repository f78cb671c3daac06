// The lexers' implementation. Lexer.cpp compiles it for all callers; the token streams
// include it as well so that the per-token calls can be inlined. Not for other users.
#pragma once

#include <cstddef>
#include <string_view>

#include "Utils/Message.h"
#include "analysis/ByteClasses.h"
#include "analysis/ByteRuns.h"
#include "analysis/Lexer.h"

namespace trovine {

namespace lexer_detail {

using bytes::Is;
using bytes::IsDigit;
using bytes::IsIdentChar;

inline bool IsOctalDigit(char c) {
    return Is(c, bytes::kOctal);
}
inline bool IsHexDigit(char c) {
    return Is(c, bytes::kHex);
}

// Length of the newline at p: "\n" or "\r", each optionally followed by the other.
inline std::size_t NewlineLength(const char* p, const char* end) {
    if (p >= end || (*p != '\n' && *p != '\r')) {
        return 0;
    }
    const char complement = *p == '\n' ? '\r' : '\n';
    return p + 1 < end && p[1] == complement ? 2 : 1;
}

// Length of the line continuation (a backslash and a newline) at p, 0 when none.
inline std::size_t ContinuationLength(const char* p, const char* end) {
    if (p >= end || *p != '\\') {
        return 0;
    }
    const std::size_t newline = NewlineLength(p + 1, end);
    return newline == 0 ? 0 : newline + 1;
}

[[noreturn]] inline void RaiseUnexpectedEnd() {
    RaiseMessage("unexpected end of file");
}

// One raw read. p runs ahead of the state's position and is stored back at the end.
template <Language L>
class RawReader {
public:
    static constexpr bool kCpp = L == Language::Cpp;

    explicit RawReader(LexerState& state) : s_(state), p_(state.position) {}

    TokenKind read(bool newlineStop) {
        if (s_.pastEnd) {
            RaiseUnexpectedEnd();
        }
        if constexpr (kCpp) {
            skipBeforeToken();
        }
        s_.tokenStart = p_;
        s_.tokenLine = s_.line;
        s_.tokenLineStart = s_.lineStart;
        if (p_ == s_.end) {
            s_.position = p_;
            s_.pastEnd = true;
            return kEOF;
        }
        const TokenKind kind = readFrom(*p_, newlineStop);
        s_.position = p_;
        return kind;
    }

private:
    // Counts the newline or continuation of length n at p_ and moves past it.
    void passLineEnd(std::size_t n) {
        p_ += n;
        ++s_.line;
        s_.lineStart = p_;
    }

    void passContinuation(std::size_t n) {
        passLineEnd(n);
        s_.continued = true;
    }

    // Line continuations and lone 0x01 bytes (not starting a marker) before a token.
    void skipBeforeToken() {
        for (;;) {
            if (const std::size_t n = ContinuationLength(p_, s_.end)) {
                passLineEnd(n);
            } else if (p_ < s_.end && *p_ == '\x01' && !startsMarker()) {
                ++p_;
            } else {
                return;
            }
        }
    }

    bool startsMarker() const { return p_ + 1 < s_.end && (IsDigit(p_[1]) || p_[1] == 'P'); }

    // True when the next byte, after any line continuations (C/C++), satisfies test; the
    // continuations are then consumed. A continuation not followed by such a byte is left
    // for the next token, so that a token's bytes never end in one.
    template <class Test>
    bool nextIs(Test test) {
        if (p_ < s_.end && test(*p_)) {
            return true;
        }
        if constexpr (kCpp) {
            const char* q = p_;
            while (const std::size_t n = ContinuationLength(q, s_.end)) {
                q += n;
            }
            if (q != p_ && q < s_.end && test(*q)) {
                while (const std::size_t n = ContinuationLength(p_, s_.end)) {
                    passContinuation(n);
                }
                return true;
            }
        }
        return false;
    }

    // Consumes the bytes that satisfy test, and the line continuations between them.
    template <class Test>
    void skipWhile(Test test) {
        for (;;) {
            const char* p = p_;
            while (p < s_.end && test(*p)) {
                ++p;
            }
            p_ = p;
            if (!nextIs(test)) {
                return;
            }
            ++p_;
        }
    }

    // skipWhile for the bytes of a set (analysis/ByteRuns.h), passed many at a time.
    template <class Set>
    void skipRun() {
        for (;;) {
            p_ = bytes::RunEnd<Set>(p_, s_.end);
            if (!nextIs(Set::One)) {
                return;
            }
            ++p_;
        }
    }

    bool nextIs(char c) {
        return nextIs([c](char b) { return b == c; });
    }

    // Consumes c when it comes next.
    bool take(char c) {
        if (!nextIs(c)) {
            return false;
        }
        ++p_;
        return true;
    }

    // The kind of a one- or two-byte operator: longer when second follows, else shorter.
    TokenKind pair(char second, TokenKind longer, TokenKind shorter) {
        return take(second) ? longer : shorter;
    }

    TokenKind readFrom(char c, bool newlineStop) {
        if (bytes::IsIdentStart(c)) {
            ++p_;
            skipRun<bytes::IdentBytes>();
            return kIdentifier;
        }
        if (IsDigit(c)) {
            return readNumber(c);
        }
        if (bytes::IsWhiteSpace(c)) {
            return readWhiteSpace(newlineStop);
        }
        ++p_;
        switch (c) {
            case '-':
                if (take('>')) {
                    return pair('*', kArrowStar, kArrow);
                }
                return take('-') ? kMinusMinus : pair('=', kMinusAssign, kMinus);
            case '+':
                return take('+') ? kPlusPlus : pair('=', kPlusAssign, kPlus);
            case '.':
                if (s_.modern && p_ < s_.end && IsDigit(*p_)) {
                    skipNumber();
                    return kIntegerLiteral;
                }
                return pair('*', kPeriodStar, kPeriod);
            case '<':
                if (take('<')) {
                    return pair('=', kShiftLeftAssign, kShiftLeft);
                }
                return pair('=', kLessEqual, kLess);
            case '>':
                if (take('>')) {
                    return pair('=', kShiftRightAssign, kShiftRight);
                }
                return pair('=', kGreaterEqual, kGreater);
            case '=':
                return pair('=', kEqual, kAssign);
            case '!':
                return pair('=', kNotEqual, kExclamationmark);
            case '&':
                return take('&') ? kAND : pair('=', kBitwiseANDAssign, kAmpersand);
            case '|':
                return take('|') ? kOR : pair('=', kBitwiseORAssign, kBitwiseOR);
            case '*':
                return take('=') ? kStarAssign : pair('/', kEndComment, kStar);
            case '/':
                if (take('=')) {
                    return kSlashAssign;
                }
                return take('*') ? kStartComment : pair('/', kStartOneLineComment, kSlash);
            case '%':
                return pair('=', kPercentAssign, kPercent);
            case '^':
                return pair('=', kBitwiseXORAssign, kBitwiseXOR);
            case ':':
                return pair(':', kColonColon, kColon);
            case '~':
                return kTilde;
            case '(':
                return kLeftParenthesis;
            case ')':
                return kRightParenthesis;
            case '[':
                return kLeftBracket;
            case ']':
                return kRightBracket;
            case '{':
                return kLeftBrace;
            case '}':
                return kRightBrace;
            case ',':
                return kComma;
            case ';':
                return kSemicolon;
            case '?':
                return kQuestionmark;
            case '\'':
                return kTick;
            case '"':
                return kQuote;
            case '\\':
                return kBackSlash;
            case '#':
                if constexpr (kCpp) {
                    return pair('#', kHashHash, kHash);
                }
                return kUnknown;
            case '\x01':
                if constexpr (kCpp) {
                    return readMarker();
                }
                return kUnknown;
            default:
                return kUnknown;
        }
    }

    // Suffixes, decimal points and exponents are separate tokens, except in the modern
    // reading, where the whole preprocessing number is one. Digit separators are joined
    // by readToken.
    TokenKind readNumber(char first) {
        ++p_;
        if (s_.modern) {
            skipNumber();
        } else if (first != '0') {
            skipWhile(IsDigit);
        } else if (nextIs([](char b) { return b == 'x' || b == 'X'; })) {
            ++p_;
            skipWhile(IsHexDigit);
        } else {
            skipWhile(IsOctalDigit);
        }
        return kIntegerLiteral;
    }

    // The rest of a preprocessing number: letters, digits, "_", ".", and a sign after
    // "e", "E", "p" or "P" (its digit separators are joined by readToken).
    void skipNumber() {
        for (;;) {
            if (nextIs([](char b) { return IsIdentChar(b) || b == '.'; })) {
                const char c = *p_++;
                if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') &&
                    nextIs([](char b) { return b == '+' || b == '-'; })) {
                    ++p_;
                }
            } else {
                return;
            }
        }
    }

    TokenKind readWhiteSpace(bool newlineStop) {
        for (;;) {
            skipRun<bytes::BlankBytes>();
            if (const std::size_t newline = NewlineLength(p_, s_.end)) {
                passLineEnd(newline);
                if (newlineStop) {
                    return kWhiteSpaceWithNewline;
                }
            } else if (kCpp && ContinuationLength(p_, s_.end) != 0) {
                while (const std::size_t n = ContinuationLength(p_, s_.end)) {
                    passContinuation(n);
                }
            } else {
                break;
            }
        }
        return newlineStop && p_ == s_.end ? kWhiteSpaceWithNewline : kWhiteSpace;
    }

    // After the 0x01 byte: an optional "P", a decimal number and one further byte. The
    // further byte is taken only when there is one and it is no line end: a marker never
    // reaches past the end, and every line end is counted.
    TokenKind readMarker() {
        const bool withP = p_ < s_.end && *p_ == 'P';
        if (withP) {
            ++p_;
        }
        while (p_ < s_.end && IsDigit(*p_)) {
            ++p_;
        }
        if (p_ < s_.end && NewlineLength(p_, s_.end) == 0) {
            ++p_;
        }
        return withP ? kMarkerP : kMarker;
    }

    LexerState& s_;
    const char* p_;
};

// The rest of a block comment after its "/*", examined byte by byte, continuations
// skipped. A comment still open at the end of the text ends there.
inline void ReadCppBlockComment(LexerState& s) {
    const char* p = s.position;
    for (;;) {
        p = bytes::RunEnd<bytes::AllBut<'*', '\n', '\r', '\\'>>(p, s.end);
        if (p == s.end) {
            break;
        }
        if (*p == '*') {
            ++p;
            while (const std::size_t n = ContinuationLength(p, s.end)) {
                p += n;
                ++s.line;
                s.lineStart = p;
                s.continued = true;
            }
            if (p < s.end && *p == '/') {
                ++p;
                break;
            }
        } else if (const std::size_t newline = NewlineLength(p, s.end)) {
            p += newline;
            ++s.line;
            s.lineStart = p;
        } else if (const std::size_t n = ContinuationLength(p, s.end)) {
            p += n;
            ++s.line;
            s.lineStart = p;
            s.continued = true;
        } else {
            ++p;
        }
    }
    s.position = p;
}

// The rest of a line comment: up to, not including, the next "\r" or "\n".
inline void ReadLineComment(LexerState& s) {
    s.position = bytes::RunEnd<bytes::AllBut<'\n', '\r'>>(s.position, s.end);
}

template <Language L>
TokenKind ReadRaw(LexerState& s, bool newlineStop) {
    return RawReader<L>(s).read(newlineStop);
}

// Reads raw tokens inside a literal or comment. Bytes skipped before a raw token
// (continuations) lie inside the construct, so they mark it as continued.
template <Language L>
TokenKind ReadInner(LexerState& s, bool newlineStop) {
    const char* before = s.position;
    const TokenKind kind = ReadRaw<L>(s, newlineStop);
    if (s.tokenStart != before) {
        s.continued = true;
    }
    return kind;
}

// The rest of a literal up to its unescaped terminator Quote. A backslash escapes the raw
// token after it; two backslashes in a row cancel each other.
template <Language L, char Quote>
void ReadLiteralBody(LexerState& s) {
    constexpr TokenKind terminator = Quote == '"' ? kQuote : kTick;
    bool escaped = false;
    for (;;) {
        // Bytes other than these make raw tokens that neither end the literal nor escape.
        // A run of them is passed at once, up to its last byte, which is read as a raw
        // token: a token there may go on through a line continuation, and at the text's
        // end its kind tells the error. The first token passed takes an escape before it.
        const char* plain =
            bytes::RunEnd<bytes::AllBut<Quote, '\\', '\n', '\r', '\x01'>>(s.position, s.end);
        if (plain - s.position >= 2) {
            s.position = plain - 1;
            escaped = false;
        }
        const TokenKind kind = ReadInner<L>(s, true);
        if (kind == kWhiteSpaceWithNewline) {
            RaiseMessage(FormatText("newline in constant at line %d", s.line));
        }
        if (kind == kEOF) {
            RaiseUnexpectedEnd();
        }
        if (kind == kBackSlash) {
            escaped = !escaped;
            continue;
        }
        if (kind == terminator && !escaped) {
            return;
        }
        escaped = false;
    }
}

// The rest of a raw string literal whose opening quote is at s.position: the
// delimiter (at most 16 bytes, no blank, parenthesis, backslash or line end) and "(",
// then everything up to ")", the delimiter and a double quote, line ends counted.
// False, with nothing read, when no valid delimiter and "(" follow the quote.
inline bool ReadRawStringBody(LexerState& s) {
    constexpr std::ptrdiff_t kMaxDelimiter = 16;
    const char* const open = s.position + 1;
    const char* p = open;
    while (p < s.end && p - open <= kMaxDelimiter && *p != '(' && *p != ')' && *p != '\\' &&
           static_cast<unsigned char>(*p) > ' ') {
        ++p;
    }
    if (p >= s.end || *p != '(' || p - open > kMaxDelimiter) {
        return false;
    }
    const std::string_view delimiter(open, static_cast<std::size_t>(p - open));
    ++p;
    for (;;) {
        p = bytes::RunEnd<bytes::AllBut<')', '\n', '\r'>>(p, s.end);
        if (p == s.end) {
            s.position = p;
            s.pastEnd = true;
            RaiseUnexpectedEnd();
        }
        if (const std::size_t newline = NewlineLength(p, s.end)) {
            p += newline;
            ++s.line;
            s.lineStart = p;
            continue;
        }
        ++p;  // the ")"
        if (static_cast<std::size_t>(s.end - p) > delimiter.size() &&
            std::string_view(p, delimiter.size()) == delimiter && p[delimiter.size()] == '"') {
            s.position = p + delimiter.size() + 1;
            return true;
        }
    }
}

// Whether prefix is one of a raw string's: R, LR, uR, UR, u8R.
inline bool IsRawPrefix(std::string_view prefix) {
    return prefix == "R" || prefix == "LR" || prefix == "uR" || prefix == "UR" || prefix == "u8R";
}

// Whether prefix is an encoding prefix of a string or character literal: L, u, U, u8.
inline bool IsEncodingPrefix(std::string_view prefix) {
    return prefix == "L" || prefix == "u" || prefix == "U" || prefix == "u8";
}

// After an identifier directly followed by a quote at s.position: the literal it
// prefixes, read whole, and its kind; kIdentifier, with nothing read, when the
// identifier prefixes none. A raw string prefix always does; an encoding prefix only in
// the modern reading (the classic one reads it as an identifier of its own).
template <Language L>
TokenKind ReadPrefixedLiteral(LexerState& s) {
    const std::string_view prefix(s.tokenStart,
                                  static_cast<std::size_t>(s.position - s.tokenStart));
    const char quote = *s.position;
    if (quote == '"' && IsRawPrefix(prefix)) {
        return ReadRawStringBody(s) ? kStringLiteral : kIdentifier;
    }
    if (!s.modern || !IsEncodingPrefix(prefix)) {
        return kIdentifier;
    }
    ++s.position;  // the quote
    if (quote == '"') {
        ReadLiteralBody<L, '"'>(s);
        return kStringLiteral;
    }
    ReadLiteralBody<L, '\''>(s);
    return kCharLiteral;
}

// Whether a digit separator ("'" and a letter, digit or "_") stands at s.position.
inline bool AtDigitSeparator(const LexerState& s) {
    return s.end - s.position > 1 && *s.position == '\'' && IsIdentChar(s.position[1]);
}

// After a number, or the letters of one (the "b1010" of 0b1010): joins each digit
// separator and the raw token after it to the token.
template <Language L>
void ReadDigitSeparators(LexerState& s, bool newlineStop) {
    while (AtDigitSeparator(s)) {
        ++s.position;
        ReadRaw<L>(s, newlineStop);
    }
}

inline void ReadJavaBlockComment(LexerState& s) {
    for (;;) {
        const TokenKind kind = ReadRaw<Language::Java>(s, false);
        if (kind == kEndComment) {
            return;
        }
        if (kind == kEOF) {
            RaiseUnexpectedEnd();
        }
    }
}

}  // namespace lexer_detail

template <Language L>
TokenKind Lexer<L>::readRawToken(LexerState& state, bool newlineStop) {
    return lexer_detail::ReadRaw<L>(state, newlineStop);
}

template <Language L>
void Lexer<L>::passWhiteSpace(LexerState& state) {
    const char* p = state.position;
    for (;;) {
        p = bytes::RunEnd<bytes::BlankBytes>(p, state.end);
        if (p == state.end) {
            break;
        }
        std::size_t lineEnd = lexer_detail::NewlineLength(p, state.end);
        if (L == Language::Cpp && lineEnd == 0) {
            lineEnd = lexer_detail::ContinuationLength(p, state.end);
        }
        if (lineEnd == 0) {
            break;
        }
        p += lineEnd;
        ++state.line;
        state.lineStart = p;
    }
    state.position = p;
}

template <Language L>
TokenKind Lexer<L>::readToken(LexerState& state, bool newlineStop) {
    state.continued = false;
    TokenKind kind = lexer_detail::ReadRaw<L>(state, newlineStop);
    const char* start = state.tokenStart;
    const int line = state.tokenLine;
    const char* lineStart = state.tokenLineStart;
    switch (kind) {
        case kTick:
            lexer_detail::ReadLiteralBody<L, '\''>(state);
            kind = kCharLiteral;
            break;
        case kQuote:
            lexer_detail::ReadLiteralBody<L, '"'>(state);
            kind = kStringLiteral;
            break;
        case kStartComment:
            if constexpr (L == Language::Cpp) {
                lexer_detail::ReadCppBlockComment(state);
            } else {
                lexer_detail::ReadJavaBlockComment(state);
            }
            kind = kComment;
            break;
        case kStartOneLineComment:
            lexer_detail::ReadLineComment(state);
            kind = kComment;
            break;
        case kIntegerLiteral:
            if (!lexer_detail::AtDigitSeparator(state)) {
                return kind;
            }
            lexer_detail::ReadDigitSeparators<L>(state, newlineStop);
            break;
        case kIdentifier:
            // A quote right after an identifier: the identifier may prefix a literal, or be
            // the letters of a number that a digit separator goes on with.
            if (state.position < state.end && (*state.position == '"' || *state.position == '\'')) {
                if constexpr (L == Language::Cpp) {
                    kind = lexer_detail::ReadPrefixedLiteral<L>(state);
                    if (kind != kIdentifier) {
                        break;
                    }
                }
                if (start > lineStart && bytes::IsDigit(start[-1]) &&
                    lexer_detail::AtDigitSeparator(state)) {
                    lexer_detail::ReadDigitSeparators<L>(state, newlineStop);
                    break;
                }
            }
            return kind;
        default:
            return kind;
    }
    if (state.modern && (kind == kStringLiteral || kind == kCharLiteral)) {
        // A user-defined suffix belongs to its literal ("abc"_s).
        if (state.position < state.end && bytes::IsIdentStart(*state.position)) {
            state.position = bytes::RunEnd<bytes::IdentBytes>(state.position, state.end);
        }
    }
    state.tokenStart = start;
    state.tokenLine = line;
    state.tokenLineStart = lineStart;
    return kind;
}

}  // namespace trovine
