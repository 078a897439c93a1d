// Changing jobs and passing time, through the windows as the player goes.
#include "CharacterTestSupport.h"
#include "gamedata/Jobs.h"
#include "gamedata/PassYears.h"
#include "gamedata/SavedState.h"
#include "town/JobWindows.h"

namespace {

using namespace towntest;

class JobWindowsTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        StartEffects();
    }
    // Command 8, the first character of the list: the details window, then the job list.
    void OpenJobsFor(uint32_t rosterIndex) {
        Step(kCommandChangeJob, kWindowCharacters);
        Click(static_cast<int32_t>(rosterIndex));
        FramesUntil(kWindowJobs);
    }
    static const MenuItem& Job(uint32_t j) { return TownMenuList(kWindowJobs)[j]; }
    static const MenuItem& Detail(uint32_t i) { return TownMenuList(kWindowJobDetails)[i]; }
};

TEST_F(JobWindowsTest, TheListIsColouredByWhatTheCharacterMayTakeAndStartsOnItsJob) {
    Add("ア");  // a young male FIGHTER, every stat 0, a farmer
    OpenJobsFor(0);
    EXPECT_EQ(Windows[kWindowJobDetails].kind, WindowKind::Display);
    EXPECT_EQ(Job(kJobFarmer).attr, kAttrHeading);
    EXPECT_EQ(Job(13).attr, kAttrNormal);  // 狩人: FIGHTER, STR from -3
    EXPECT_EQ(Job(2).attr, kAttrGreyed);   // 傭兵 wants PRT 1
    EXPECT_EQ(Job(1).attr, kAttrGreyed);   // 錬金術師: WIZARD only
    EXPECT_EQ(Job(18).attr, kAttrGreyed);  // 看護婦: women only
    // The pointer rests on the farmer: the details show its pay and yearly changes.
    Frames(2);
    EXPECT_EQ(Shown(Detail(1)), "１０");
    EXPECT_EQ(Shown(Detail(3)), "　０");
}

TEST_F(JobWindowsTest, TheDetailsFollowThePointerWithThePayOfTheKeepersModifier) {
    Add("ア").stats[kStatKrm] = 15;
    OpenJobsFor(0);
    const WindowRecord& w = Windows[kWindowJobs];
    MouseMode = 1;
    platform::headless::SetPointer(w.x + static_cast<int>(Job(13).x) + 8, w.y + static_cast<int>(Job(13).y) + 8);
    Frames(2);
    EXPECT_EQ(Shown(Detail(1)), "　８");  // 10 GOLD less 15 %
    EXPECT_EQ(Shown(Detail(3)), "　２");  // STR + 2
    EXPECT_EQ(Shown(Detail(5)), "－１");  // INT - 1
    platform::headless::SetPointer(w.x + static_cast<int>(Job(0).x) + 8, w.y + static_cast<int>(Job(0).y) + 8);
    Frames(2);
    EXPECT_EQ(Shown(Detail(1)), "　０");
}

TEST_F(JobWindowsTest, AJobItMayTakeIsTakenAndTheColoursMove) {
    Add("ア");
    OpenJobsFor(0);
    PlayedEffects();
    Click(13);
    EXPECT_EQ(Saved.roster[0].job, 13u);
    EXPECT_EQ(TownWindowId, kWindowTalk);
    EXPECT_EQ(Shown(TalkItems[0]), "狩人");
    EXPECT_EQ(Shown(TalkItems[1]), "に転職しました。");
    EXPECT_EQ(PlayedEffects(), std::vector<int>({kSeChoose, kSeYes}));
    EXPECT_EQ(Job(13).attr, kAttrHeading);
    EXPECT_EQ(Job(kJobFarmer).attr, kAttrNormal);
    // One press puts the message away; the list is on top again.
    FramesUntil(kWindowTalk);
    PressKey(platform::Key::Enter);
    FramesUntil(kWindowJobs);
    // Cancel closes the list, and the details window with it.
    PressKey(platform::Key::Escape);
    FramesUntil(kWindowCharacters);
    EXPECT_EQ(WindowStackDepth, 2u);
}

