/*
 * Checks the wording of error reports and that taking the pending ones empties the list. The
 * reports are shared state, so both tests first discard whatever is pending.
 */
#include "Utils/ErrorReport.h"

#include <gtest/gtest.h>

namespace trovine {
namespace {

TEST(ReportFileError, FillsTheTextOfEachKind) {
    TakePendingErrors();
    struct Case {
        FileErrorKind kind;
        const char* text;
    };
    // The last row casts 9 to the enum and expects the same text as kOther.
    const Case cases[] = {
        {FileErrorKind::kOpen, "Cannot open file 'a.txt'"},
        {FileErrorKind::kCreate, "Cannot create file 'a.txt'"},
        {FileErrorKind::kWrite, "Error when writing to file 'a.txt'"},
        {FileErrorKind::kRead, "Error when reading from file 'a.txt'"},
        {FileErrorKind::kClose, "Error when closing file 'a.txt'"},
        {FileErrorKind::kOther, "Error when working on file 'a.txt'"},
        {static_cast<FileErrorKind>(9), "Error when working on file 'a.txt'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ReportFileError("src", 12, "a.txt", c.kind), 0);
        EXPECT_EQ(TakePendingErrors(), std::string(c.text) + "\n(in file 'src', line 12)\n");
    }
}

TEST(TakePendingErrors, ReturnsReportsInOrderOnce) {
    TakePendingErrors();
    ReportError("x.cpp", 1, "first");
    // The "^0'" in the name has to come out unchanged, so the name may not be read as a format or
    // end at the quote.
    ReportFileError("y.cpp", 2, "dir/^0'name", FileErrorKind::kRead);
    EXPECT_EQ(TakePendingErrors(),
              "first\n(in file 'x.cpp', line 1)\n"
              "Error when reading from file 'dir/^0'name'\n(in file 'y.cpp', line 2)\n");
    // The first call handed the reports over, so nothing is left for a second.
    EXPECT_EQ(TakePendingErrors(), "");
}

}  // namespace
}  // namespace trovine
