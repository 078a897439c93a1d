// The status panel's cells in both layouts for every party size and a guest, the numbers held to
// their cells, and the party-wide recovery that rewrites them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datakit/SheetWriter.h"
#include "engine/DataArchive.h"
#include "field/Actor.h"
#include "field/FieldParty.h"
#include "field/FieldView.h"
#include "field/FieldWindows.h"
#include "field/MessageWindow.h"
#include "field/PartyRecovery.h"
#include "field/SheetFixtures.h"
#include "field/Sheets.h"
#include "field/StatusPanel.h"
#include "gamedata/SavedState.h"
#include "support/GameSupport.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

using fieldtest::SheetTest;

// Padding for cells that show nothing: Number puts it before the digits, and the tests put it
// after a short name.
constexpr uint16_t kBlank = 0;
constexpr uint16_t kDigitZero = 203;  // full-width digits follow one another

// The text is encoded as Shift-JIS first and then turned into glyph codes. The buffer takes 64
// glyphs, which bounds the texts a test can pass.
std::vector<uint16_t> Glyphs(const char* utf8) {
    uint16_t out[64];
    const char* sjis = Sjis(utf8);
    const uint32_t n = SjisToGlyphs(sjis, std::strlen(sjis), out, 64);
    return std::vector<uint16_t>(out, out + n);
}
// A right-aligned number in `width` cells: blanks, then full-width digits.
std::vector<uint16_t> Number(const std::string& digits, size_t width) {
    // The digits must fit in `width`, because the subtraction is unsigned and would wrap to a huge
    // count. "35" in 5 cells gives three blanks, then 206 and 208.
    std::vector<uint16_t> g(width - digits.size(), kBlank);
    for (char c : digits) g.push_back(static_cast<uint16_t>(kDigitZero + (c - '0')));
    return g;
}
// Reads the glyphs stored in the panel's own item, whereas Cells reads what reached the message
// cells. A test that compares both can tell a line that was changed from one that was also drawn.
std::vector<uint16_t> Text(const MenuItem& item) { return std::vector<uint16_t>(item.glyph, item.glyph + item.count); }

// Starts each test with an empty party, idle actors and a fresh message window. A test adds
// members, calls LayOut, and from then on changes Saved and calls the function under test.
class StatusPanelTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // A zero partyCount matters here, since AddMember takes its slot from that count.
        std::memset(&Saved, 0, sizeof Saved);
        ResetMessageWindow();
        for (Actor& a : ActorTable) a = Actor{};
        HpRegenOn = 0;
    }
    // Member i named by a letter, with the given HP and MP (their maxima 10 times that at least).
    static CharacterRecord& AddMember(uint32_t hp, uint32_t mp, uint32_t roster = 99) {
        // The old count is the new member's slot, so members fill slots 0, 1, 2 and 3 in the order
        // of the calls. The returned reference points into Saved.party, so a test sees later
        // changes through it.
        const uint32_t i = Saved.partyCount++;
        CharacterRecord& c = Saved.party[i];
        const std::vector<uint16_t> name = Glyphs(i == 0 ? "アレン" : i == 1 ? "ベル" : i == 2 ? "カイ" : "ダナ");
        // Filling the whole field with the end mark first leaves the name terminated wherever the
        // copied glyphs stop.
        std::fill(std::begin(c.name), std::end(c.name), kGlyphEnd);
        std::copy(name.begin(), name.end(), c.name);
        c.hp = hp;
        // The maximum is the given value or 350, whichever is larger: HP 100 gets 350, HP 123456
        // gets 123456. MP works the same way with 40. Tests that need another maximum set it
        // afterwards.
        c.maxHp = std::max<uint32_t>(hp, 350);
        c.mp = mp;
        c.maxMp = std::max<uint32_t>(mp, 40);
        // 99 stands for "the same as the slot"; any other value is taken as it is, which is how a
        // test adds the guest.
        c.rosterIndex = roster == 99 ? i : roster;
        c.magicSlot = -1;
        return c;
    }
    // Sets up the window for the chosen layout before the panel is laid out in it. FieldFlags is
    // replaced as a whole, so a test that needs other bits, such as the speed, must set them after
    // this call.
    static void LayOut(bool twoColumns) {
        FieldFlags = twoColumns ? kFieldFlagTwoColumnPanel : 0;
        SetupFieldMessageWindow(twoColumns);
        LayOutStatusPanel();
    }
    // The glyphs the message cells hold along a line of the panel's window.
    static std::vector<uint16_t> Cells(const MenuItem& item) {
        std::vector<uint16_t> g;
        // The cells lie row after row, so a position is y times the window's width plus x. With
        // width 13, an item at x 9, y 3 starts at cell 48.
        for (uint32_t k = 0; k < item.count; ++k) g.push_back(MessageCells[item.y * MessageWindow.width + item.x + k].glyph);
        return g;
    }
    // These three look the item up through the panel's own index functions, so the tests do not
    // depend on how a member's items are ordered.
    static const MenuItem& Hp(int i) { return StatusPanelItems[StatusHpItem(i)]; }
    static const MenuItem& Mp(int i) { return StatusPanelItems[StatusMpItem(i)]; }
    static const MenuItem& Name(int i) { return StatusPanelItems[StatusNameItem(i)]; }
};

