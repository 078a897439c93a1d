// The king's audience: levels, maxima and skills, each answer read page by page.
#include "FacilityTestSupport.h"
#include "town/KingsAudience.h"

namespace {

using namespace towntest;

// Drives the king's audience through the windows as a player would and checks both the character
// record and the text of each answer. A test adds a hero, enters with Audience(), then steps with
// NextAnswer(), each call reading one whole answer. The record is already changed when an answer
// appears, so the tests check level and maxima before turning its pages. They share the town's
// global window and message state, so these steps must run in this order.
class AudienceTest : public FacilityTest {
protected:
    // The returned reference is to the live record, so a test can adjust it before Audience() and
    // read the king's changes from it afterwards.
    CharacterRecord& AddHero(uint32_t race, uint32_t level, uint32_t exp, uint32_t age) {
        CharacterRecord& v = Add("ア");
        v.raceSex = race;
        v.portrait = race * 12 + (age >= 40 ? 1 : 0);
        v.level = level;
        v.exp = exp;
        v.age = age;
        v.lifespan = 250;
        v.statMax = 20;
        return v;
    }
    // Into the audience room: the king answers once the talk window has opened.
    void Audience() {
        Until(kWindowMainMenu);
        ClickOn(kCommandTown);
        Until(kWindowCharacters);
        ClickOn(0);
        Until(kWindowFacilities);
        ClickOn(kFacilityCastle);
        for (int i = 0; i < 200 && (SubState & kSubStateMessage) == 0; ++i) Frame();
    }
    // Turns the answer's pages, one press each, and waits for the king's next answer.
    void NextAnswer() {
        // The count is taken before the first press, because the last press can bring up a new
        // answer with its own number of pages.
        const uint32_t pages = MessagePageCount;
        for (uint32_t p = 0; p < pages; ++p) {
            for (int i = 0; i < 20 && AnyBusy(); ++i) Frame();
            // Holding and then releasing the key for two frames each makes every page get its own
            // press.
            platform::headless::SetKeyDown(platform::Key::Enter, true);
            TownFrames(2);
            platform::headless::SetKeyDown(platform::Key::Enter, false);
            TownFrames(2);
        }
        // Stops at the first page of a new answer, or once the castle is left, as after the
        // farewell.
        for (int i = 0; i < 40 && CurrentFacility == kFacilityCastle; ++i) {
            if ((SubState & kSubStateMessage) != 0 && CurrentMessagePage == 0) return;
            Frame();
        }
    }
    static bool AnyBusy() {
        for (uint32_t i = 0; i < WindowStackDepth; ++i) {
            if (Windows[WindowStack[i]].flags & kWindowBusy) return true;
        }
        return false;
    }
    static std::string PageText(uint32_t page) {
        std::string all;
        // The first item starting with the end glyph closes the page, so an unused page gives an
        // empty string.
        for (uint32_t i = 0; i < kTalkItems && MessagePages[page][i].glyph[0] != kGlyphEnd; ++i) {
            all += Shown(MessagePages[page][i]) + "|";
        }
        return all;
    }
};

// The fighter's need is 200 x (level + 1), so level 9 needs 2000; the dwarf's figure is twice that
// rate and the elf's three times.
TEST_F(AudienceTest, TheExperienceANextLevelNeedsByRace) {
    EXPECT_EQ(ExperienceForNextLevel(9, kRaceFighter), 2000u);
    EXPECT_EQ(ExperienceForNextLevel(9, kRaceWizard), 2000u);
    EXPECT_EQ(ExperienceForNextLevel(0, kRaceDwarf), 400u);
    EXPECT_EQ(ExperienceForNextLevel(9, kRaceElf), 6000u);
}

TEST_F(AudienceTest, EnoughExperienceForThreeLevelsGivesThreeInOneAudience) {
    // Levels 1, 2 and 3 cost 400, 600 and 800, which leaves 100; level 4 needs 1000, hence the 900
    // still missing.
    CharacterRecord& v = AddHero(kRaceFighter, 1, 400 + 600 + 800 + 100, 20);
    v.maxHp = 100;
    v.maxMp = 50;
    Audience();
    EXPECT_EQ(TalkText(), "誉れ高き勇者よ！|充分な経験を|積んだようじゃな。|");
    EXPECT_EQ(v.level, 2u);
    EXPECT_EQ(v.maxHp, 300u);
    EXPECT_EQ(v.hp, 300u);
    EXPECT_EQ(v.maxMp, 75u);
    EXPECT_EQ(v.statMax, 25u);
    EXPECT_EQ(PageText(1), "ＨＰの上限が|　　３００|能力値の上限（ＭＡＸ）が|２５|になったぞ。|");
    // A young character learns no skill: page 2 is empty.
    EXPECT_EQ(PageText(2), "");
    NextAnswer();
    EXPECT_EQ(v.level, 3u);
    NextAnswer();
    EXPECT_EQ(v.level, 4u);
    EXPECT_EQ(v.exp, 100u);
    NextAnswer();
    EXPECT_EQ(TalkText(), "誉れ高き勇者よ！|次のレベルのためには、あと|　　９００|ＥＸＰ必要じゃ。|");
    NextAnswer();
    EXPECT_EQ(Talk()[0], "充分な経験を");  // the farewell
    EXPECT_EQ(CurrentFacility, kFacilityEnded);
}

TEST_F(AudienceTest, MaximaStopAtTheirLimits) {
    CharacterRecord& v = AddHero(kRaceDwarf, 5, 2400, 20);
    v.maxHp = 65400;
    v.maxMp = 240;
    v.statMax = 50;
    Audience();
    EXPECT_EQ(v.maxHp, 65535u);
    EXPECT_EQ(v.maxMp, 250u);
    EXPECT_EQ(v.statMax, 50u);
    // The stat maximum was already 50 and did not rise, so its lines are left out of the page.
    EXPECT_EQ(PageText(1), "ＨＰの上限が|６５５３５|になったぞ。|");
}

TEST_F(AudienceTest, AdultsLearnTheirRacesSkillAndTheOldOnlyTheOldAgeOne) {
    CharacterRecord& adult = AddHero(kRaceFighter, 1, 400, 45);
    Audience();
    EXPECT_EQ(adult.flags & (kSkillGuard | kSkillSonic), kSkillGuard);
    EXPECT_EQ(PageText(2), "さらに、新たなスキル|?ガード|が使えるようになったぞ！|");
    // The skill's picture shows as "?" in the text, so its glyph is checked separately.
    EXPECT_EQ(MessagePages[2][1].glyph[0], kGlyphPicture + 5);
    EXPECT_EQ(PageText(3), "このスキルの効果は、|　一定確率で物理攻撃を無効|というものじゃ。|");
    EXPECT_EQ(PageText(4), "");

    Restart();
    CharacterRecord& old = AddHero(kRaceFighter, 1, 400, 65);
    // AddHero sets only the first two portraits of a race, so the old one is set by hand.
    old.portrait = 2;
    Audience();
    EXPECT_EQ(old.flags & (kSkillGuard | kSkillSonic), kSkillSonic);
    EXPECT_EQ(MessagePages[2][1].glyph[0], kGlyphPicture + 6);
}

TEST_F(AudienceTest, AtTheLimitTheKingSpeaksOnceAndTheGreatestLeaveInSilence) {
    CharacterRecord& v = AddHero(kRaceElf, 100, 65535, 120);
    Audience();
    EXPECT_EQ(TalkText(), "誉れ高き勇者よ。|すでにそなたの力は|限界を超えようとしておる。|");
    EXPECT_EQ(PageText(1), "これからは若い者たちを|鍛えてやるのじゃ。|");
    EXPECT_EQ(v.level, 100u);
    ReadPages();
    for (int i = 0; i < 10; ++i) Frame();
    // No farewell at level 99 and above: the room is left at once.
    EXPECT_EQ(AudienceLevel, 100u);
    EXPECT_NE(CurrentFacility, kFacilityCastle);
    EXPECT_EQ(SubState & kSubStateMessage, 0);
}

}  // namespace
