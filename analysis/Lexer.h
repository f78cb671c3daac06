// The C/C++ and Java lexers. Both read a byte range in place and allocate nothing.
// Each has two levels: readRawToken reads one raw token (an identifier, a number, an
// operator, a run of white space, a quote, a comment mark ...); readToken assembles the
// multi-token constructs on top of it (character and string literals, block and line
// comments) and leaves the token start at the construct's first byte.
//
// Lines: "\r\n", "\n\r", "\n" and "\r" each count as one line. The C/C++ lexer skips a
// backslash directly followed by a newline wherever it stands (a line continuation),
// counting the line. Bytes at or after the end pointer read as NUL, so any range of any
// bytes is safe to lex. The only errors are "unexpected end of file" and
// "newline in constant at line %d", raised as MessageException.
//
// Both read the C++ literals of today: a raw string (R"delim(...)delim" with the
// prefixes R, LR, uR, UR, u8R) is one string literal over any number of lines, and a
// digit separator ("'" between digits, as in 1'000 or 0x1'F) continues its number.
#pragma once

#include <string>
#include <string_view>

#include "analysis/TokenKind.h"

namespace trovine {

enum class Language { Cpp, Java };

// The position of a lexer in its text and what it knows about the token just read.
struct LexerState {
    const char* position = nullptr;  // next byte to read
    const char* end = nullptr;       // one past the text's last byte
    bool pastEnd = false;            // kEOF was read; the next read raises
    int line = 1;                    // the running line number
    const char* lineStart = nullptr;
    const char* tokenStart = nullptr;  // first byte of the token just read
    int tokenLine = 1;                 // line and line start at tokenStart
    const char* tokenLineStart = nullptr;
    bool continued = false;  // a line continuation lies inside the token just read
    // The modern analysis's reading: a preprocessing number (digits, letters, "_", ".",
    // digit separators and signed exponents) is one token, and an encoding prefix or a
    // user-defined suffix belongs to its literal.
    bool modern = false;

    // Positions the state at begin, on line 1; keeps the choice of reading.
    void attach(const char* begin, const char* textEnd);
};

template <Language L>
struct Lexer {
    // Reads one raw token from state.position. In newline-stop mode a run of white space
    // ends right after its first newline (kWhiteSpaceWithNewline), or at the end of the
    // text; otherwise newlines join the run.
    static TokenKind readRawToken(LexerState& state, bool newlineStop);
    // Reads one token: a raw token, or a whole literal or comment starting with one.
    static TokenKind readToken(LexerState& state, bool newlineStop);
    // Passes the run of white space at state.position (blanks, line ends and, in C/C++,
    // line continuations), counting its lines, as readToken would read it without
    // newline stops, but makes no token of it.
    static void passWhiteSpace(LexerState& state);
};

using CppLexer = Lexer<Language::Cpp>;
using JavaLexer = Lexer<Language::Java>;

// The bytes with every backslash-newline pair removed, each with the complementary line
// end byte that directly follows it ("\\\n\r" and "\\\r\n" lose three bytes). Pairs
// with "\n" go first, then pairs with "\r"; a pair formed by a removal is removed too.
std::string RemoveLineContinuations(std::string_view bytes);

}  // namespace trovine
