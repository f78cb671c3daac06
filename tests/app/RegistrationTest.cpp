/*
 * Registers the database file type and the sound events, then reads the results back from the
 * registry keys and the desktop files. Registration returns its messages as a list, empty on
 * success, and carries on after a failure. The tests therefore count messages and also look at
 * what was still written. Repeated registration matters too, since some values are refreshed while
 * others belong to the user and must survive.
 */
#include "app/Registration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "Utils/FileUtil.h"
#include "platform/DesktopIntegration.h"
#include "platform/Registry.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;
using testing::ScopedEnvironmentVariable;

class RegistrationTest : public ::testing::Test {
protected:
    // Passing nullopt as the value name reads the unnamed value of the key itself, the same one
    // the tests set through SetRegistryValue.
    std::optional<std::string> ClassesValue(const std::string& key) const {
        return ReadRegistryValue(kClassesRoot, key, std::nullopt);
    }
    std::optional<std::string> UserValue(const std::string& key) const {
        return ReadRegistryValue(kCurrentUser, key, std::nullopt);
    }

    IsolatedEnvironment env_;
    // Declared after env_ because its initialiser uses the folder. Members are destroyed in
    // reverse, so this one goes while the folder object still exists.
    ScopedEnvironmentVariable dataHome_{"XDG_DATA_HOME", (env_.dir() / "data").c_str()};
};

TEST_F(RegistrationTest, FileTypeKeysAndDesktopFiles) {
    EXPECT_TRUE(RegisterFileType(kDatabaseFileType, "/opt/trovine/Trovine").empty());
    EXPECT_EQ(ClassesValue(".TRV"), "Trovine.Database");
    EXPECT_EQ(ClassesValue("Trovine.Database"), "Trovine... Database");
    EXPECT_TRUE(RegistryKeyExists(kClassesRoot, "Trovine.Database\\shell\\open"));
    // A program path without blanks is left unquoted, while the "%1" placeholder is quoted so that
    // a database path with blanks arrives as one argument.
    EXPECT_EQ(ClassesValue("Trovine.Database\\shell\\open\\command"),
              "/opt/trovine/Trovine \"%1\"");
    EXPECT_NE(env_.dir().Read("data/mime/packages/trovine.xml").find("*.trv"), std::string::npos);
    EXPECT_NE(
        env_.dir().Read("data/applications/trovine.desktop").find("Exec=/opt/trovine/Trovine %f\n"),
        std::string::npos);
}

TEST_F(RegistrationTest, SecondStartRewritesTheValuesAndLeavesTheShellKeysAlone) {
    ASSERT_TRUE(RegisterFileType(kDatabaseFileType, "/old/Trovine").empty());
    // Two foreign values are planted: the extension now belongs to another type, which
    // registration takes back, and the shell key has a value of its own, which it must not touch.
    ASSERT_EQ(SetRegistryValue(kClassesRoot, ".TRV", std::nullopt, "Other.Type"),
              RegistryStatus::kOk);
    ASSERT_EQ(SetRegistryValue(kClassesRoot, "Trovine.Database\\shell", std::nullopt, "open"),
              RegistryStatus::kOk);

    EXPECT_TRUE(RegisterFileType(kDatabaseFileType, "/new place/Trovine").empty());
    EXPECT_EQ(ClassesValue(".TRV"), "Trovine.Database");
    EXPECT_EQ(ClassesValue("Trovine.Database\\shell"), "open");
    // The blank in the new path makes quotes necessary, both here and in the Exec line of the
    // desktop entry.
    EXPECT_EQ(ClassesValue("Trovine.Database\\shell\\open\\command"),
              "\"/new place/Trovine\" \"%1\"");
    EXPECT_NE(env_.dir()
                  .Read("data/applications/trovine.desktop")
                  .find("Exec=\"/new place/Trovine\" %f\n"),
              std::string::npos);
}