// The expected position of one item, in the item's own coordinates.
struct Place {
    uint32_t x, y;
};

// Runs eight cases, two layouts by four party sizes, and in each one checks all four member slots,
// including those nobody fills.
TEST_F(StatusPanelTest, EveryPartySizeAndTheGuestAreLaidOutInBothLayouts) {
    // Positions handed to the item (column + 1, row + 1 inside the window's frame).
    const Place oneColumn[4][3] = {{{1, 2}, {1, 3}, {9, 3}}, {{1, 4}, {1, 5}, {9, 5}},
                                   {{1, 6}, {1, 7}, {9, 7}}, {{1, 8}, {1, 9}, {9, 9}}};
    // The inner order is name, HP, MP. Members 0 and 1 stand as in one column; members 2 and 3
    // start again at row 2, twelve columns to the right, so 1 becomes 13 and 9 becomes 21.
    const Place twoColumns[4][3] = {{{1, 2}, {1, 3}, {9, 3}}, {{1, 4}, {1, 5}, {9, 5}},
                                    {{13, 2}, {13, 3}, {21, 3}}, {{13, 4}, {13, 5}, {21, 5}}};
    for (bool two : {false, true}) {
        for (uint32_t size = 1; size <= kPartySize; ++size) {
            SCOPED_TRACE((two ? "two columns, " : "one column, ") + std::to_string(size) + " members");
            // AddMember appends, so without this the members of the previous case would still be
            // counted.
            std::memset(&Saved, 0, sizeof Saved);
            for (uint32_t i = 0; i < size; ++i) {
                // The last member of a full party is the scenario's guest.
                const bool guest = size == kPartySize && i + 1 == size;
                // Each member gets different numbers, 100 to 103 and 10 to 13, so a value drawn in
                // another member's line would be noticed.
                CharacterRecord& c = AddMember(100 + i, 10 + i, guest ? kGuestRosterIndex : 99);
                if (guest) c.portrait = kGuestPortrait;
            }
            LayOut(two);
            EXPECT_EQ(MessageWindow.items, StatusPanelItems);
            EXPECT_EQ(MessageWindow.type, 0u) << "the panel's window is never drawn itself";
            EXPECT_EQ(MessageWindow.width, two ? 25u : 13u);
            EXPECT_EQ(MessageWindow.column, two ? 7u : 0u);
            EXPECT_EQ(Text(StatusPanelItems[0]), Glyphs("ＨＩＴ．Ｐ　ＭＡＧ．Ｐ"));
            EXPECT_EQ(StatusPanelItems[0].attr, 245u);
            // The heading and four members of three items take up items 0 to 12. In one column the
            // list therefore ends at 13; in two columns 13 is the second heading and the end moves
            // to 14.
            EXPECT_EQ(StatusPanelItems[13].glyph[0] == kGlyphEnd, !two);
            if (two) {
                EXPECT_EQ(Text(StatusPanelItems[13]), Glyphs("ＨＩＴ．Ｐ　ＭＡＧ．Ｐ"));
                EXPECT_EQ(StatusPanelItems[13].x, 13u);
                EXPECT_EQ(StatusPanelItems[14].glyph[0], kGlyphEnd);
            }
            // Positions are checked before the test for a missing member, because the items of
            // empty slots are placed as well.
            for (int i = 0; i < static_cast<int>(kPartySize); ++i) {
                const Place* at = two ? twoColumns[i] : oneColumn[i];
                const MenuItem* cells[3] = {&Name(i), &Hp(i), &Mp(i)};
                for (int k = 0; k < 3; ++k) {
                    EXPECT_EQ(cells[k]->x, at[k].x) << "member " << i << " cell " << k;
                    EXPECT_EQ(cells[k]->y, at[k].y) << "member " << i << " cell " << k;
                }
                if (static_cast<uint32_t>(i) >= size) {
                    // Cells of members who are not there stay blank.
                    EXPECT_EQ(Text(Name(i)), std::vector<uint16_t>(11, kBlank));
                    EXPECT_EQ(Text(Hp(i)), std::vector<uint16_t>(5, kBlank));
                    continue;
                }
                std::vector<uint16_t> name = Glyphs(i == 0 ? "アレン" : i == 1 ? "ベル" : i == 2 ? "カイ" : "ダナ");
                // A name line is 11 cells wide and the name stands at its left, so the rest is
                // expected to be blank.
                name.resize(11, kBlank);
                EXPECT_EQ(Text(Name(i)), name);
                EXPECT_EQ(Text(Hp(i)), Number(std::to_string(100 + i), 5));
                EXPECT_EQ(Text(Mp(i)), Number(std::to_string(10 + i), 3));
                // The redraw wrote the lines into the message cells where the window has them.
                EXPECT_EQ(Cells(Name(i)), name);
                EXPECT_EQ(Cells(Hp(i)), Text(Hp(i)));
                // 241 is the colour of a living member's HP; a dead one is drawn in 247. The first
                // cell stands for the line.
                EXPECT_EQ(MessageCells[Hp(i).y * MessageWindow.width + Hp(i).x].colour, 241);
                EXPECT_EQ(Cells(Mp(i)), Text(Mp(i)));
            }
        }
    }
}

