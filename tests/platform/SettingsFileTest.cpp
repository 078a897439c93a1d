// The SDL backend's settings file: sections of Name=decimal lines, replaced atomically, and
// read leniently (a damaged line costs that line only).
#include <cstdlib>

#include "platform/common/SettingsFile.h"
#include "support/Harness.h"

namespace {

using namespace platform;
namespace hl = platform::headless;
using common::SettingsKeys;
using common::SettingsValues;

// Saves and loads settings through the common file functions on a path under the program folder,
// and tests the text parser and formatter by themselves. Saving one key keeps the file's other
// keys, so a save depends on reading back what is already there. The failure tests compare the
// whole file text before and after, since a refused save must not alter a byte.
class SettingsFileTest : public testsupport::HeadlessTest {
protected:
    // Nothing in these tests makes the config/velmorand folders, so the first save is made without
    // their help.
    std::string File() const { return ProgramFile("config/velmorand/settings.txt"); }
};

TEST_F(SettingsFileTest, SavedKeysLoadBackAndASaveReplacesItsKeyWhole) {
    const std::string key = "Software\\Velmorand\\Settings";
    // Covers both ends of the value range: 4294967295 is the largest 32-bit number, and 0 must
    // come back as a stored value, not as a missing one.
    ASSERT_TRUE(common::SaveSettingsKeyToFile(File(), key, {{"Speed", 2}, {"Music", 4294967295u}, {"Dash", 0}}));
    ASSERT_TRUE(common::SaveSettingsKeyToFile(File(), "Other", {{"X", 7}}));
    SettingsValues values;
    ASSERT_TRUE(common::LoadSettingsKeyFromFile(File(), key, values));
    EXPECT_EQ(values, (SettingsValues{{"Dash", 0}, {"Music", 4294967295u}, {"Speed", 2}}));

    ASSERT_TRUE(common::SaveSettingsKeyToFile(File(), key, {{"Speed", 3}}));
    ASSERT_TRUE(common::LoadSettingsKeyFromFile(File(), key, values));
    EXPECT_EQ(values, (SettingsValues{{"Speed", 3}}));  // Music and Dash went with the old key
    ASSERT_TRUE(common::LoadSettingsKeyFromFile(File(), "Other", values));
    EXPECT_EQ(values, (SettingsValues{{"X", 7}}));      // other keys are kept
    EXPECT_FALSE(common::LoadSettingsKeyFromFile(File(), "Missing", values));
    EXPECT_FALSE(common::LoadSettingsKeyFromFile(ProgramFile("none.txt"), key, values));
}

TEST_F(SettingsFileTest, MalformedLinesAreSkipped) {
    // Spaces around names and values are trimmed, and both kinds of line break are accepted.
    // 4294967296 is one more than 32 bits hold, so its line is dropped, while leading zeros are
    // harmless and Long becomes 1. "[Unclosed" does not end section A, so the later Good=13 still
    // lands there and replaces 12.
    const char* text =
        "Orphan=1\n"          // before any section
        "[A]\r\n"
        "Good=12\r\n"
        "  Spaced  =  34  \n"
        "Negative=-1\n"
        "Huge=4294967296\n"
        "Long=000000000001\n"
        "Hex=0x10\n"
        "Empty=\n"
        "=5\n"
        "NoEquals\n"
        "[Unclosed\n"
        "Frac=1.5\n"
        "Good=13\n"           // a later line wins
        "[B]\n"
        "\x01\xff=9\n"
        "Last=8";             // no final line break
    SettingsKeys keys = common::ParseSettingsText(text);
    EXPECT_EQ(keys, (SettingsKeys{{"A", {{"Good", 13}, {"Long", 1}, {"Spaced", 34}}},
                                  {"B", {{"\x01\xff", 9}, {"Last", 8}}}}));
}

TEST_F(SettingsFileTest, FormattedTextParsesBackToTheSameKeys) {
    // A key without values must survive too, so its section header has to be written even with no
    // lines under it.
    SettingsKeys keys{{"Software\\Velmorand", {{"A", 1}, {"B", 0}}}, {"Empty", {}}};
    EXPECT_EQ(common::ParseSettingsText(common::FormatSettingsText(keys)), keys);
}

TEST_F(SettingsFileTest, AFailedSaveLeavesTheOldFileWhole) {
    ASSERT_TRUE(common::SaveSettingsKeyToFile(File(), "K", {{"A", 1}}));
    const std::string before = Program().Read("config/velmorand/settings.txt");
    // Each fault hits one save and is used up by it; the next round starts from the same unchanged
    // file.
    for (hl::Fault fault : {hl::Fault::Write, hl::Fault::Rename, hl::Fault::Open}) {
        hl::InjectFault(fault);
        EXPECT_FALSE(common::SaveSettingsKeyToFile(File(), "K", {{"A", 2}}));
        EXPECT_EQ(Program().Read("config/velmorand/settings.txt"), before);
        // settings.txt alone in its folder means that the failed save cleared away its temporary
        // file.
        EXPECT_EQ(Program().List("config/velmorand"), (std::vector<std::string>{"settings.txt"}));
    }
    // Names the file cannot hold fail without writing.
    EXPECT_FALSE(common::SaveSettingsKeyToFile(File(), "K", {{"A=B", 2}}));
    // Such names would not read back as written: a line break splits the entry over two lines, an
    // equals sign moves the point where name and value part, and a bracket in the key upsets the
    // section header.
    EXPECT_FALSE(common::SaveSettingsKeyToFile(File(), "K", {{"A\nB", 2}}));
    EXPECT_FALSE(common::SaveSettingsKeyToFile(File(), "K]", {{"A", 2}}));
    EXPECT_EQ(Program().Read("config/velmorand/settings.txt"), before);
}

TEST_F(SettingsFileTest, TheFileLivesUnderTheUsersConfigFolder) {
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    setenv("HOME", "/home/p", 1);
    // XDG_CONFIG_HOME wins while both variables are set; without it the path falls back to .config
    // under HOME.
    EXPECT_EQ(common::SettingsFilePath(), "/cfg/velmorand/settings.txt");
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(common::SettingsFilePath(), "/home/p/.config/velmorand/settings.txt");
}

}  // namespace
