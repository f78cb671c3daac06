/*
 * Tests the files that register the program and its file type with a Linux desktop: the MIME
 * package, the desktop entry and the icon. The fixture points XDG_DATA_HOME into a temporary
 * directory, so an install writes there and the tests read the results back from below data. The
 * quoting of the program path for the Exec line is tested on its own, without files.
 */
#include "platform/DesktopIntegration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::ScopedEnvironmentVariable;
using testing::TempDir;

struct ExecCase {
    const char* name;
    std::string program;
    std::string inFile;  // as the desktop entry file holds it
};

TEST(DesktopExecArgument, QuotesAwkwardProgramPaths) {
    // Two layers of escaping apply. Inside quotes a backslash goes before a double quote, dollar,
    // backquote or backslash; then the entry file's string rules double every backslash. So a\b
    // becomes a\\b and then a\\\\b. A line break meets only the second layer and gets one
    // backslash. A percent sign is doubled because Exec uses it for field codes such as %f, but it
    // needs no quotes.
    const ExecCase cases[] = {
        {"plain path stays bare", "/opt/trovine/Trovine", "/opt/trovine/Trovine"},
        {"blank", "/home/a b/Trovine", "\"/home/a b/Trovine\""},
        {"apostrophe", "/x/it's/T", "\"/x/it's/T\""},
        {"dollar and backquote", "/x/$HOME`id`/T", "\"/x/\\\\$HOME\\\\`id\\\\`/T\""},
        {"double quote", "/x/a\"b/T", "\"/x/a\\\\\"b/T\""},
        {"backslash takes four", "/x/a\\b/T", "\"/x/a\\\\\\\\b/T\""},
        {"percent doubled, unquoted", "/x/100%/T", "/x/100%%/T"},
        {"percent doubled, quoted", "/x/100% b/T", "\"/x/100%% b/T\""},
        {"semicolon and pipe", "/x/a;b|c/T", "\"/x/a;b|c/T\""},
        {"line break escaped", "/x/a\nb/T", "\"/x/a\\nb/T\""},
        {"empty argument", "", "\"\""},
    };
    for (const ExecCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopExecArgument(c.program), c.inFile);
    }
}

class DesktopIntegrationTest : public ::testing::Test {
protected:
    // Must stay ahead of dataHome_, whose initializer uses it; members are built in the order of
    // declaration.
    TempDir dir_;
    ScopedEnvironmentVariable dataHome_{"XDG_DATA_HOME", (dir_ / "data").c_str()};
    // The last field holds the icon bytes; empty means no icon.
    const DesktopFileType type_{".TRV", "Trovine... Database", ""};
};

