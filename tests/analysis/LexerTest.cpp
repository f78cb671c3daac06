/*
 * Pins down how C++ and Java text is cut into tokens, from the raw level up to the token stream.
 * The token table runs through ListTokens, which walks a stream to its end and renders each token
 * as one string, so a single comparison covers kind, bytes, line and depth; the error table drives
 * the same walk and expects an exception. Literals get a second check: LiteralEnd reads generated
 * ones once as whole tokens and once raw token by raw token, and both outcomes must agree. The
 * remaining tests call the lexer or the stream directly for modes, lookahead and reset.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Utils/Message.h"
#include "analysis/Lexer.h"
#include "analysis/TokenStream.h"
#include "tests/analysis/WordListing.h"

namespace trovine {
namespace {

using ::testing::ElementsAreArray;

// «Kind bytes@line depth» for every token of the text.
template <Language L>
std::vector<std::string> ListTokens(const std::string& text) {
    std::vector<std::string> tokens;
    // The stream stands on its first token as soon as it is built, so the loop tests before it
    // advances. A lexing error leaves this loop as an exception, which LexerErrorTest relies on.
    for (TokenStream<L> stream(text.data(), text.data() + text.size()); stream.hasToken();
         stream.next()) {
        tokens.push_back(std::string(TokenKindName(stream.kind())) + " " +
                         std::string(stream.token().bytes()) + "@" + std::to_string(stream.line()) +
                         " " + std::to_string(stream.depth()));
    }
    return tokens;
}

struct TokenCase {
    const char* name;
    Language language;
    // A std::string and not a char pointer, because one case holds a zero byte, where a C string
    // would end.
    std::string text;
    // In the format of ListTokens. A single blank gives two spaces before the @, one as separator
    // and one as the token's own bytes.
    std::vector<std::string> tokens;
};

// googletest finds this function through the argument's namespace, so it has to stay beside
// TokenCase; without it a failure would print the case as a dump of its bytes.
void PrintTo(const TokenCase& c, std::ostream* os) {
    *os << c.name;
}

// The leading :: matters: inside trovine, plain testing names the project's own helper namespace.
class TokenSequenceTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenSequenceTest, GivesKindsBytesLinesAndDepths) {
    const TokenCase& c = GetParam();
    // The language is a template argument, so the value held by the case has to select one of two
    // instantiations here.
    const std::vector<std::string> tokens = c.language == Language::Cpp
                                                ? ListTokens<Language::Cpp>(c.text)
                                                : ListTokens<Language::Java>(c.text);
    EXPECT_THAT(tokens, ElementsAreArray(c.tokens));
}

// Parentheses weigh 1, braces 2 and brackets nothing: for f(a){[b]} the depth goes 1, 0, 2, stays
// 2 through the brackets and returns to 0. Nothing clamps it, so )} gives -1 and then -3. Inside a
// directive the depth stands still until the newline that ends it. Literals with \x01 before a
// digit are split in two, since a hex escape would otherwise swallow the digits after it; \x01P
// needs no split because P is no hex digit.
const TokenCase kTokenCases[] = {
    {"CommentBetweenIdentifiers",
     Language::Cpp,
     "a/*x*/b",
     {"Identifier a@1 0", "Comment /*x*/@1 0", "Identifier b@1 0"}},
    {"AdjacentBlockComments",
     Language::Cpp,
     "/* a *//* b */",
     {"Comment /* a */@1 0", "Comment /* b */@1 0"}},
    {"CharLiteral",
     Language::Cpp,
     "x = 'a';",
     {"Identifier x@1 0", "WhiteSpace  @1 0", "Assign =@1 0", "WhiteSpace  @1 0",
      "CharLiteral 'a'@1 0", "Semicolon ;@1 0"}},
    {"EscapedQuoteInCharLiteral", Language::Cpp, "'\\''", {"CharLiteral '\\''@1 0"}},
    {"DoubleBackslashEndsStringLiteral",
     Language::Cpp,
     "\"a\\\\\"x",
     {"StringLiteral \"a\\\\\"@1 0", "Identifier x@1 0"}},
    {"LineComment",
     Language::Java,
     "a // b\r\nc",
     {"Identifier a@1 0", "WhiteSpace  @1 0", "Comment // b@1 0", "WhiteSpace \r\n@1 0",
      "Identifier c@2 0"}},
    {"HexNumberStopsAtNonHexDigit",
     Language::Cpp,
     "0x1Fz",
     {"IntegerLiteral 0x1F@1 0", "Identifier z@1 0"}},
    {"OctalNumber", Language::Cpp, "0777", {"IntegerLiteral 0777@1 0"}},
    {"NineEndsOctalNumber",
     Language::Cpp,
     "089",
     {"IntegerLiteral 0@1 0", "IntegerLiteral 89@1 0"}},
    {"BareHexPrefix", Language::Cpp, "0x", {"IntegerLiteral 0x@1 0"}},
    {"FloatingPointIsSplit",
     Language::Java,
     "1.5e3f",
     {"IntegerLiteral 1@1 0", "Period .@1 0", "IntegerLiteral 5@1 0", "Identifier e3f@1 0"}},
    {"OperatorsAreGreedy",
     Language::Cpp,
     "a->*b-->c...d",
     {"Identifier a@1 0", "ArrowStar ->*@1 0", "Identifier b@1 0", "MinusMinus --@1 0",
      "Greater >@1 0", "Identifier c@1 0", "Period .@1 0", "Period .@1 0", "Period .@1 0",
      "Identifier d@1 0"}},
    {"NestingDepth",
     Language::Cpp,
     "f(a){[b]}",
     {"Identifier f@1 0", "LeftParenthesis (@1 1", "Identifier a@1 1", "RightParenthesis )@1 0",
      "LeftBrace {@1 2", "LeftBracket [@1 2", "Identifier b@1 2", "RightBracket ]@1 2",
      "RightBrace }@1 0"}},
    {"UnbalancedDepthGoesNegative",
     Language::Java,
     ")}",
     {"RightParenthesis )@1 -1", "RightBrace }@1 -3"}},
    {"EveryLineEndIsOneLine",
     Language::Cpp,
     "a\r\nb\n\rc\nd\re",
     {"Identifier a@1 0", "WhiteSpace \r\n@1 0", "Identifier b@2 0", "WhiteSpace \n\r@2 0",
      "Identifier c@3 0", "WhiteSpace \n@3 0", "Identifier d@4 0", "WhiteSpace \r@4 0",
      "Identifier e@5 0"}},
    {"BlankLinesCount",
     Language::Java,
     "\n\r\n\r\rx",
     {"WhiteSpace \n\r\n\r\r@1 0", "Identifier x@4 0"}},
    {"ContinuationInsideIdentifier",
     Language::Cpp,
     "ab\\\ncd x",
     {"Identifier ab\\\ncd@1 0", "WhiteSpace  @2 0", "Identifier x@2 0"}},
    {"JavaHasNoContinuation",
     Language::Java,
     "ab\\\ncd",
     {"Identifier ab@1 0", "BackSlash \\@1 0", "WhiteSpace \n@1 0", "Identifier cd@2 0"}},
    {"ContinuationInsideOperator",
     Language::Cpp,
     "p-\\\r\n>q",
     {"Identifier p@1 0", "Arrow -\\\r\n>@1 0", "Identifier q@2 0"}},
    {"ContinuationInsideStringLiteral",
     Language::Cpp,
     "\"a\\\nb\"c",
     {"StringLiteral \"a\\\nb\"@1 0", "Identifier c@2 0"}},
    {"ContinuationBeforeToken",
     Language::Cpp,
     "a;\\\nb",
     {"Identifier a@1 0", "Semicolon ;@1 0", "Identifier b@2 0"}},
    {"OnlyContinuationsAfterLastToken",
     Language::Cpp,
     "a\\\n\x01",
     {"Identifier a@1 0", "EOF @2 0"}},
    {"BackslashWithoutNewline",
     Language::Cpp,
     "a\\b",
     {"Identifier a@1 0", "BackSlash \\@1 0", "Identifier b@1 0"}},
    {"UnterminatedCppBlockCommentRunsToEnd",
     Language::Cpp,
     "a /* b\nc",
     {"Identifier a@1 0", "WhiteSpace  @1 0", "Comment /* b\nc@1 0"}},
    {"BlockCommentEndAcrossContinuation",
     Language::Cpp,
     "/* a *\\\n/b",
     {"Comment /* a *\\\n/@1 0", "Identifier b@2 0"}},
    {"UnpairedEndComment", Language::Java, "*/", {"EndComment */@1 0"}},
    {"CppDirective",
     Language::Cpp,
     "#define X a##b",
     {"Hash #@1 0", "Identifier define@1 0", "WhiteSpace  @1 0", "Identifier X@1 0",
      "WhiteSpace  @1 0", "Identifier a@1 0", "HashHash ##@1 0", "Identifier b@1 0"}},
    {"JavaHashIsUnknown", Language::Java, "#define", {"Unknown #@1 0", "Identifier define@1 0"}},
    {"StrayBytesAreUnknown",
     Language::Cpp,
     std::string("$@`\x7f\0\xe4", 6),
     {"Unknown $@1 0", "Unknown @@1 0", "Unknown `@1 0", "Unknown \x7f@1 0",
      std::string("Unknown \0@1 0", 13), "Unknown \xe4@1 0"}},
    {"Markers",
     Language::Cpp,
     "\x01"
     "12;a\x01P7)b\x01x",
     {"Marker \x01"
      "12;@1 0",
      "Identifier a@1 0", "MarkerP \x01P7)@1 0", "Identifier b@1 0", "Identifier x@1 0"}},
    {"MarkerEndsBeforeLineEnd",
     Language::Cpp,
     "\x01"
     "5\nx",
     {"Marker \x01"
      "5@1 0",
      "WhiteSpace \n@1 0", "Identifier x@2 0"}},
    {"MarkerAtEndStaysInsideText",
     Language::Cpp,
     "a\x01"
     "5",
     {"Identifier a@1 0",
      "Marker \x01"
      "5@1 0"}},
    {"RawStringOverLines",
     Language::Cpp,
     "R\"x(a \"q\" )\" b\n)x\" c",
     {"StringLiteral R\"x(a \"q\" )\" b\n)x\"@1 0", "WhiteSpace  @2 0", "Identifier c@2 0"}},
    {"RawStringPrefixes",
     Language::Cpp,
     "u8R\"(a\\)\"LR\"(b)\"",
     {"StringLiteral u8R\"(a\\)\"@1 0", "StringLiteral LR\"(b)\"@1 0"}},
    {"RawPrefixWithoutDelimiterAndParenthesis",
     Language::Cpp,
     "R\"a b\"",
     {"Identifier R@1 0", "StringLiteral \"a b\"@1 0"}},
    {"EncodingPrefixIsAnIdentifierOfItsOwn",
     Language::Cpp,
     "u\"x\"",
     {"Identifier u@1 0", "StringLiteral \"x\"@1 0"}},
    {"DigitSeparators",
     Language::Cpp,
     "1'000'000 0x1'F 0b1010'0101;'a'",
     {"IntegerLiteral 1'000'000@1 0", "WhiteSpace  @1 0", "IntegerLiteral 0x1'F@1 0",
      "WhiteSpace  @1 0", "IntegerLiteral 0@1 0", "Identifier b1010'0101@1 0", "Semicolon ;@1 0",
      "CharLiteral 'a'@1 0"}},
    {"DirectiveBodyEndsAtNewlineAndFreezesDepth",
     Language::Cpp,
     "#if (a\n(",
     {"Hash #@1 0", "Identifier if@1 0", "WhiteSpace  @1 0", "LeftParenthesis (@1 0",
      "Identifier a@1 0", "WhiteSpaceWithNewline \n@1 0", "LeftParenthesis (@2 1"}},
    {"ContinuedDirectiveLine",
     Language::Cpp,
     "#if a \\\n b\nc",
     {"Hash #@1 0", "Identifier if@1 0", "WhiteSpace  @1 0", "Identifier a@1 0",
      "WhiteSpace  \\\n @1 0", "Identifier b@2 0", "WhiteSpaceWithNewline \n@2 0",
      "Identifier c@3 0"}},
};

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lexer, TokenSequenceTest, ::testing::ValuesIn(kTokenCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(LexerTest, OperatorSpellings) {
    const std::pair<const char*, TokenKind> kOperators[] = {
        {"!", kExclamationmark},
        {"%", kPercent},
        {"^", kBitwiseXOR},
        {"&", kAmpersand},
        {"*", kStar},
        {"(", kLeftParenthesis},
        {")", kRightParenthesis},
        {"-", kMinus},
        {"+", kPlus},
        {"=", kAssign},
        {"{", kLeftBrace},
        {"}", kRightBrace},
        {"|", kBitwiseOR},
        {"~", kTilde},
        {"[", kLeftBracket},
        {"]", kRightBracket},
        {"\\", kBackSlash},
        {";", kSemicolon},
        {":", kColon},
        {"<", kLess},
        {">", kGreater},
        {"?", kQuestionmark},
        {",", kComma},
        {".", kPeriod},
        {"/", kSlash},
        {"->", kArrow},
        {"++", kPlusPlus},
        {"--", kMinusMinus},
        {".*", kPeriodStar},
        {"->*", kArrowStar},
        {"<<", kShiftLeft},
        {">>", kShiftRight},
        {"<=", kLessEqual},
        {">=", kGreaterEqual},
        {"==", kEqual},
        {"!=", kNotEqual},
        {"&&", kAND},
        {"||", kOR},
        {"*=", kStarAssign},
        {"/=", kSlashAssign},
        {"%=", kPercentAssign},
        {"+=", kPlusAssign},
        {"-=", kMinusAssign},
        {"<<=", kShiftLeftAssign},
        {">>=", kShiftRightAssign},
        {"&=", kBitwiseANDAssign},
        {"^=", kBitwiseXORAssign},
        {"|=", kBitwiseORAssign},
        {"::", kColonColon},
        {"*/", kEndComment},
        {"#", kHash},
        {"##", kHashHash},
    };
    for (const auto& [spelling, kind] : kOperators) {
        // The letter after the operator cannot extend it, so the token must stop exactly at the
        // spelling's end although more text follows.
        const std::string text = std::string(spelling) + "a";
        CppTokenStream stream(text.data(), text.data() + text.size());
        // Names are compared instead of the enum values so that a failure prints readable kinds.
        EXPECT_EQ(TokenKindName(stream.kind()), TokenKindName(kind)) << spelling;
        EXPECT_EQ(stream.token().bytes(), spelling);
    }
}

TEST(LexerTest, RawLevelShowsQuotesAndCommentMarks) {
    // At the token level the first quote would start a literal that takes in the rest; raw reading
    // gives each mark as a token of its own and does not look for its partner.
    const std::string text = "'\"/*//";
    LexerState state;
    state.attach(text.data(), text.data() + text.size());
    std::vector<std::string> kinds;
    for (int i = 0; i < 4; ++i) {
        kinds.emplace_back(TokenKindName(CppLexer::readRawToken(state, false)));
    }
    EXPECT_THAT(kinds, ElementsAreArray({"Tick", "Quote", "StartComment", "StartOneLineComment"}));
    // The end is reported once as a token; reading on after it is an error, so a caller has to
    // stop at kEOF.
    EXPECT_EQ(CppLexer::readRawToken(state, false), kEOF);
    EXPECT_THROW(CppLexer::readRawToken(state, false), MessageException);
}

// A literal as its definition reads it: raw token after raw token, a backslash escaping
// the token after it. Gives the state after the literal, or the error's text.
template <Language L>
std::string LiteralByRawTokens(LexerState& state, TokenKind terminator) {
    // Toggled by each backslash, so two in a row cancel out: in "a\\" the closing quote finds it
    // false and ends the literal, while in "a\" it is true and the quote is passed over.
    bool escaped = false;
    for (;;) {
        const char* before = state.position;
        // Newline-stop mode makes a line end show up as a kind of its own, which the check below
        // turns into the error.
        const TokenKind kind = Lexer<L>::readRawToken(state, true);
        // A token that starts later than the reading position had bytes passed over in front of
        // it, as a continuation is. Without this mark the result could differ from that of the
        // whole-token reading.
        if (state.tokenStart != before) {
            state.continued = true;
        }
        // Tested before the escape is looked at, so a backslash does not save a line end in Java.
        // In C++ a backslash and newline are a continuation and do not arrive here as tokens. The
        // line end has already been counted, so the error names the following line.
        if (kind == kWhiteSpaceWithNewline) {
            return "newline in constant at line " + std::to_string(state.line);
        }
        if (kind == kEOF) {
            return "unexpected end of file";
        }
        if (kind == kBackSlash) {
            escaped = !escaped;
            continue;
        }
        if (kind == terminator && !escaped) {
            return "";
        }
        // An escape covers only the one token after the backslash, whatever its kind.
        escaped = false;
    }
}

template <Language L>
std::string LiteralEnd(const std::string& text, bool byRawTokens) {
    LexerState state;
    state.attach(text.data(), text.data() + text.size());
    std::string error;
    try {
        if (byRawTokens) {
            // The opening mark's kind serves as the terminator, so the other quote is plain
            // content inside the literal.
            const TokenKind opening = Lexer<L>::readRawToken(state, false);
            error = LiteralByRawTokens<L>(state, opening);
        } else {
            // Reads the whole literal in one call, and reports a broken one by throwing; the raw
            // loop returns the same text instead.
            Lexer<L>::readToken(state, false);
        }
    } catch (const MessageException& e) {
        error = e.text();
    }
    // Offsets are taken relative to the text. They are added after errors too, so both ways of
    // reading must also stop at the same place when they fail.
    return error + " end " + std::to_string(state.position - text.data()) + " line " +
           std::to_string(state.line) + " from " + std::to_string(state.lineStart - text.data()) +
           (state.continued ? " continued" : "");
}

// Literals are read with runs of plain bytes passed at once: the end, the line count, the
// continuation mark and the errors are those of the raw-token reading, for generated
// literals full of escapes, continuations, line ends, markers and the other quote.
TEST(LexerTest, LiteralsEndWhereTheirRawTokensEndThem) {
    const std::string alphabet = "ab_1 *\"\'\\\n\r\x01P0x=-\t";
    // The fixed seed repeats the same literals on every run with the same standard library, so a
    // failure can be reproduced.
    std::mt19937 random(11);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    for (int round = 0; round < 40000; ++round) {
        // Quotes alternate with a period of 2 and lengths with one of 23, which share no factor,
        // so each quote meets each length from 1 to 23. Length 1 is the bare opening quote.
        std::string text(1, round % 2 == 0 ? '"' : '\'');
        const std::size_t length = 1 + static_cast<std::size_t>(round % 23);
        while (text.size() < length) {
            text += alphabet[pick(random)];
        }
        // ASSERT stops at the first differing literal instead of reporting thousands.
        ASSERT_EQ(LiteralEnd<Language::Cpp>(text, false), LiteralEnd<Language::Cpp>(text, true))
            << testing::Escaped(text);
        ASSERT_EQ(LiteralEnd<Language::Java>(text, false), LiteralEnd<Language::Java>(text, true))
            << testing::Escaped(text);
    }
}

TEST(LexerTest, WhiteSpaceUpToTheEndEndsTheLineInNewlineStopMode) {
    const std::string text = "  ";
    LexerState state;
    state.attach(text.data(), text.data() + text.size());
    // There is no newline in the text: in this mode the end of the text closes the line just as a
    // newline would.
    EXPECT_EQ(CppLexer::readToken(state, true), kWhiteSpaceWithNewline);
    // Attaching again starts over on the same text, so only the mode differs between the two
    // reads.
    state.attach(text.data(), text.data() + text.size());
    EXPECT_EQ(CppLexer::readToken(state, false), kWhiteSpace);
}

struct ErrorCase {
    const char* name;
    Language language;
    std::string text;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) {
    *os << c.name;
}

class LexerErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LexerErrorTest, RaisesTheMessage) {
    const ErrorCase& c = GetParam();
    // The walk has to be inside the try as a whole, since in several cases the very first token is
    // the broken one.
    try {
        if (c.language == Language::Cpp) {
            ListTokens<Language::Cpp>(c.text);
        } else {
            ListTokens<Language::Java>(c.text);
        }
        // Reached only when no exception came; without it a case that lexes cleanly would pass.
        ADD_FAILURE() << "no error";
    } catch (const MessageException& e) {
        EXPECT_EQ(e.text(), c.message);
    }
}

