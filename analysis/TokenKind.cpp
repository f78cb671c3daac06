/*
 * Turns a token kind into a printable name by using its numeric value as an index into a constant
 * table, so the table and the enumeration must change together.
 */
#include "analysis/TokenKind.h"

#include <array>

namespace trovine {

namespace {

// In enumeration order.
constexpr std::array<std::string_view, kMarkerP + 1> kKindNames = {
    "Undefined",
    "EOF",
    "Identifier",
    "IntegerLiteral",
    "CharLiteral",
    "StringLiteral",
    "Exclamationmark",
    "Percent",
    "BitwiseXOR",
    "Ampersand",
    "Star",
    "LeftParenthesis",
    "RightParenthesis",
    "Minus",
    "Plus",
    "Assign",
    "LeftBrace",
    "RightBrace",
    "BitwiseOR",
    "Tilde",
    "LeftBracket",
    "RightBracket",
    "BackSlash",
    "Semicolon",
    "Tick",
    "Colon",
    "Less",
    "Greater",
    "Questionmark",
    "Comma",
    "Period",
    "Slash",
    "Arrow",
    "PlusPlus",
    "MinusMinus",
    "PeriodStar",
    "ArrowStar",
    "ShiftLeft",
    "ShiftRight",
    "LessEqual",
    "GreaterEqual",
    "Equal",
    "NotEqual",
    "AND",
    "OR",
    "StarAssign",
    "SlashAssign",
    "PercentAssign",
    "PlusAssign",
    "MinusAssign",
    "ShiftLeftAssign",
    "ShiftRightAssign",
    "BitwiseANDAssign",
    "BitwiseXORAssign",
    "BitwiseORAssign",
    "ColonColon",
    "Unknown",
    "Comment",
    "WhiteSpace",
    "WhiteSpaceWithNewline",
    "Quote",
    "StartComment",
    "EndComment",
    "StartOneLineComment",
    "Hash",
    "HashHash",
    "Marker",
    "MarkerP",
};

}  // namespace

// The view points at a string literal, so it stays valid for the whole run and needs no copy.
std::string_view TokenKindName(TokenKind kind) {
    // The kind is unsigned, so this one comparison covers both ends: kIdentifier is 2 and gives
    // "Identifier", while a value cast from beyond kMarkerP gives "?".
    return kind < kKindNames.size() ? kKindNames[kind] : "?";
}

}  // namespace trovine
