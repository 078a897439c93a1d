// Forming and dissolving the party, the level panel, the status window, deleting characters and
// sharing the gold.
#include "CharacterTestSupport.h"
#include "FacilityTestSupport.h"
#include "gamedata/Gold.h"
#include "gamedata/SavedState.h"

namespace {

using namespace towntest;

class PartyTest : public CharacterTest {
protected:
    std::vector<int32_t> Party() const {
        return std::vector<int32_t>(Saved.partyIndex, Saved.partyIndex + Saved.partyCount);
    }
    // Main menu -> panel -> party list -> the list of those who can join.
    void OpenForming() {
        Choose(kCommandFormParty);
        ASSERT_EQ(TownWindowId, kWindowLevelPanel);
        SettleOn(kWindowCharacters);
    }
    // Chooses list row `row` and waits for the list to take input again.
    void Pick(int32_t row) {
        Choose(row);
        SettleOn(kWindowCharacters);
    }
};

TEST_F(PartyTest, FormingAndDissolvingAParty) {
    for (const char* kana : {"ア", "イ", "ウ", "エ", "オ"}) Add(kana);
    Saved.roster[2].level = 100;
    OpenForming();
    EXPECT_EQ(Windows[kWindowParty].x, 14 * 16);
    EXPECT_EQ(Windows[kWindowCharacters].height, 6u);
    // The panel follows the cursor: LEVEL 100 shows as 99.
    Windows[kWindowCharacters].currentValue = 2;
    town.Update();
    EXPECT_EQ(Shown(TownMenuList(kWindowLevelPanel)[1]), "　９９");
    EXPECT_EQ(Shown(TownMenuList(kWindowLevelPanel)[3]), "　　　１００");

    Pick(1);  // イ
    EXPECT_EQ(Party(), (std::vector<int32_t>{1}));
    EXPECT_EQ(Shown(TownMenuList(kWindowParty)[0]), "イ");
    // One row shorter, in place: イ is gone from the list.
    EXPECT_EQ(Windows[kWindowCharacters].height, 5u);
    EXPECT_EQ(Windows[kWindowCharacters].rows, 5u);
    EXPECT_EQ(std::vector<uint32_t>(CharacterListIndex, CharacterListIndex + CharacterListCount),
              (std::vector<uint32_t>{0, 2, 3, 4}));
    Pick(3);  // オ
    Pick(0);  // ア
    EXPECT_EQ(Party(), (std::vector<int32_t>{1, 4, 0}));
    // The fourth member closes the list and the windows beside it.
    Choose(0);
    EXPECT_EQ(Party(), (std::vector<int32_t>{1, 4, 0, 2}));
    SettleOn(kWindowMainMenu);
    EXPECT_EQ(WindowStackDepth, 1u);

    // A full party is refused.
    Choose(kCommandFormParty);
    EXPECT_EQ(TownWindowId, kWindowTalk);
    EXPECT_EQ(Shown(TalkItems[0]), "すでに４人で編成されています");

    // Dissolving empties it.
    Saved.partyCount = 4;
    ResetTownWindows();
    SubState = 0;
    town.BuildMenus();
    Settle();
    Choose(kCommandDissolveParty);
    SettleOn(kWindowYesNo);
    Choose(kAnswerYes);
    EXPECT_EQ(Saved.partyCount, 0u);
    SettleOn(kWindowMainMenu);
}

// Real town frames and the pointer: the level panel shows whoever stands under the pointer, also
// after the one who stood there has joined and the list has moved up a row beneath it.
class PanelTest : public FacilityTest {
protected:
    void PointAtRow(int32_t row) {
        const WindowRecord& w = Windows[kWindowCharacters];
        MouseMode = 1;
        platform::headless::SetPointer(w.x + 24, w.y + 16 + 16 * row + 8);
        TownFrames(4);
    }
    static std::string Panel() {
        const MenuItem* panel = TownMenuList(kWindowLevelPanel);
        return Shown(panel[1]) + "|" + Shown(panel[3]) + "|" + Shown(panel[5]);
    }
};

TEST_F(PanelTest, AfterAJoinThePanelShowsWhoNowStandsUnderThePointer) {
    const struct {
        const char* kana;
        uint32_t level, hp, mp;
    } roster[] = {{"ア", 5, 150, 20}, {"イ", 7, 270, 40}, {"ウ", 9, 390, 60}};
    for (const auto& r : roster) {
        CharacterRecord& c = Add(r.kana);
        c.level = r.level;
        c.hp = r.hp;
        c.mp = r.mp;
    }
    Until(kWindowMainMenu);
    ClickOn(kCommandFormParty);
    Until(kWindowCharacters);
    PointAtRow(1);
    const std::string second = Panel();  // イ
    PointAtRow(0);
    const std::string first = Panel();  // ア
    ASSERT_NE(first, second);
    ClickOn(0);  // ア joins; イ moves up under the pointer
    Until(kWindowCharacters);
    TownFrames(4);
    ASSERT_EQ(Shown(TownMenuList(kWindowCharacters)[0]), "イ");
    EXPECT_EQ(Panel(), second);
    ClickOn(0);  // and イ: ウ is under the pointer now
    Until(kWindowCharacters);
    TownFrames(4);
    PointAtRow(0);
    const std::string third = Panel();
    EXPECT_NE(third, second);
    EXPECT_EQ(Shown(TownMenuList(kWindowCharacters)[0]), "ウ");
}

TEST_F(PartyTest, AnOpposedAlignmentIsRefusedBeforeTraining) {
    StartEffects();
    Add("ア").stats[kStatKrm] = 20;   // GOOD
    CharacterRecord& evil = Add("イ");
    evil.stats[kStatKrm] = -20;
    evil.training = 0x21;
    Add("ウ").training = 0x13;
    Join(0);
    OpenForming();
    PlayedEffects();
    Choose(0);  // イ: EVIL and in training
    ASSERT_EQ(TownWindowId, kWindowTalk);
    EXPECT_EQ(Shown(TalkItems[0]), "ＧＯＯＤとＥＶＩＬは");
    EXPECT_EQ(Shown(TalkItems[1]), "パーティーを組めません");
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeRefusal});
    EXPECT_EQ(Party(), (std::vector<int32_t>{0}));

    ResetTownWindows();
    SubState = 0;
    OpenCharacterList(kListJoinable, false, false);
    SettleOn(kWindowCharacters);
    platform::headless::Advance(100);
    Choose(1);  // ウ: in training
    ASSERT_EQ(TownWindowId, kWindowTalk);
    EXPECT_EQ(Shown(TalkItems[0]), "ウ");
    EXPECT_EQ(TalkItems[0].attr, kAttrHeading);
    EXPECT_EQ(Shown(TalkItems[1]), "は現在修行中です");
    EXPECT_TRUE(PlayedEffects().empty());
    EXPECT_EQ(Party(), (std::vector<int32_t>{0}));
}

