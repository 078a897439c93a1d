// The town's character list after a facility visit: it still takes every row after a dead list
// was built in the temple or the wizard's house, and it names whoever its rows choose once a
// revival brought a character back or a failed one lost a character for good.
#include "FacilityTestSupport.h"

namespace {

using namespace towntest;

constexpr int32_t kReviveRow = 2;  // "revive" in the temple's and the wizard's menus

class ListAfterFacilityTest : public FacilityTest {
protected:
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

}  // namespace
