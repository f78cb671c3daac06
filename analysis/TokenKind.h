// TokenKind: the kind of a token read by the C/C++ and Java lexers. One enumeration
// serves both; kUndefined (0) means "no token". The raw kinds (kQuote, kStartComment,
// kStartOneLineComment, kTick) only pass between the two lexer levels; a token stream
// never shows them (an unpaired "*/" can show up as kEndComment).
#pragma once

#include <string_view>

namespace trovine {

enum TokenKind : unsigned char {
    kUndefined = 0,   // no token: the stream is exhausted
    kEOF,             // the lexer stood exactly at the end of the text
    kIdentifier,      // letter or "_", then letters, digits and "_"; keywords too
    kIntegerLiteral,  // a run of digits (decimal, octal or "0x" hexadecimal)
    kCharLiteral,     // a complete character literal, quotes included
    kStringLiteral,   // a complete string literal, quotes included
    // Operators and punctuation, one kind per spelling.
    kExclamationmark,        // !
    kPercent,                // %
    kBitwiseXOR,             // ^
    kAmpersand,              // &
    kStar,                   // *
    kLeftParenthesis,        // (
    kRightParenthesis,       // )
    kMinus,                  // -
    kPlus,                   // +
    kAssign,                 // =
    kLeftBrace,              // {
    kRightBrace,             // }
    kBitwiseOR,              // |
    kTilde,                  // ~
    kLeftBracket,            // [
    kRightBracket,           // ]
    kBackSlash,              // a backslash
    kSemicolon,              // ;
    kTick,                   // ' (raw)
    kColon,                  // :
    kLess,                   // <
    kGreater,                // >
    kQuestionmark,           // ?
    kComma,                  // ,
    kPeriod,                 // .
    kSlash,                  // /
    kArrow,                  // ->
    kPlusPlus,               // ++
    kMinusMinus,             // --
    kPeriodStar,             // .*
    kArrowStar,              // ->*
    kShiftLeft,              // <<
    kShiftRight,             // >>
    kLessEqual,              // <=
    kGreaterEqual,           // >=
    kEqual,                  // ==
    kNotEqual,               // !=
    kAND,                    // &&
    kOR,                     // ||
    kStarAssign,             // *=
    kSlashAssign,            // /=
    kPercentAssign,          // %=
    kPlusAssign,             // +=
    kMinusAssign,            // -=
    kShiftLeftAssign,        // <<=
    kShiftRightAssign,       // >>=
    kBitwiseANDAssign,       // &=
    kBitwiseXORAssign,       // ^=
    kBitwiseORAssign,        // |=
    kColonColon,             // ::
    kUnknown,                // any other single byte
    kComment,                // a complete block or line comment
    kWhiteSpace,             // a run of white space, newlines included
    kWhiteSpaceWithNewline,  // white space ending at a newline (newline-stop mode only)
    kQuote,                  // " (raw)
    kStartComment,           // /* (raw)
    kEndComment,             // */
    kStartOneLineComment,    // // (raw)
    kHash,                   // # (C/C++ only)
    kHashHash,               // ## (C/C++ only)
    kMarker,                 // byte 0x01 and a decimal number (C/C++ only)
    kMarkerP,                // byte 0x01, "P" and a decimal number (C/C++ only)
};

// The enumerator's name without its "k" ("Identifier", "LeftBrace"), for messages and tests.
std::string_view TokenKindName(TokenKind kind);

}  // namespace trovine