TEST_F(JobWindowsTest, AJobItMayNotTakeTellsItsConditionsAndChangesNothing) {
    CharacterRecord& a = Add("ア");
    OpenJobsFor(0);
    PlayedEffects();
    Click(2);  // 傭兵: FIGHTER, DWARF or ELF, young or adult, male, STR from -3, PRT from 1
    EXPECT_EQ(a.job, kJobFarmer);
    EXPECT_EQ(PlayedEffects(), std::vector<int>({kSeChoose, kSeRefusal}));
    EXPECT_EQ(Shown(TalkItems[0]), "この職業に就く条件");
    EXPECT_EQ(Shown(TalkItems[1]), "　ＳＴＲ　－　３　");
    EXPECT_EQ(Shown(TalkItems[2]), "　ＩＮＴ　　＊＊　");
    EXPECT_EQ(Shown(TalkItems[3]), "　ＰＲＴ　　　１　");
    EXPECT_EQ(Shown(TalkItems[8]), "　ＡＧＥ　ＹＡ＊　");
    EXPECT_EQ(TalkItems[9].glyph[0], kGlyphEnd);
    // A job the character holds but no longer fits stays its job, greyed.
    a.job = 2;
    FramesUntil(kWindowTalk);
    PressKey(platform::Key::Enter);
    FramesUntil(kWindowJobs);
    PressKey(platform::Key::Escape);
    FramesUntil(kWindowCharacters);
    Click(0);
    FramesUntil(kWindowJobs);
    EXPECT_EQ(Job(2).attr, kAttrGreyed);
    EXPECT_EQ(Job(kJobFarmer).attr, kAttrNormal);
}

TEST_F(JobWindowsTest, TheYearCountStaysWithinOneAndAHundredAndTheYearsPass) {
    Add("ア").lifespan = 500;
    Choose(kCommandPassTime);
    FramesUntil(kWindowPassTime);
    const MenuItem& count = TownMenuList(kWindowPassTime)[2];
    EXPECT_EQ(Shown(count), "　　１");
    PressKey(platform::Key::Left);
    EXPECT_EQ(YearsToPass, 1u);
    for (int i = 0; i < 104; ++i) PressKey(platform::Key::Right);
    EXPECT_EQ(YearsToPass, 100u);
    EXPECT_EQ(Shown(count), "１００");
    for (int i = 0; i < 95; ++i) PressKey(platform::Key::Left);
    EXPECT_EQ(Shown(count), "　　５");
    Click(0);
    EXPECT_EQ(Saved.roster[0].age, 25u);
    FramesUntil(kWindowYearReport);
    EXPECT_EQ(Shown(YearWindowItems[0]), "　　５");
    // The notice stays until a press.
    Frames(10);
    EXPECT_EQ(TownWindowId, kWindowYearReport);
    PressKey(platform::Key::Enter);
    FramesUntil(kWindowMainMenu);
    EXPECT_EQ(WindowStackDepth, 1u);
}

TEST_F(JobWindowsTest, AfterTheYearsNoticeTheReportOfWhatTheYearsDidIsRead) {
    CharacterRecord& a = Add("ア");
    a.lifespan = 500;
    a.job = 2;  // 傭兵 wants PRT 1: the year dismisses her
    Choose(kCommandPassTime);
    FramesUntil(kWindowPassTime);
    Click(0);
    FramesUntil(kWindowYearReport);
    PressKey(platform::Key::Enter);
    FramesUntil(kWindowTalk);
    EXPECT_EQ(a.job, kNoJob);
    EXPECT_EQ(Shown(TalkItems[1]), "は現在の職業を解雇されて");
    EXPECT_NE(SubState & kSubStateMessage, 0);
    PressKey(platform::Key::Enter);
    FramesUntil(kWindowMainMenu);
    EXPECT_EQ(WindowStackDepth, 1u);
    EXPECT_FALSE(ReopenWindowPending());
}

}  // namespace