// Both numbers are too long for their cells: 123456 has six digits for five cells, 1234 has four
// for three. The second member shows that short numbers and a plain zero stay untouched.
TEST_F(StatusPanelTest, NumbersTooLongForTheirCellsShowTheLargestThatFits) {
    AddMember(123456, 1234);
    AddMember(7, 0);
    // The maxima are raised above the current values, so the limit seen below comes from the width
    // of the cells and not from the member's maximum.
    Saved.party[0].maxHp = 200000;
    Saved.party[0].maxMp = 2000;
    LayOut(false);
    EXPECT_EQ(Text(Hp(0)), Number("99999", 5));
    EXPECT_EQ(Text(Mp(0)), Number("999", 3));
    EXPECT_EQ(Cells(Mp(0)), Number("999", 3)) << "the MP cell does not run into its neighbour";
    EXPECT_EQ(Text(Hp(1)), Number("7", 5));
    EXPECT_EQ(Text(Mp(1)), Number("0", 3));
    // An HP beyond what a signed number holds is no negative number either.
    Saved.party[1].hp = 0x80000005u;
    // 0x80000005 is 2147483653, but read as a signed number it would be -2147483643. Compared as
    // unsigned it is over 99999 and gets the same limit.
    DrawMemberHp(1);
    EXPECT_EQ(Text(Hp(1)), Number("99999", 5));
}

