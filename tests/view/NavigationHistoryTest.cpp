/*
 * Covers two small helpers: the history of listed words, which keeps a current position and one
 * selection per word, and the text put together for copying. Push makes a word current,
 * SetSelection changes the current word's entry, and Back and Forward move the position, returning
 * false at either end.
 */
#include <gtest/gtest.h>

#include "view/CopyText.h"
#include "view/NavigationHistory.h"

namespace trovine {
namespace {

TEST(NavigationHistoryTest, EmptyHistoryGoesNowhere) {
    NavigationHistory history;
    // Without a current word there is no entry to hold the selection, so the 7 is dropped.
    history.SetSelection(7);
    EXPECT_FALSE(history.Back());
    EXPECT_FALSE(history.Forward());
    EXPECT_EQ(history.CurrentWord(), "");
    EXPECT_EQ(history.CurrentSelection(), 0);
}

TEST(NavigationHistoryTest, BackAndForwardKeepEachWordsSelection) {
    NavigationHistory history;
    history.Push("alpha");
    EXPECT_FALSE(history.Back());  // the first word has nothing before it
    history.SetSelection(3);
    history.Push("beta");
    history.SetSelection(5);
    ASSERT_TRUE(history.Back());
    EXPECT_EQ(history.CurrentWord(), "alpha");
    EXPECT_EQ(history.CurrentSelection(), 3);
    ASSERT_TRUE(history.Forward());
    EXPECT_EQ(history.CurrentWord(), "beta");
    EXPECT_EQ(history.CurrentSelection(), 5);
    EXPECT_FALSE(history.Forward());
}

TEST(NavigationHistoryTest, ListingAfterGoingBackDropsTheForwardEntries) {
    NavigationHistory history;
    for (const char* word : {"a", "b", "c"}) {
        history.Push(word);
    }
    ASSERT_TRUE(history.Back());
    ASSERT_TRUE(history.Back());
    // Two steps back from c the current word is a; pushing d replaces b and c, which leaves a, d.
    history.Push("d");
    EXPECT_EQ(history.CurrentSelection(), 0);
    EXPECT_FALSE(history.Forward());
    ASSERT_TRUE(history.Back());
    EXPECT_EQ(history.CurrentWord(), "a");
}

TEST(CopyTextTest, TheCommentNamesTheFileAndTheFirstLine) {
    EXPECT_EQ(CopyText("foo", "/src/a.cpp", 3, true), "// /src/a.cpp(3)\nfoo\n");
    EXPECT_EQ(CopyText("foo", "/src/a.cpp", 3, false), "foo");
    EXPECT_EQ(CopyText("", "/src/a.cpp", 1, true), "// /src/a.cpp(1)\n\n");
}

}  // namespace
}  // namespace trovine
