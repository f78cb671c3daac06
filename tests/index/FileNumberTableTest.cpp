#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "index/FileNumberTable.h"

namespace trovine {
namespace {

// The table follows a file table through additions, retirements (the name is then
// emptied) and growth, and finds the later of two equal names, as a rebuilt table does.
TEST(FileNumberTable, FindsEveryRegisteredPathAndNothingElse) {
    std::deque<std::string> storage;  // where the names live, as a file table keeps them
    std::vector<std::string_view> names;
    FileNumberTable table([&names](std::uint16_t number) { return names[number - 1]; });
    const auto add = [&](const std::string& path) {
        names.push_back(storage.emplace_back(path));
        table.Add(static_cast<std::uint16_t>(names.size()));
    };
    const auto retire = [&](std::uint16_t number) {
        table.Remove(number);
        names[number - 1] = {};
    };
    EXPECT_EQ(table.Find("a.c"), 0);
    for (int i = 0; i < 5000; ++i) {
        add("dir/file" + std::to_string(i) + ".c");  // grows the table several times
    }
    retire(7);
    add("dir/file6.c");  // a changed file: retired, then registered again
    retire(3000);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "kept up to date" : "rebuilt");
        EXPECT_EQ(table.Find("dir/file0.c"), 1);
        EXPECT_EQ(table.Find("dir/file6.c"), 5001);
        EXPECT_EQ(table.Find("dir/file2999.c"), 0);
        EXPECT_EQ(table.Find("dir/file4999.c"), 5000);
        EXPECT_EQ(table.Find("dir/file5000.c"), 0);
        EXPECT_EQ(table.Find(""), 0);
        for (std::size_t n = 1; n <= names.size(); ++n) {
            if (!names[n - 1].empty()) {
                ASSERT_EQ(table.Find(names[n - 1]), n) << names[n - 1];
            }
        }
        table.Rebuild(names.size());
    }
    // A damaged file table may hold a name twice: the later number is found.
    names = {"same.c", "other.c", "same.c"};
    table.Rebuild(names.size());
    EXPECT_EQ(table.Find("same.c"), 3);
    table.Clear();
    EXPECT_EQ(table.Find("other.c"), 0);
}

}  // namespace
}  // namespace trovine
