// In a program of its own, so that no other test has set the process-wide set.
#include <gtest/gtest.h>

#include "Utils/TextUtil.h"
#include "analysis/EndContextWords.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

TEST(EndContextWordsProfileTest, IsReadFromTheProfileWhenLoaded) {
    testing::IsolatedEnvironment environment;
    WriteStringList("EndContextWords", {"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    EXPECT_FALSE(IsEndContextWord("END_MESSAGE_MAP")) << "empty until loaded";

    LoadEndContextWords();
    EXPECT_TRUE(IsEndContextWord("END_DISPATCH_MAP"));
    EXPECT_FALSE(IsEndContextWord("end_dispatch_map"));
    EXPECT_FALSE(IsEndContextWord("END_MESSAGE"));

    WriteStringList("EndContextWords", {"OTHER"});
    EXPECT_TRUE(IsEndContextWord("END_MESSAGE_MAP")) << "kept until the program loads again";
    EXPECT_FALSE(IsEndContextWord("OTHER"));
}

}  // namespace
}  // namespace trovine
