// The town's character list after a facility visit: it still takes every row after a dead list
// was built in the temple or the wizard's house, and it names whoever its rows choose once a
// revival brought a character back or a failed one lost a character for good.
#include "FacilityTestSupport.h"
#include "town/WizardHouse.h"

namespace {

using namespace towntest;

constexpr int32_t kReviveRow = 2;  // "revive" in the temple's and the wizard's menus

class ListAfterFacilityTest : public FacilityTest {
protected:
    void SetUp() override {
        FacilityTest::SetUp();
        platform::headless::SetLocalTime({.year = 2026, .month = 12, .day = 18, .hour = 2});
    }
    // Out through the keeper's farewell and the facility choice: the town's list is on top.
    void BackToTheList(WindowId menu) {
        Until(menu);
        PressKey(platform::Key::Escape);
        ReadPages();
        Until(kWindowFacilities);
        ClickOn(kValueCancel);
        Until(kWindowCharacters);
    }
    // The list row picked with the pointer; the visit goes on to the facility choice.
    void ChooseRow(int32_t row) {
        ClickOn(row);
        Until(kWindowFacilities);
    }
    static std::string Row(uint32_t row) { return Shown(TownMenuList(kWindowCharacters)[row]); }
    static std::string BannerName() { return Shown(TownMenuList(kWindowGoldBanner)[0]); }
    // A clock time whose revival roll passes (or fails) the rate.
    static void TimeForRoll(int32_t rate, bool pass) {
        for (uint32_t minute = 0; minute < 24 * 60; ++minute) {
            platform::headless::SetLocalTime({.year = 2026, .month = 12, .day = 18,
                                              .hour = static_cast<uint16_t>(minute / 60),
                                              .minute = static_cast<uint16_t>(minute % 60)});
            if ((RevivalRoll() <= rate) == pass) return;
        }
        FAIL() << "no time gives such a roll";
    }
};

// Looking at the dead list, with or without anybody on it, leaves the town's list whole: its
// second row (ウ) is still taken.
TEST_F(ListAfterFacilityTest, TheListTakesEveryRowAfterADeadListWasBuilt) {
    struct Case {
        const char* name;
        int32_t facility;
        WindowId menu;
        bool anybodyDead;
    };
    const Case cases[] = {
        {"temple, nobody dead", kFacilityTemple, kWindowTemple, false},
        {"temple, one dead", kFacilityTemple, kWindowTemple, true},
        {"wizard, nobody dead", kFacilityWizard, kWindowWizard, false},
        {"wizard, one dead", kFacilityWizard, kWindowWizard, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Add("ア");
        if (c.anybodyDead) Add("イ", kStatusDead).yearsSinceDeath = 3;
        Add("ウ");
        Visit(0, c.facility, c.menu);
        ClickOn(kReviveRow);
        if (c.anybodyDead) {
            Until(kWindowDeadList);
            ClickOn(kValueBack);
        } else {
            ReadPages();
        }
        BackToTheList(c.menu);
        ASSERT_EQ(Row(1), "ウ");
        ChooseRow(1);
        EXPECT_EQ(SelectedCharacter, c.anybodyDead ? 2u : 1u);
        EXPECT_EQ(BannerName(), "ウ");
    }
}

// A failed revival turns イ to ash and moves everybody after her up a place; the town's list,
// built before, is built again when the visit ends: its second row is ウ, never the dead エ
// who now stands at ウ's old place.
TEST_F(ListAfterFacilityTest, AfterAFailedRevivalTheListNamesWhoItChooses) {
    CharacterRecord& visitor = Add("ア");
    visitor.gold = 60000;
    CharacterRecord& ash = Add("イ", kStatusDead);
    ash.portrait = 2;  // old, 25 years dead: one chance in ten
    ash.age = 70;
    ash.yearsSinceDeath = 25;
    Add("ウ");
    Add("エ", kStatusDead).yearsSinceDeath = 1;
    Visit(0, kFacilityWizard, kWindowWizard);
    TimeForRoll(10, false);
    ClickOn(kReviveRow);
    Until(kWindowDeadList);
    ClickOn(0);
    Until(kWindowRequest);
    ClickOn(kRequestYes);
    ASSERT_EQ(Saved.rosterCount, 3u);  // イ is gone
    ReadPages();
    Until(kWindowDeadList);
    ClickOn(kValueBack);
    BackToTheList(kWindowWizard);
    EXPECT_EQ(Row(0), "ア");
    EXPECT_EQ(Row(1), "ウ");
    ChooseRow(1);
    EXPECT_EQ(SelectedCharacter, 1u);
    EXPECT_EQ(BannerName(), "ウ");
    EXPECT_FALSE(Saved.roster[SelectedCharacter].Dead());
}

// A revival in the temple brings イ back: the town's list grows a row for her, and she can be
// chosen to go on through the town.
TEST_F(ListAfterFacilityTest, AfterATempleRevivalTheListGrowsARow) {
    Add("ア");
    CharacterRecord& dead = Add("イ", kStatusDead);
    dead.stats[kStatKrm] = 15;  // good and pious: back at once, for nothing
    dead.templePrayers = 10;
    Visit(0, kFacilityTemple, kWindowTemple);
    EXPECT_EQ(Windows[kWindowCharacters].height, 2u);
    ClickOn(kReviveRow);
    Until(kWindowDeadList);
    ClickOn(0);
    ASSERT_FALSE(dead.Dead());
    ReadPages();
    BackToTheList(kWindowTemple);
    EXPECT_EQ(Windows[kWindowCharacters].height, 3u);
    EXPECT_EQ(Windows[kWindowCharacters].rows, 3u);
    EXPECT_EQ(Row(1), "イ");
    EXPECT_EQ(Shown(TownMenuList(kWindowCharacters)[2]), "キャンセル　　　　　　");
    ChooseRow(1);
    EXPECT_EQ(SelectedCharacter, 1u);
    EXPECT_EQ(BannerName(), "イ");
}

}  // namespace