const ErrorCase kErrorCases[] = {
    {"NewlineInString", Language::Cpp, "\"abc\nx\"", "newline in constant at line 2"},
    {"NewlineInCharOnLaterLine", Language::Java, "a\n\nb = 'x\r\n",
     "newline in constant at line 4"},
    {"JavaBackslashNewlineEndsLiteral", Language::Java, "\"a\\\nb\"",
     "newline in constant at line 2"},
    {"OneBackslashLeavesStringOpen", Language::Cpp, "\"a\\\"", "unexpected end of file"},
    {"OpenCharLiteral", Language::Cpp, "'a", "unexpected end of file"},
    {"OpenJavaBlockComment", Language::Java, "a /* b", "unexpected end of file"},
    {"QuoteAtEnd", Language::Java, "x\"", "unexpected end of file"},
    {"OpenRawString", Language::Cpp, "R\"d(a)\"\n)e\"", "unexpected end of file"},
};

INSTANTIATE_TEST_SUITE_P(Lexer, LexerErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(TokenStreamTest, TextDropsLineContinuations) {
    const std::string text = "ab\\\ncd x";
    CppTokenStream stream(text.data(), text.data() + text.size());
    EXPECT_EQ(stream.text(), "abcd");
    stream.next();
    stream.next();
    EXPECT_EQ(stream.text(), "x");
}

TEST(TokenStreamTest, RemoveLineContinuations) {
    // One line end goes with its backslash, and \n\r or \r\n counts as one, while of \n\n the
    // second stays. A backslash with no line end behind it is kept. In the last case removing the
    // inner pair brings the first backslash next to the second newline, and that new pair is
    // removed as well.
    const std::pair<std::string, std::string> kCases[] = {
        {"ab\\\ncd", "abcd"}, {"a\\\n\rb", "ab"},   {"a\\\r\nb", "ab"},   {"a\\\rb", "ab"},
        {"a\\\n\nb", "a\nb"}, {"a\\b\\", "a\\b\\"}, {"a\\\\\n\nb", "ab"},
    };
    for (const auto& [bytes, text] : kCases) {
        EXPECT_EQ(RemoveLineContinuations(bytes), text) << bytes;
    }
}

TEST(TokenStreamTest, ClassFlagsFollowIdentifiersOnly) {
    const std::string text = "class /* c */ A : B";
    CppTokenStream stream(text.data(), text.data() + text.size());
    EXPECT_TRUE(stream.isClass());
    EXPECT_FALSE(stream.previousWasClass());
    // The loop has no end check, so the word it looks for must be in the text.
    while (stream.token().bytes() != "A") {
        stream.next();
    }
    EXPECT_FALSE(stream.isClass());
    // White space and the comment lie between, yet class still counts as the previous identifier.
    EXPECT_TRUE(stream.previousWasClass());
    EXPECT_EQ(stream.nextSignificantKind(), kColon);
    EXPECT_EQ(stream.token().bytes(), "A");  // the lookahead leaves the stream where it was
    while (stream.token().bytes() != "B") {
        stream.next();
    }
    // The identifier before B is A, so the flag has moved on.
    EXPECT_FALSE(stream.previousWasClass());
    // Nothing follows B, and the lookahead says so with a kind instead of an error.
    EXPECT_EQ(stream.nextSignificantKind(), kUndefined);
}

TEST(TokenStreamTest, ResetStartsOverAndEmptyTextHasNoToken) {
    const std::string text = "a(";
    CppTokenStream stream(text.data(), text.data() + text.size());
    stream.next();
    stream.next();
    EXPECT_FALSE(stream.hasToken());
    EXPECT_EQ(stream.tokenStart(), nullptr);
    stream.reset();
    EXPECT_EQ(stream.token().bytes(), "a");
    // The parenthesis had raised the depth, so this shows that reset clears it too.
    EXPECT_EQ(stream.depth(), 0);

    const std::string empty;
    JavaTokenStream none(empty.data(), empty.data());
    EXPECT_FALSE(none.hasToken());
}

}  // namespace
}  // namespace trovine
