// In a program of its own: the set is read from the profile only while no lookup or
// setter has filled it in this process.
#include <gtest/gtest.h>

#include "Utils/TextUtil.h"
#include "analysis/EndContextWords.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

TEST(EndContextWordsProfileTest, IsReadOnceFromTheProfile) {
    testing::IsolatedEnvironment environment;
    WriteStringList("EndContextWords", {"END_MESSAGE_MAP", "END_DISPATCH_MAP"});
    EXPECT_TRUE(IsEndContextWord("END_DISPATCH_MAP"));
    EXPECT_FALSE(IsEndContextWord("end_dispatch_map"));
    EXPECT_FALSE(IsEndContextWord("END_MESSAGE"));

    WriteStringList("EndContextWords", {"OTHER"});
    EXPECT_TRUE(IsEndContextWord("END_MESSAGE_MAP"));  // kept until the program restarts
    EXPECT_FALSE(IsEndContextWord("OTHER"));
}

}  // namespace
}  // namespace trovine