TEST_F(StatusPanelTest, TheDeadShowDeadAndScreensKeepTheirCells) {
    AddMember(50, 5);
    AddMember(60, 6);
    LayOut(false);
    // The member dies after the layout, so the redraw has to replace a number that is already on
    // the panel.
    Saved.party[1].status = kStatusDead;
    Saved.party[1].hp = 0;
    DrawMemberHp(1);
    // Four letters and a full-width space make five cells, the whole width of the HP line, so no
    // digit of the old number is left.
    EXPECT_EQ(Text(Hp(1)), Glyphs("ＤＥＡＤ　"));
    EXPECT_EQ(Hp(1).attr, 247u);
    // Drawing the HP of a dead member also clears the MP line, in the item and in the cells.
    EXPECT_EQ(Text(Mp(1)), std::vector<uint16_t>(3, kBlank));
    EXPECT_EQ(Cells(Hp(1)), Glyphs("ＤＥＡＤ　"));
    EXPECT_EQ(MessageCells[Hp(1).y * MessageWindow.width + Hp(1).x].colour, 247);
    EXPECT_EQ(Cells(Mp(1)), std::vector<uint16_t>(3, kBlank));

    // A field screen owns the cells: the line changes, the cells do not.
    static MenuItem screen[1];
    // The window keeps the pointer to its items, as the layout test shows by comparing it, so this
    // array is static and outlives the set-up call.
    SetEndItem(screen[0]);
    // The width is 13 as in the one-column panel, so Cells finds the same positions before and
    // after.
    SetupMessageWindow(screen, 1, 0, 0, 13, 11, 0, 0);
    // Taken after the screen's set-up, so that only changes made by the two redraws below would
    // count.
    const std::vector<uint16_t> before = Cells(Hp(0));
    Saved.party[0].hp = 42;
    DrawMemberHp(0);
    RedrawStatusPanel();
    EXPECT_EQ(Text(Hp(0)), Number("42", 5));
    EXPECT_EQ(Cells(Hp(0)), before);
}

// A tick gives a hundredth of the member's maximum, at least 1 and never past the maximum. The
// result is true once nobody gained anything.
TEST_F(StatusPanelTest, RegenerationTicksByTheMaximumAndCountsTheUnableAsDone) {
    ASSERT_TRUE(testsupport::StartTestEffects(Program()));
    struct Member {
        uint32_t hp, maxHp, status, expected;
    };
    const Member members[] = {
        {10, 50, 0, 11},                 // 50 / 100 is 0: raised to 1
        {100, 350, 0, 103},              // 3 a tick
        {10, 350, kStatusPoisoned, 10},  // poison stops it
        {349, 350, 0, 350},              // held at the maximum
    };
    for (const Member& m : members) {
        CharacterRecord& c = AddMember(m.hp, 0);
        // Replaces the maximum of at least 350 that AddMember chose, since the size of a tick
        // depends on it.
        c.maxHp = m.maxHp;
        c.status = m.status;
    }
    LayOut(false);
    // Reading the list of played effects also empties it. This call drops anything played earlier,
    // so the next reading holds only what the tick caused.
    testsupport::PlayedEffects();
    // False, because three of the four members gained.
    EXPECT_FALSE(RegenerateHp(1));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Saved.party[i].hp, members[i].expected) << "member " << i;
    // A regain, and the fanfare of the member who is full (a second regain in the same instant
    // is throttled away by the effects' own rules).
    const std::vector<int> played = testsupport::PlayedEffects();
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), 2);
    EXPECT_EQ(played.back(), 3);
    EXPECT_EQ(Text(Hp(1)), Number("103", 5));
    // A step of 10 is ten ticks at once.
    RegenerateHp(10);
    // From 103, ten ticks of 3 make 133.
    EXPECT_EQ(Saved.party[1].hp, 133u);
    testsupport::PlayedEffects();
    // Only the poisoned member and the full ones are left: nobody gains.
    Saved.party[0].hp = Saved.party[0].maxHp;
    Saved.party[1].hp = Saved.party[1].maxHp;
    EXPECT_TRUE(RegenerateHp(1));
    EXPECT_TRUE(testsupport::PlayedEffects().empty());

    // The skill heals by the step, only those who have it, silently.
    Saved.party[0].hp = 40;
    Saved.party[0].flags = kSkillAutoHeal;
    // This member is well below his maximum of 350 and lacks only the skill, so his unchanged HP
    // shows that the skill is what counts.
    Saved.party[1].hp = 40;
    RegenerateHpBySkill(1);
    EXPECT_EQ(Saved.party[0].hp, 41u);
    EXPECT_EQ(Saved.party[1].hp, 40u);
    EXPECT_TRUE(testsupport::PlayedEffects().empty());
}

