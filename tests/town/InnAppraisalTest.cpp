// The inn's appraisal of a found item: only an able member with the appraisal technique can
// tell its spell, kind, planets and MP cost, or what a medicine does; the question about the item
// follows as the next page either way.
#include "TownFixture.h"
#include "script/ScenarioLoader.h"
#include "town/InnScreen.h"

namespace {

using namespace towntest;

class InnAppraisalTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        std::memset(&CurrentScenario, 0, sizeof CurrentScenario);
        Saved.partyCount = 2;
        Saved.party[1].flags = kFlagAppraisal;
        CurrentScenario.foundItems[0] = TestItem("銀の剣", kSlotWeapon, kRaceMaskFighter, {3, 0, 1, 0, 0, 0, 12});
        CurrentScenario.foundItems[0].magic = 20;
        CurrentScenario.foundItems[0].spellMpCost = 50;
        CurrentScenario.foundItems[1] = TestItem("薬", kSlotSpecial, 15);
        CurrentScenario.foundItems[1].spellMpCost = 4;
    }
    // The glyphs of talk item `i` from column `column` on say `utf8`.
    static bool TalkAt(uint32_t i, uint32_t column, const char* utf8) {
        return Says(TalkItems[i], utf8) && TalkItems[i].x == (column + 1) * 16;
    }
    static bool QuestionAsked(const char* name) {
        return (SubState & kSubStateMessage) != 0 && Says(MessagePages[0][0], name) &&
               Says(MessagePages[0][1], "をどうしますか？");
    }
};

TEST_F(InnAppraisalTest, AnAppraiserTellsTheSpellKindPlanetsAndCost) {
    AppraiseFoundItem(0);
    EXPECT_TRUE(TalkAt(0, 0, "使える魔法は"));
    EXPECT_TRUE(TalkAt(1, 6, "ＨＥＡＬ　　　　　　　"));
    EXPECT_TRUE(TalkAt(2, 20, "　　剣"));
    EXPECT_TRUE(TalkAt(3, 0, "火"));
    EXPECT_TRUE(TalkAt(4, 1, "３"));
    EXPECT_TRUE(TalkAt(16, 13, "９")) << "a planet value past 9 shows 9";
    EXPECT_TRUE(TalkAt(17, 16, "消費ＭＰ"));
    EXPECT_TRUE(TalkAt(18, 20, "　５０"));
    EXPECT_EQ(TalkItems[19].glyph[0], kGlyphEnd);
    EXPECT_TRUE(QuestionAsked("銀の剣"));

    AppraiseFoundItem(1);
    EXPECT_TRUE(TalkAt(0, 0, "ＨＰを回復する"));
    EXPECT_TRUE(TalkAt(1, 20, "　　薬"));
    EXPECT_EQ(TalkItems[2].glyph[0], kGlyphEnd);
}

TEST_F(InnAppraisalTest, WithoutAnAbleAppraiserNothingIsTold) {
    StartEffects();
    Saved.party[1].status = kStatusStoned;
    PlayedEffects();
    AppraiseFoundItem(0);
    EXPECT_TRUE(TalkAt(0, 0, "鑑定できるメンバーがいません。"));
    EXPECT_EQ(TalkItems[0].attr, kAttrHeading);
    EXPECT_EQ(PlayedEffects(), std::vector<int>{kSeRefusal});
    EXPECT_TRUE(QuestionAsked("銀の剣"));
}

}  // namespace
