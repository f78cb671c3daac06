/*
 * Checks the registry functions, which keep their keys in an INI file: root and key joined by a
 * backslash name the section, and @ holds the default value. Each test first creates an
 * IsolatedEnvironment, whose folder holds the registry.ini used. Results are checked through the
 * functions and, where a needless write must be noticed, by the bytes of the file.
 */
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace trovine {
namespace {

using testing::IsolatedEnvironment;

constexpr std::string_view kRoot = kCurrentUser;

TEST(Registry, EnsureCreatesMissingKeysAndLeavesExistingOnesAlone) {
    IsolatedEnvironment env;
    EXPECT_FALSE(RegistryKeyExists(kRoot, "Events\\Ding"));
    EXPECT_EQ(EnsureRegistryKey(kRoot, "Events\\Ding", "first"), RegistryStatus::kOk);
    // Names ignore case, so this finds the key made above. It still reports kOk, but the text
    // second is not stored, as the next read shows.
    EXPECT_EQ(EnsureRegistryKey(kRoot, "EVENTS\\ding", "second"), RegistryStatus::kOk);
    EXPECT_EQ(ReadRegistryValue(kRoot, "Events\\Ding", std::nullopt), "first");
    EXPECT_EQ(env.dir().Read("config/Trovine/registry.ini"),
              "[HKEY_CURRENT_USER\\Events\\Ding]\n@=first\n");

    // A key without a default value is created empty.
    EXPECT_EQ(EnsureRegistryKey(kRoot, "Empty", std::nullopt), RegistryStatus::kOk);
    EXPECT_TRUE(RegistryKeyExists(kRoot, "Empty"));
    // A key without a default value reads as nullopt, so this result alone does not tell an empty
    // key from a missing one; RegistryKeyExists does.
    EXPECT_EQ(ReadRegistryValue(kRoot, "Empty", std::nullopt), std::nullopt);
}

TEST(Registry, KeyBelowMakesItsParentsExist) {
    IsolatedEnvironment env;
    // Only the deepest key is set; its parents count as existing because a key lies below them.
    ASSERT_EQ(SetRegistryValue(kClassesRoot, "Type\\shell\\open\\command", std::nullopt, "x"),
              RegistryStatus::kOk);
    const std::string before = env.dir().Read("config/Trovine/registry.ini");
    for (const char* parent : {"Type", "Type\\shell", "type\\SHELL\\open"}) {
        SCOPED_TRACE(parent);
        EXPECT_TRUE(RegistryKeyExists(kClassesRoot, parent));
        EXPECT_EQ(EnsureRegistryKey(kClassesRoot, parent, "new"), RegistryStatus::kOk);
    }
    // Equal bytes show that Ensure added no sections for the parents and did not store new as
    // their default value.
    EXPECT_EQ(env.dir().Read("config/Trovine/registry.ini"), before);
    // A key whose name merely begins like another is a different key, as is another root.
    EXPECT_FALSE(RegistryKeyExists(kClassesRoot, "Typ"));
    // This text is a prefix of Type\shell but stops inside a name; a parent must end where a
    // backslash follows.
    EXPECT_FALSE(RegistryKeyExists(kClassesRoot, "Type\\she"));
    EXPECT_FALSE(RegistryKeyExists(kCurrentUser, "Type"));
}

TEST(Registry, SetOverwritesTheNamedOrDefaultValue) {
    IsolatedEnvironment env;
    EXPECT_EQ(SetRegistryValue(kClassesRoot, ".TRV", std::nullopt, "Old"), RegistryStatus::kOk);
    EXPECT_EQ(SetRegistryValue(kClassesRoot, ".trv", std::nullopt, "New"), RegistryStatus::kOk);
    EXPECT_EQ(SetRegistryValue(kClassesRoot, ".TRV", "Content Type", "text/plain"),
              RegistryStatus::kOk);
    EXPECT_EQ(ReadRegistryValue(kClassesRoot, ".TRV", std::nullopt), "New");
    EXPECT_EQ(ReadRegistryValue(kClassesRoot, ".TRV", "content type"), "text/plain");
    // Texts that read back changed are stored in quotes.
    EXPECT_EQ(SetRegistryValue(kClassesRoot, "cmd", std::nullopt, "\"/a b/T\" \"%1\""),
              RegistryStatus::kOk);
    // The text begins and ends with a quote, so stored bare it would lose that outer pair on
    // reading and come back as /a b/T" "%1.
    EXPECT_EQ(ReadRegistryValue(kClassesRoot, "cmd", std::nullopt), "\"/a b/T\" \"%1\"");
    EXPECT_EQ(ReadRegistryValue(kClassesRoot, "cmd", "missing"), std::nullopt);
}

TEST(Registry, FailuresGiveTheirStatusAndMessage) {
    IsolatedEnvironment env;
    // The key name is valid here and the value is at fault, hence kWriteFailed; a ] in the key
    // name below gives kAccessFailed, since it cannot stand in a section header.
    EXPECT_EQ(SetRegistryValue(kRoot, "k", std::nullopt, "line\nbreak"),
              RegistryStatus::kWriteFailed);
    EXPECT_EQ(EnsureRegistryKey(kRoot, "bad]name", std::nullopt), RegistryStatus::kAccessFailed);

    // The tree's folder cannot be made: a file stands where it should be.
    env.dir().Write("config/Trovine", "not a folder");
    EXPECT_EQ(EnsureRegistryKey(kRoot, "k", "v"), RegistryStatus::kAccessFailed);
    // With the tree out of reach, Set reports kAccessFailed as well, although the value itself
    // could be stored.
    EXPECT_EQ(SetRegistryValue(kRoot, "k", std::nullopt, "v"), RegistryStatus::kAccessFailed);
    // The query has no status to return, so a tree that cannot be reached looks the same as a
    // missing key.
    EXPECT_FALSE(RegistryKeyExists(kRoot, "k"));

    EXPECT_EQ(RegistryMessage(RegistryStatus::kAccessFailed), "Unable to access registry");
    EXPECT_EQ(RegistryMessage(RegistryStatus::kWriteFailed), "Unable to write to registry");
    EXPECT_EQ(RegistryMessage(RegistryStatus::kOk), "");
}

}  // namespace
}  // namespace trovine