// Each member covers another case: one with two ailments at once, one dead, and a petrified guest.
// The second half runs the regeneration that the restoration switches on.
TEST_F(StatusPanelTest, RestorationBringsEveryoneBackAndTheRegenerationFillsThemUp) {
    ASSERT_TRUE(testsupport::StartTestEffects(Program()));
    CharacterRecord& fighter = AddMember(20, 0);
    fighter.status = kStatusPoisoned | kStatusCursed;
    CharacterRecord& fallen = AddMember(0, 0);
    fallen.status = kStatusDead;
    // 355 does not divide evenly by ten: the restored HP of 35 shows that a tenth of the maximum
    // is rounded down.
    fallen.maxHp = 355;
    // The fallen one had chosen the spell that restoration takes back.
    fallen.magicSlot = 4;
    fallen.items[4].name[0] = 'x';
    // The two chosen spells differ in their magic number: the choice of 105 is taken back, while
    // the guest's 106 stays chosen.
    fallen.items[4].magic = 105;
    CharacterRecord& guest = AddMember(1, 0, kGuestRosterIndex);
    guest.status = kStatusStoned;
    guest.magicSlot = 3;
    guest.items[3].magic = 106;
    Saved.scriptFlags[14] = 0x0100 | 0x8000;
    // A fallen member's actor is left dying in state 6, so the checks below can see that both
    // fields are cleared.
    ActorTable[1].flags = kActorDying;
    ActorTable[1].state = 6;
    LayOut(false);
    // Makes sure the panel shows the death first; otherwise the number expected later would not
    // prove a redraw.
    ASSERT_EQ(Text(Hp(1)), Glyphs("ＤＥＡＤ　"));
    FieldFlags = 3 << 7;  // the speed value of scenario play

    RestoreParty();
    EXPECT_EQ(HpRegenOn, 1u);
    EXPECT_EQ(Saved.scriptFlags[14], 0x8000) << "only the guest-lost bit goes";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Saved.party[i].status, 0u);
        EXPECT_EQ(Saved.party[i].mp, Saved.party[i].maxMp);
        EXPECT_EQ(ActorTable[i].flags, 0);
        EXPECT_EQ(ActorTable[i].state, 0);
        EXPECT_EQ(ActorTable[i].hitStun, 200) << "(speed 3 + 1) x 50 frames";
        EXPECT_EQ(Text(Mp(i)), Number(std::to_string(Saved.party[i].maxMp), 3));
    }
    EXPECT_EQ(fallen.hp, 35u);
    EXPECT_EQ(fallen.magicSlot, -1);
    EXPECT_EQ(guest.magicSlot, 3);
    EXPECT_EQ(Text(Hp(1)), Number("35", 5));
    EXPECT_EQ(Hp(1).attr, 241u);

    // The party's control runs the regeneration until nobody gains.
    int frames = 0;
    // Even from 1 HP, a member with a maximum of 350 is full after 117 ticks of 3. The limit of
    // 1000 only keeps a regeneration that never finishes from hanging the test.
    while (HpRegenOn != 0 && frames < 1000) {
        // The caller switches the regeneration off, on the first call in which nobody gains.
        if (RegenerateHp(1)) HpRegenOn = 0;
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Saved.party[i].hp, Saved.party[i].maxHp) << "member " << i;
        EXPECT_EQ(Text(Hp(i)), Number(std::to_string(Saved.party[i].maxHp), 5));
    }
}

// The three operations run one after another on the same party, so each expected value starts from
// the result of the step before.
TEST_F(StatusPanelTest, RevivalDoublingAndHalvingTouchOnlyWhomTheyShould) {
    AddMember(0, 0).status = kStatusDead;
    AddMember(3, 0);
    AddMember(1, 0);
    ActorTable[0].flags = kActorFree;
    Saved.scriptFlags[14] = 0x0100;
    LayOut(false);

    // The dead member comes back with a tenth of his maximum, 350 / 10 = 35, and his actor is in
    // use again.
    ReviveParty();
    EXPECT_EQ(Saved.party[0].status, 0u);
    EXPECT_EQ(Saved.party[0].hp, 35u);
    EXPECT_EQ(ActorTable[0].flags, 0);
    EXPECT_EQ(Saved.scriptFlags[14], 0);
    EXPECT_EQ(Text(Hp(0)), Number("35", 5));

    // Halving rounds down: 35 becomes 17 and 3 becomes 1. Half of 1 would be 0, which would kill,
    // so it stays 1.
    HalvePartyHp();
    EXPECT_EQ(Saved.party[0].hp, 17u);
    EXPECT_EQ(Saved.party[1].hp, 1u);
    EXPECT_EQ(Saved.party[2].hp, 1u) << "one HP is kept";
    EXPECT_EQ(Text(Hp(1)), Number("1", 5));

    ActorTable[2].flags = kActorDying;
    // The second call must change nothing: the maximum goes from 350 to 700 and not on to 1400.
    // Doubling also fills the HP up to the new maximum, here from 17 to 700.
    DoublePartyMaxHp();
    DoublePartyMaxHp();
    EXPECT_EQ(Saved.party[0].maxHp, 700u) << "doubled once per scenario";
    EXPECT_EQ(Saved.party[0].hp, 700u);
    EXPECT_EQ(Saved.party[2].maxHp, 350u) << "a dying member is passed over";
    EXPECT_EQ(Text(Hp(1)), Number("700", 5));
    // Another roster index in the same slot can still be doubled.
    Saved.party[1].rosterIndex = 7;
    // The doubling is remembered by roster index. Slot 1 now holds index 7 and goes from 700 to
    // 1400, while slot 0 keeps its index and its 700.
    DoublePartyMaxHp();
    EXPECT_EQ(Saved.party[1].maxHp, 1400u);
    EXPECT_EQ(Saved.party[0].maxHp, 700u);
}

