// The temple (confession, prayer, donation, revival) and the dojo (trainings, their refusals and
// the start of a training, which ends the visit).
#include "FacilityTestSupport.h"
#include "gamedata/Jobs.h"

namespace {

using namespace towntest;

class TempleTest : public FacilityTest {
protected:
    void EnterTemple() { Visit(0, kFacilityTemple, kWindowTemple); }
    // The temple's menu row answered, its pages read and the menu back.
    void Ask(int32_t value) {
        Choose(value);
        ReadPages();
        Until(kWindowTemple);
    }
};

TEST_F(TempleTest, ConfessionNeedsADonationAndPrayersCountOncePerYear) {
    CharacterRecord& visitor = Add("ア");
    visitor.gold = 50;
    visitor.exp = 65530;
    visitor.level = 9;
    visitor.stats[kStatKrm] = -3;
    visitor.templePrayers = 99;
    EnterTemple();
    struct Step {
        int32_t value;
        int32_t krm;
        uint32_t penance;
        uint32_t gold;
    };
    const Step steps[] = {
        {0, -3, 0, 50},        // confessing without a donation changes nothing
        {3, -3, 0x80, 30},     // a donation allows one confession
        {0, -2, 0xFF, 30},     //   which raises KRM by one
        {0, -2, 0xFF, 30},     // a second confession does nothing
        {3, -2, 0xFF, 10},     // nor does a donation after it, this year
        {0, -2, 0xFF, 10},
    };
    for (const Step& s : steps) {
        Ask(s.value);
        EXPECT_EQ(visitor.stats[kStatKrm], s.krm);
        EXPECT_EQ(visitor.TemplePenance(), s.penance);
        EXPECT_EQ(visitor.gold, s.gold);
    }
    // Donations add the LEVEL to EXP, which stops at 65,535; the banner follows the gold.
    EXPECT_EQ(visitor.exp, 65535u);
    EXPECT_EQ(Shown(TownMenuList(kWindowGoldBanner)[2]), "　　　　１０");
    // Below 20 GOLD a donation is refused.
    PlayedEffects();
    Choose(3);
    EXPECT_EQ(TalkText(), "寄付金をお持ちでないご様子。|お気持ちだけ感謝いたします。|");
    EXPECT_TRUE(Played(kSeRefusal));
    ReadPages();
    Until(kWindowTemple);
    EXPECT_EQ(visitor.gold, 10u);

    // Praying twice in one year counts once; piety stops at 100.
    Ask(1);
    EXPECT_EQ(visitor.templePrayers, 100u);
    EXPECT_EQ(visitor.TemplePrayerState(), 0x80u);
    visitor.TemplePrayerState() = 0;  // a year passed
    Ask(1);
    Ask(1);
    EXPECT_EQ(visitor.templePrayers, 100u);
    // A positive KRM is not raised by confession.
    visitor.TemplePenance() = 0x80;
    visitor.stats[kStatKrm] = 0;
    Ask(0);
    EXPECT_EQ(visitor.stats[kStatKrm], 0);
}

TEST_F(TempleTest, RevivalByPietyAlignmentAndPrice) {
    struct Case {
        const char* name;
        int32_t krm;
        uint32_t prayers;
        uint32_t level;
        uint32_t years;
        uint32_t gold;
        bool revived;
        uint32_t goldAfter;
    };
    const Case cases[] = {
        {"pious and good: free at once", 15, 10, 9, 3, 0, true, 0},
        {"good only: priced", 15, 9, 9, 3, 500, true, 500 - 340},
        {"pious only: priced", 14, 10, 9, 3, 500, true, 500 - 344},
        {"neither: refused", 14, 9, 9, 3, 500, false, 500},
        {"good only, not enough gold", 15, 0, 99, 30, 1000, false, 1000},
        {"good only, a price of 0", 100, 0, 0, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        CharacterRecord& visitor = Add("ア");
        visitor.gold = c.gold;
        CharacterRecord& dead = Add("イ", kStatusDead);
        dead.stats[kStatKrm] = c.krm;
        dead.templePrayers = c.prayers;
        dead.level = c.level;
        dead.yearsSinceDeath = c.years;
        dead.hp = 0;
        EnterTemple();
        PlayedEffects();
        Choose(2);
        Until(kWindowDeadList);
        Choose(0);
        if (TownWindowId == kWindowRequest || ReopenWindowPending() || (Windows[kWindowRequest].flags & kWindowOpening)) {
            Until(kWindowRequest);
            Choose(kRequestYes);
        }
        EXPECT_EQ(dead.Dead(), !c.revived);
        EXPECT_EQ(Saved.roster[0].gold, c.goldAfter);
        EXPECT_EQ(Played(64), c.revived);
        if (c.revived) {
            EXPECT_EQ(dead.hp, dead.maxHp);
            EXPECT_EQ(dead.yearsSinceDeath, 0u);
            EXPECT_EQ(Talk()[1], "は復活しました。");
        }
        ReadPages();
    }
}

// The keeper's picture lies between the town's lists and the facility's windows: while the dead
// list, above it, opens over the picture's edge and where it shrinks after a revival, the picture
// shows there, not the main menu below it, although the talk window is far from those bands.
TEST_F(TempleTest, TheKeeperStaysOverTheMenusBelowWhereTheDeadListOpensAndShrinks) {
    constexpr uint8_t kKeeper = 250;
    WriteTownArchive({{"B_SHOP30.DAT", KeeperMember(kKeeper, 10), true}});
    Restart();
    CharacterRecord& visitor = Add("ア");
    visitor.gold = 500;
    for (const char* name : {"イ", "ウ"}) {
        CharacterRecord& dead = Add(name, kStatusDead);
        dead.templePrayers = 10;
        dead.yearsSinceDeath = 1;
    }
    EnterTemple();
    ASSERT_EQ(WorkAt(200, 165), kKeeper) << "the keeper is shown";
    // The dead list's box: 14 cells wide from the screen's left, so its last 32 pixels lie over
    // the picture (x 192..447); the cell row of its bottom edge is the band a revival frees.
    Choose(2);
    Until(kWindowDeadList);
    const WindowRecord& list = Windows[kWindowDeadList];
    const int bandTop = list.y + 16 * static_cast<int>(list.height + 1);
    ASSERT_EQ(list.x + 16 * static_cast<int>(list.width + 2), 224);
    ASSERT_EQ(bandTop, 160);
    ASSERT_NE(WorkAt(200, 165), kKeeper) << "the list covers the keeper's edge";
    // Beside the list the picture stays whole while the list opens over the main menu.
    for (int y = 112; y < 192; y += 5) {
        for (int x = 224; x < 240; x += 3) {
            EXPECT_EQ(WorkAt(x, y), kKeeper) << "beside the list at " << x << "," << y;
        }
    }
    Choose(0);
    Until(kWindowRequest);
    Choose(kRequestYes);
    ASSERT_FALSE(Saved.roster[1].Dead());
    TownFrames(20);
    for (int y = bandTop; y < bandTop + 16; y += 5) {
        for (int x = 192; x < 224; x += 7) {
            EXPECT_EQ(WorkAt(x, y), kKeeper) << x << "," << y;
        }
    }
    ReadPages();
}

TEST_F(TempleTest, TheCostOfRevival) {
    struct Case {
        uint32_t level, years;
        int32_t krm;
        int32_t price;
    };
    // The dead character's own alignment, with one of the two conditions met by piety.
    const Case cases[] = {{0, 0, 0, 10}, {9, 3, 0, 400}, {9, 3, 20, 320}, {9, 3, -10, 480}, {99, 30, 0, 30000}, {5, 10, 15, 561}};
    for (const Case& c : cases) {
        Restart();
        Add("ア").gold = 0;
        CharacterRecord& dead = Add("イ", kStatusDead);
        dead.level = c.level;
        dead.yearsSinceDeath = c.years;
        dead.stats[kStatKrm] = c.krm;
        dead.templePrayers = c.krm >= 15 ? 0 : 10;
        EnterTemple();
        Choose(2);
        Until(kWindowDeadList);
        Choose(0);
        EXPECT_EQ(QuotedPrice, c.price) << c.level << " " << c.years << " " << c.krm;
    }
}

class DojoTest : public FacilityTest {
protected:
    void EnterDojo(int32_t position = 0) {
        Visit(position, kFacilityDojo, kWindowDojo);
        Choose(0);
        Until(kWindowTrainings);
    }
};

TEST_F(DojoTest, TrainingsPromiseTheRaceGainAndRefuseWhatCannotBeLearnt) {
    struct Case {
        const char* name;
        uint32_t race;
        int32_t training;
        int32_t stat;     // the trained stat's value (statMax 10)
        uint32_t flags;
        std::string talk;
        bool offered;     // the price page and the request follow
        bool refusalSound;
    };
    const Case cases[] = {
        {"fighter STR", kRaceFighter, 0, 9, 0, "この修行をすると、|ＳＴＲが|７|上昇するぞ。|", true, false},
        {"wizard INT", kRaceWizard, 1, 0, 0, "この修行をすると、|ＩＮＴが|７|上昇するぞ。|", true, false},
        {"dwarf VIT", kRaceDwarf, 4, 0, 0, "この修行をすると、|ＶＩＴが|５|上昇するぞ。|", true, false},
        {"elf KRM", kRaceElf, 6, 0, 0, "この修行をすると、|ＫＲＭが|３|上昇するぞ。|", true, false},
        {"stat at its maximum", kRaceFighter, 2, 10, 0, "これ以上の修行をするには、|レベルが足りないようだね。|", false, true},
        {"technique to learn", kRaceFighter, 8, 0, 1, "トラップの修行をすると、|罠がかかっているかを見破る|ことができるようになる。|", true, false},
        {"technique known", kRaceFighter, 7, 0, 1, "アイテムの修行をすると、|町の施設以外でアイテムの|鑑定ができるようになる。|", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        CharacterRecord& trainee = Add("ア");
        trainee.raceSex = c.race;
        trainee.statMax = 10;
        trainee.gold = 100;
        trainee.flags = c.flags;
        if (c.training < 7) trainee.stats[c.training] = c.stat;
        EnterDojo();
        PlayedEffects();
        Choose(c.training);
        EXPECT_EQ(TalkText(), c.talk);
        EXPECT_EQ(Played(kSeRefusal), c.refusalSound);
        if (c.offered) {
            ReadPages();
            Until(kWindowRequest);
            EXPECT_EQ(TalkText(), "修行期間は|１|年で|かかる費用は|２０|ＧＯＬＤ|になるが、それでもいいかね？|");
            Choose(kRequestNo);
            ReadPages();
        } else if (c.flags != 0) {
            EXPECT_EQ(MessagePageCount, 2u);
            ReadPages();
            EXPECT_FALSE(ReopenWindowPending());
        }
        Until(kWindowTrainings);
        EXPECT_EQ(trainee.gold, 100u);
        EXPECT_EQ(trainee.training, 0u);
    }
}

TEST_F(DojoTest, AMemberInTrainingLeavesThePartyAndTheVisitEnds) {
    for (const char* kana : {"ア", "イ", "ウ"}) {
        CharacterRecord& record = Add(kana);
        record.gold = 30;
        record.statMax = 10;
    }
    for (uint32_t i : {2u, 1u, 0u}) Join(i);
    Saved.roster[1].stats[kStatKrm] = -15;  // the keeper asks for 26 then: 20 x 130 / 100
    EnterDojo(1);
    Choose(3);
    ReadPages();
    Until(kWindowRequest);
    EXPECT_EQ(QuotedPrice, 26);
    ClickOn(kRequestYes);
    const CharacterRecord& trainee = Saved.roster[1];
    EXPECT_EQ(trainee.training, (3u + 1) | kTrainingYear);
    EXPECT_EQ(trainee.gold, 4u);
    EXPECT_EQ(Saved.partyCount, 2u);
    EXPECT_EQ((std::vector<int32_t>(Saved.partyIndex, Saved.partyIndex + 4)), (std::vector<int32_t>{2, 0, -1, -1}));
    EXPECT_EQ(Talk(), (std::vector<std::string>{"ふむ。", "修行に入るとしようか。"}));
    ReadPages();
    // The keeper turns away, and the windows of the visit close down to the character list.
    Until(kWindowCharacters);
    EXPECT_EQ(CurrentFacility, kNoFacility);
    EXPECT_EQ(TownMenuList(kWindowCharacters)[CharacterListCount + 2].glyph[0], kGlyphInTraining);
}

TEST_F(DojoTest, TooPoorToTrain) {
    CharacterRecord& trainee = Add("ア");
    trainee.gold = 19;
    trainee.statMax = 10;
    EnterDojo();
    Choose(0);
    ReadPages();
    Until(kWindowRequest);
    Choose(kRequestYes);
    EXPECT_EQ(TalkText(), "ふむ、費用がないようだね。|");
    ReadPages();
    Until(kWindowTrainings);
    EXPECT_EQ(Saved.roster[0].training, 0u);
    EXPECT_EQ(Saved.roster[0].gold, 19u);
}

}  // namespace