TEST_F(RegistrationTest, FailuresGiveTheirMessagesAndTheRestStillRuns) {
    // A plain file occupies the name of the settings folder, so the registry cannot be stored
    // there and every one of the five registry steps reports.
    env_.dir().Write("config/Trovine", "a file where the folder should be");
    const RegistrationMessages messages = RegisterFileType(kDatabaseFileType, "/opt/Trovine");
    ASSERT_EQ(messages.size(), 5u);
    EXPECT_EQ(messages.front(), "Unable to access registry");
    // The desktop integration does not depend on the key tree.
    EXPECT_TRUE(std::filesystem::exists(DesktopEntryPath()));

    env_.dir().Write("plain", "a file where the folder should be");
    // Hides the fixture's setting for the rest of this test. Nothing can be created below a plain
    // file, so the desktop step now fails as well and adds a sixth message after the five from the
    // registry.
    const ScopedEnvironmentVariable fileAsDataHome("XDG_DATA_HOME", (env_.dir() / "plain").c_str());
    const RegistrationMessages withDesktop = RegisterFileType(kDatabaseFileType, "/opt/Trovine");
    ASSERT_EQ(withDesktop.size(), 6u);
    EXPECT_EQ(withDesktop.back(), "Unable to write to registry");
    // The parentheses select the constructor that makes three equal messages.
    EXPECT_EQ(RegisterSoundEvent(kEndOfListSound),
              (RegistrationMessages(3, "Unable to access registry")));
}

TEST_F(RegistrationTest, SoundEventKeepsTheUsersOwnSound) {
    EXPECT_TRUE(RegisterSoundEvent(kEndOfListSound).empty());
    EXPECT_EQ(UserValue("AppEvents\\EventLabels\\Trovine_EOL"),
              "Trovine: End of index list reached");
    const std::string scheme = "AppEvents\\Schemes\\Apps\\.Default\\Trovine_EOL\\";
    EXPECT_EQ(UserValue(scheme + ".Default"), "Ding.wav");
    EXPECT_EQ(UserValue(scheme + ".current"), "Ding.wav");
    // A bare file name is resolved against the program's own folder, whereas the absolute path set
    // below comes back unchanged.
    EXPECT_EQ(SoundEventFile("Trovine_EOL"),
              SplitDirectoryAndName(ModuleShortPath()).first + "Ding.wav");

    // Stands for the user choosing another sound. Registering again must keep .current, and lookup
    // must prefer it to the default.
    ASSERT_EQ(SetRegistryValue(kCurrentUser, scheme + ".current", std::nullopt,
                               "/usr/share/sounds/bell.oga"),
              RegistryStatus::kOk);
    EXPECT_TRUE(RegisterSoundEvent(kEndOfListSound).empty());
    EXPECT_EQ(UserValue(scheme + ".current"), "/usr/share/sounds/bell.oga");
    EXPECT_EQ(SoundEventFile("Trovine_EOL"), "/usr/share/sounds/bell.oga");

    // An event without a sound gets no scheme key, and its lookup gives "" just as for an event
    // that was never registered.
    EXPECT_TRUE(RegisterSoundEvent({"Quiet", "No sounds", std::nullopt, std::nullopt}).empty());
    EXPECT_FALSE(RegistryKeyExists(kCurrentUser, "AppEvents\\Schemes\\Apps\\.Default\\Quiet"));
    EXPECT_EQ(SoundEventFile("Quiet"), "");
    EXPECT_EQ(SoundEventFile("Unregistered"), "");
}

// A sound that cannot be played is logged once in the run, however often it is asked
// for and whatever fails afterwards.
TEST_F(RegistrationTest, PlayingWithoutASoundDeviceIsSilentAndLoggedOnce) {
    // Points the sound client at a socket that does not exist, so the test makes no noise on a
    // machine that has a sound server.
    const ScopedEnvironmentVariable server("PULSE_SERVER", "unix:/nonexistent/pulse");
    ASSERT_TRUE(
        RegisterSoundEvent({"Lost", "A missing file", std::nullopt, "/nonexistent/Lost.wav"})
            .empty());
    ASSERT_TRUE(RegisterSoundEvent(kEndOfListSound).empty());
    // "Lost" comes first in the round, so its failure is the one that gets logged. The other eight
    // calls must add nothing.
    for (int i = 0; i < 3; ++i) {
        PlaySoundEvent("Lost");
        PlaySoundEvent("Unregistered");
        PlaySoundEvent(kEndOfListSound.name);
    }
    const std::string log = env_.LogText();
    // rfind with position 0 can match only at the start, so this tests for a prefix. The reason
    // after the colon is left open.
    EXPECT_EQ(log.rfind("Error: Cannot play the sound '/nonexistent/Lost.wav': ", 0), 0u) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

}  // namespace
}  // namespace trovine
