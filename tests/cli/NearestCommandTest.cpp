/*
 * Measures the edit distance between words and uses it to suggest a command for a mistyped one,
 * giving no suggestion when the match is distant or tied.
 */
#include "cli/NearestCommand.h"

#include <gtest/gtest.h>

namespace trovine {
namespace {

TEST(EditDistance, CountsEachKindOfEditOnce) {
    // Case is ignored, and swapping two neighbours counts as one edit. A swapped pair cannot be
    // edited again: "ca" to "abc" would take two edits by swapping and then inserting between the
    // letters, but the expected distance is 3.
    const struct {
        const char* a;
        const char* b;
        std::size_t distance;
    } cases[] = {
        {"", "", 0},           {"", "scan", 4},       {"scan", "", 4},        {"words", "words", 0},
        {"Words", "words", 0}, {"word", "words", 1},  {"wordss", "words", 1}, {"wards", "words", 1},
        {"wrods", "words", 1}, {"itmes", "items", 1}, {"calss", "class", 1},  {"calss", "calls", 1},
        {"serch", "scan", 4},  {"ab", "ba", 1},       {"abc", "ca", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(EditDistance(c.a, c.b), c.distance);
        EXPECT_EQ(EditDistance(c.b, c.a), c.distance) << "symmetric";
    }
}

TEST(NearestCommand, OffersOnlyAnObviousCommand) {
    const std::vector<std::string> commands = {"index", "config", "scan",  "words", "files",
                                               "items", "calls",  "class", "stats"};
    // An empty optional means no suggestion. Two edits are accepted for the four letters of
    // "conf", but "ca" is also two edits from "scan" and gets nothing.
    const struct {
        const char* word;
        std::optional<std::string> nearest;
    } cases[] = {
        {"scna", "scan"},   {"wrods", "words"}, {"STATS", "stats"}, {"indx", "index"},
        {"conf", "config"}, {"cals", "calls"},  {"serch", {}},      {"find", {}},
        {"x", {}},          {"calss", {}},  // as near to calls as to class
        {"cal", {}},                        // as near to calls as to scan
        {"ca", {}},                         // two edits are too many for so short a word
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(NearestCommand(c.word, commands), c.nearest);
    }
}

}  // namespace
}  // namespace trovine