TEST_F(PartyTest, FormingIsRefusedWhenNobodyCanJoin) {
    Choose(kCommandFormParty);
    EXPECT_EQ(Shown(TalkItems[1]), "キャラクターを作成して下さい");
    ResetTownWindows();
    SubState = 0;
    Add("ア", kStatusDead);
    Choose(kCommandFormParty);
    EXPECT_EQ(Shown(TalkItems[0]), "パーティーを組めるキャラクターがいません");
}

class DeleteTest : public PartyTest {
protected:
    // Main menu -> delete -> panel -> the list of everybody; row `row` asked and answered yes.
    void Delete(int32_t row) {
        if (TownWindowId != kWindowCharacters) {
            Choose(kCommandDelete);
            SettleOn(kWindowCharacters);
        }
        Choose(row);
        ASSERT_EQ(TownWindowId, kWindowTalk);
        SettleOn(kWindowYesNo);
        Choose(kAnswerYes);
    }
};

TEST_F(DeleteTest, TheQuestionShowsTheStatsAndThePortrait) {
    CharacterRecord& r = Add("ア");
    r.stats[kStatDex] = -4;
    Choose(kCommandDelete);
    SettleOn(kWindowCharacters);
    Choose(0);
    ASSERT_EQ(TownWindowId, kWindowTalk);
    EXPECT_EQ(Shown(TalkItems[0]), "ア");
    EXPECT_EQ(TalkItems[0].attr, kAttrUnderlined);
    EXPECT_EQ(TalkItems[1].glyph[0], kGlyphPortraitStrip);
    EXPECT_EQ(TalkItems[1].x, 8u * 16);
    EXPECT_EQ(Shown(TalkItems[16]), "ＤＥＸ");
    EXPECT_EQ(Shown(TalkItems[17]), "　－４");
    EXPECT_EQ(Shown(TalkItems[20]), "削除しますか？");
    EXPECT_EQ(TalkItems[21].glyph[0], kGlyphEnd);
    EXPECT_EQ(Windows[kWindowTalk].height, 9u);
    // "いいえ" goes back to the list with everybody still there.
    SettleOn(kWindowYesNo);
    Choose(kAnswerNo);
    SettleOn(kWindowCharacters);
    EXPECT_EQ(Saved.rosterCount, 1u);
}

