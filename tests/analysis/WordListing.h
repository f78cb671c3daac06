// Test helpers: the words a handler stops at, written out as one line each so that a
// failing case shows the whole walk.
#pragma once

#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/SourceScanner.h"

namespace trovine::testing {

// "Code|Strings|..." in bit order, "0" for none.
std::string FlagNames(CategoryFlags flags);

// One line per word: «word@line Flag|Flag», followed by « {context text@context line}»
// when the word has a context. Walks from the handler's current word to the end.
std::vector<std::string> ListWords(SourceScanner& scanner);

// ListWords of the handler createScanner picks for fileName.
std::vector<std::string> ListWords(std::string_view fileName, const std::string& text);

// «word Flag|Flag» per word, from the current word to the end, walked with next() or
// handed over by collectWords; a tokenizer error adds «error: MESSAGE @line()».
std::vector<std::string> WalkedWordsAndFlags(SourceScanner& scanner);
std::vector<std::string> CollectedWordsAndFlags(SourceScanner& scanner);

// The text with its line ends, tabs, backslashes and 0x01 bytes shown as escapes, for
// the messages of tests over generated texts.
std::string Escaped(std::string_view text);

// The fragments generated C/C++ texts are made of, followed by more: blanks, line ends
// of every form, line continuations, markers, preprocessor lines, brackets, separators
// and "class".
std::vector<std::string> SourceFragments(std::initializer_list<std::string> more);

// Texts made of 1 to maxFragments fragments picked at random, the same ones for the
// same seed: for tests that compare two ways of reading over many generated texts.
class FragmentTexts {
public:
    FragmentTexts(std::vector<std::string> fragments, int maxFragments, unsigned seed);
    std::string Next();

private:
    std::vector<std::string> fragments_;
    std::mt19937 random_;
    std::uniform_int_distribution<std::size_t> pick_;
    std::uniform_int_distribution<int> length_;
};

}  // namespace trovine::testing

namespace trovine::testing {

// Walks text with the handler createScanner picks for fileName and checks what must
// hold for any bytes: the only errors are the tokenizer's two messages; words are
// non-empty byte ranges inside the text, in increasing order, on lines that never
// decrease; C/C++ and Java words carry exactly one of FlagLevel0 and FlagNested, and
// FlagClassDefinition only with FlagClassName; a context lies inside the text, and the
// display text of a C/C++ context can be made; collectWords hands over the words, flags
// and error of the walk. Returns the first violation, "" if none.
std::string WalkProblem(std::string_view fileName, std::string_view text);

}  // namespace trovine::testing