ino_t InodeOf(const std::string& path) {
    // The word struct is needed here, because the function stat hides the type of the same name. A
    // failed call gives 0.
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

TEST_F(DesktopIntegrationTest, WritesTheMimePackageAndDesktopEntry) {
    ASSERT_TRUE(InstallDesktopIntegration(type_, "/opt/my tools/Trovine"));
    EXPECT_EQ(MimePackagePath(), dir_ / "data/mime/packages/trovine.xml");
    EXPECT_EQ(DesktopEntryPath(), dir_ / "data/applications/trovine.desktop");

    const std::string mime = dir_.Read("data/mime/packages/trovine.xml");
    EXPECT_NE(mime.find("<mime-type type=\"application/x-trovine-database\">"), std::string::npos);
    // The extension was given as .TRV; the pattern is written in lower case.
    EXPECT_NE(mime.find("<glob pattern=\"*.trv\"/>"), std::string::npos);
    EXPECT_NE(mime.find("<comment>Trovine... Database</comment>"), std::string::npos);

    const std::string entry = dir_.Read("data/applications/trovine.desktop");
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n"));
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    // The path holds a blank and is quoted, while %f has to stay outside the quotes to be replaced
    // by the opened file.
    EXPECT_NE(entry.find("\nExec=\"/opt/my tools/Trovine\" %f\n"), std::string::npos);
    EXPECT_NE(entry.find("\nMimeType=application/x-trovine-database;\n"), std::string::npos);
}

TEST_F(DesktopIntegrationTest, AnIconIsInstalledAndNamedByTheEntryAndTheFileType) {
    // 19 is the full length: 8 signature bytes and 11 of text.
    const std::string png("\x89PNG\r\n\x1a\n icon bytes", 19);
    const DesktopFileType withIcon{".TRV", "Trovine... Database", png};
    ASSERT_TRUE(InstallDesktopIntegration(withIcon, "/opt/Trovine"));
    EXPECT_EQ(IconPath(), dir_ / "data/icons/hicolor/64x64/apps/trovine.png");
    // Comparing inside EXPECT_TRUE keeps the raw bytes out of a failure message.
    EXPECT_TRUE(dir_.Read("data/icons/hicolor/64x64/apps/trovine.png") == png);
    EXPECT_NE(dir_.Read("data/applications/trovine.desktop").find("\nIcon=trovine\n"),
              std::string::npos);
    EXPECT_NE(dir_.Read("data/mime/packages/trovine.xml").find("<icon name=\"trovine\"/>"),
              std::string::npos);

    // Without icon bytes nothing names an icon that may not exist.
    ASSERT_TRUE(InstallDesktopIntegration(type_, "/opt/Trovine"));
    EXPECT_EQ(dir_.Read("data/applications/trovine.desktop").find("Icon="), std::string::npos);
    EXPECT_EQ(dir_.Read("data/mime/packages/trovine.xml").find("<icon"), std::string::npos);
}

TEST_F(DesktopIntegrationTest, UnchangedFilesAreNotRewrittenAndAMovedProgramIs) {
    ASSERT_TRUE(InstallDesktopIntegration(type_, "/opt/Trovine"));
    // A newly created file put in place of the old one has another inode number, so equal numbers
    // show that the second install left both files alone.
    const ino_t mime = InodeOf(MimePackagePath());
    const ino_t entry = InodeOf(DesktopEntryPath());
    ASSERT_TRUE(InstallDesktopIntegration(type_, "/opt/Trovine"));
    EXPECT_EQ(InodeOf(MimePackagePath()), mime);
    EXPECT_EQ(InodeOf(DesktopEntryPath()), entry);

    ASSERT_TRUE(InstallDesktopIntegration(type_, "/usr/local/bin/Trovine"));
    // The program path appears only in the desktop entry, so a move leaves the MIME package as it
    // was.
    EXPECT_EQ(InodeOf(MimePackagePath()), mime);
    EXPECT_NE(dir_.Read("data/applications/trovine.desktop").find("Exec=/usr/local/bin/Trovine %f"),
              std::string::npos);
}

TEST_F(DesktopIntegrationTest, MissingCacheToolsAreNoFailure) {
    // No folder of that name is created, so a tool looked up through PATH is not found.
    const ScopedEnvironmentVariable path("PATH", (dir_ / "empty").c_str());
    EXPECT_TRUE(InstallDesktopIntegration(type_, "/opt/Trovine"));
    // globs2 is made by update-mime-database, so its absence shows that the tool did not run.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "data/mime/globs2"));
}

TEST_F(DesktopIntegrationTest, InstalledMimeToolRegistersTheGlob) {
    const std::string tool = "/usr/bin/update-mime-database";
    if (!std::filesystem::exists(tool)) {
        GTEST_SKIP() << "update-mime-database is not installed";
    }
    ASSERT_TRUE(InstallDesktopIntegration(type_, "/opt/Trovine"));
    // A globs2 line starts with a weight and a colon; the search text begins behind them.
    EXPECT_NE(dir_.Read("data/mime/globs2").find("application/x-trovine-database:*.trv"),
              std::string::npos);
}

TEST_F(DesktopIntegrationTest, UnwritableDataHomeFails) {
    // A plain file named data blocks the creation of folders below it. Unlike removed write
    // permission, this also stops root.
    dir_.Write("data", "a file where the folder should be");
    EXPECT_FALSE(InstallDesktopIntegration(type_, "/opt/Trovine"));
}

}  // namespace
}  // namespace trovine