// Covers the birthday in reverse: age, look and stats change together, and the archive in use must
// be the scenario's again afterwards.
TEST_F(StatusPanelTest, TheLeaderGrowsYoungerDownToSixteenAndCrossesBackToTheYoungerLook) {
    WriteArchive("TOWNDAT.BIN", {{"C_PLAY00.DAT", datakit::CharacterFile(datakit::Sheet(datakit::kCharacterRows),
                                                                         std::vector<PaletteEntry>(96))}});
    // This archive holds only a marker file. Loading MARK.DAT at the end succeeds only if the
    // scenario's archive is the current one.
    WriteArchive("SCEN/SCEN004.BIN", {{"MARK.DAT", {1, 2, 3}}});
    // Copies the 11 characters without a closing zero; SetUp has cleared the whole of Saved.
    std::memcpy(Saved.scenarioArchive, "SCEN004.BIN", 11);
    CharacterRecord& leader = AddMember(100, 10);
    leader.age = 40;
    leader.portrait = 1;  // a grown fighter
    leader.statMax = 5;
    for (int s = 0; s < 7; ++s) leader.stats[s] = 2;
    // Already at minus statMax, so the loss of a point must not take it lower.
    leader.stats[kStatPrt] = -5;
    std::strcpy(PartySheetNames[0], "C_PLAY01.DAT");

    // Going from 40 to 39 crosses the border between the two looks, so the portrait and the sheet
    // name change with the age. A fighter loses body stats: strength and vitality fall from 2 to
    // 1, intelligence stays at 2.
    RejuvenateLeader();
    EXPECT_EQ(leader.age, 39u);
    EXPECT_EQ(leader.portrait, 0u) << "back to the young look";
    EXPECT_STREQ(PartySheetNames[0], "C_PLAY00.DAT");
    EXPECT_EQ(leader.stats[kStatStr], 1);
    EXPECT_EQ(leader.stats[kStatPrt], -5) << "held at minus the stat maximum";
    EXPECT_EQ(leader.stats[kStatVit], 1);
    EXPECT_EQ(leader.stats[kStatInt], 2);
    uint8_t mark[3] = {};
    EXPECT_TRUE(LoadArchiveFile("MARK.DAT", mark, sizeof mark)) << "the scenario's archive is current again";

    // A wizard at 39 loses mind, not body; at 16 nobody grows younger.
    leader.raceSex = kRaceWizard;
    // The same leader goes on as a wizard, so strength is still the 1 left by the first call, and
    // only intelligence falls from 2 to 1.
    RejuvenateLeader();
    EXPECT_EQ(leader.age, 38u);
    EXPECT_EQ(leader.stats[kStatInt], 1);
    EXPECT_EQ(leader.stats[kStatStr], 1);
    EXPECT_EQ(leader.portrait, 0u);
    leader.age = 16;
    // At the lower limit the call must do nothing at all: neither the age nor a stat may fall.
    RejuvenateLeader();
    EXPECT_EQ(leader.age, 16u);
    EXPECT_EQ(leader.stats[kStatInt], 1);
}

}  // namespace
