/*
 * Checks how the player's settings travel between the stored key and the global variables. Tests
 * plant values in the stored map, call LoadSettings and look at the globals, or change globals,
 * call SaveSettings and look at the map. Injected faults play a key that cannot be read or
 * written. The dash preference takes a detour: loading raises a request, and the flag follows
 * later.
 */
#include <gtest/gtest.h>

#include "engine/Settings.h"
#include "platform/headless/Headless.h"
#include "support/Harness.h"

namespace {

namespace hl = platform::headless;
using testsupport::HeadlessTest;

class SettingsTest : public HeadlessTest {
protected:
    // A reference to the store itself, so assigning through it changes what the next load reads.
    std::map<std::string, uint32_t>& Stored() { return hl::SettingsKey(kSettingsKey); }
};

TEST_F(SettingsTest, FreshUserGetsDefaultsAndTheFirstSaveWritesAllSeventeen) {
    hl::RemoveSettingsKey(kSettingsKey);
    LoadSettings();
    EXPECT_EQ(BgmFlag, 1u);
    EXPECT_EQ(EfcFlag, 1u);
    EXPECT_EQ(DSound, 1u);
    EXPECT_EQ(HelpFlag, 1u);
    EXPECT_EQ(Vsync, 1u);
    EXPECT_EQ(VolumeBGM, 9u);
    EXPECT_EQ(VolumeSE, 9u);
    // One sum checks ten settings at once; with the seven above they make the seventeen stored
    // values.
    EXPECT_EQ(ClearFlag + FrameSkip + RunType + ShowFPS + StatusStyle + DashFlag + SwordFlag +
                  JoyStick + Surface + Opening,
              0u);
    EXPECT_EQ(DashToggleRequest, 0u);

    SaveSettings();
    ASSERT_TRUE(hl::SettingsKeyExists(kSettingsKey));
    const auto& stored = Stored();
    EXPECT_EQ(stored.size(), 17u);
    EXPECT_EQ(stored.at("VolumeBGM"), 9u);
    EXPECT_EQ(stored.at("Vsync"), 1u);
    EXPECT_EQ(stored.at("Opening"), 0u);
}

TEST_F(SettingsTest, StoredValuesAreReadAndOutOfRangeOnesHeldInRange) {
    struct Case {
        const char* name;
        uint32_t stored;
        uint32_t expected;
    };
    // FrameSkip and RunType use the low byte, 0x102 giving 2, and an unknown choice falls back to
    // 0. Volumes are capped instead: 250 becomes 9.
    const Case cases[] = {
        {"FrameSkip", 0x102, 2},   // the low byte counts
        {"FrameSkip", 7, 0},       // never offered: back to the default
        {"RunType", 0x201, 1},
        {"RunType", 3, 0},
        {"VolumeBGM", 4, 4},
        {"VolumeBGM", 250, 9},
        {"VolumeSE", 0xFFFFFFFF, 9},
        {"ShowFPS", 1, 1},
        {"Opening", 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + std::to_string(c.stored));
        Stored().clear();
        Stored()[c.name] = c.stored;
        LoadSettings();
        uint32_t got = std::string(c.name) == "FrameSkip" ? FrameSkip
                       : std::string(c.name) == "RunType" ? RunType
                       : std::string(c.name) == "VolumeBGM" ? VolumeBGM
                       : std::string(c.name) == "VolumeSE"  ? VolumeSE
                       : std::string(c.name) == "ShowFPS"   ? ShowFPS
                                                            : Opening;
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(SettingsTest, UnreadableKeyLeavesDefaults) {
    // Both differ from their defaults, 9 and 1, so finding the defaults afterwards shows that
    // nothing stored got through.
    Stored()["VolumeSE"] = 3;
    Stored()["BgmFlag"] = 0;
    hl::InjectFault(hl::Fault::SettingsLoad);
    LoadSettings();
    EXPECT_EQ(VolumeSE, 9u);
    EXPECT_EQ(BgmFlag, 1u);
}

TEST_F(SettingsTest, StoredDashIsRequestedAndSavedAsThePlayerLeftIt) {
    Stored()["DashFlag"] = 1;
    LoadSettings();
    // The flag stays 0 and the request carries the preference, so a save must look at both.
    EXPECT_EQ(DashFlag, 0u);
    EXPECT_EQ(DashToggleRequest, 1u);

    // Quitting before any field frame must not lose the preference.
    SaveSettings();
    EXPECT_EQ(Stored().at("DashFlag"), 1u);

    // Once the field carried the toggle out, the flag itself is saved.
    DashFlag = 1;
    DashToggleRequest = 0;
    SaveSettings();
    EXPECT_EQ(Stored().at("DashFlag"), 1u);
}

TEST_F(SettingsTest, AFailedSaveKeepsTheOldValues) {
    Stored()["VolumeSE"] = 3;
    LoadSettings();
    // The store keeps 3 while the running game goes on with 5.
    VolumeSE = 5;
    hl::InjectFault(hl::Fault::SettingsSave);
    SaveSettings();
    EXPECT_EQ(Stored().at("VolumeSE"), 3u);
}

}  // namespace