TEST_F(DeleteTest, DeletingRenumbersThePartyAndShrinksTheList) {
    for (const char* kana : {"ア", "イ", "ウ", "エ", "オ"}) Add(kana);
    Join(4);
    Join(2);
    // A party member in the middle of the roster.
    Delete(2);
    SettleOn(kWindowCharacters);
    EXPECT_EQ(Saved.rosterCount, 4u);
    EXPECT_EQ(Party(), (std::vector<int32_t>{3}));
    EXPECT_EQ(NameOf(Saved.roster[2]), "エ");
    EXPECT_EQ(Saved.roster[2].rosterIndex, 2u);
    EXPECT_EQ(Saved.roster[4].name[0], 0);
    EXPECT_EQ(Windows[kWindowCharacters].height, 5u);
    EXPECT_EQ(Shown(TownMenuList(kWindowCharacters)[2]), "エ");
    // The last one, which is in the party.
    Delete(3);
    SettleOn(kWindowCharacters);
    EXPECT_EQ(Saved.rosterCount, 3u);
    EXPECT_TRUE(Party().empty());
    // The first one: the others move up.
    Delete(0);
    SettleOn(kWindowCharacters);
    EXPECT_EQ(NameOf(Saved.roster[0]), "イ");
    EXPECT_EQ(NameOf(Saved.roster[1]), "エ");
    // Deleting everybody closes the list by itself.
    Delete(0);
    SettleOn(kWindowCharacters);
    Delete(0);
    SettleOn(kWindowMainMenu);
    EXPECT_EQ(Saved.rosterCount, 0u);
    EXPECT_EQ(WindowStackDepth, 1u);
}

TEST_F(PartyTest, TheStatusWindowCyclesThroughTheListed) {
    for (const char* kana : {"ア", "イ", "ウ"}) Add(kana);
    Choose(kCommandViewCharacter);
    SettleOn(kWindowCharacters);
    Step(0, kWindowStatus);
    EXPECT_EQ(Shown(TownMenuList(kWindowStatus)[0]), "ア");
    Choose(1);  // previous from the first: the last
    EXPECT_EQ(ListPosition, 2u);
    EXPECT_EQ(SelectedCharacter, 2u);
    EXPECT_EQ(Shown(TownMenuList(kWindowStatus)[0]), "ウ");
    Choose(2);  // next from the last: the first
    EXPECT_EQ(ListPosition, 0u);
    Choose(2);
    EXPECT_EQ(Shown(TownMenuList(kWindowStatus)[0]), "イ");
    // The detail page, and a press takes it away again.
    Choose(0);
    ASSERT_EQ(TownWindowId, kWindowCharacterInfo);
    SettleOn(kWindowCharacterInfo);
    EXPECT_EQ(Windows[kWindowCharacterInfo].height, 7u);
}

TEST_F(PartyTest, GoldIsGatheredToOneOrSharedEvenly) {
    Add("ア").gold = 100;
    Add("イ").gold = 0;
    Add("ウ").gold = 1;
    Choose(kCommandShareGold);
    SettleOn(kWindowGoldShare);
    Choose(3);  // "分配する"
    EXPECT_EQ(Saved.roster[0].gold, 35u);
    EXPECT_EQ(Saved.roster[1].gold, 33u);
    EXPECT_EQ(Saved.roster[2].gold, 33u);
    EXPECT_EQ(Shown(GoldWindowItems[5]), "　　　３３");
    Choose(1);
    EXPECT_EQ(Saved.roster[1].gold, 101u);
    EXPECT_EQ(Saved.roster[0].gold, 0u);
    EXPECT_EQ(Shown(GoldWindowItems[5]), "　　１０１");
}

}  // namespace
