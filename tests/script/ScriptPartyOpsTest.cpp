// Opcodes of the party, the guest, traps and herbs, sound and the leader, run from assembled
// scripts; the program's messages are read back from their balloons.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datakit/SaveWriter.h"
#include "engine/Random.h"
#include "field/FieldParty.h"
#include "field/Sheets.h"
#include "field/StatusPanel.h"
#include "script/MessageTestSupport.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptMarks.h"
#include "sound/BgmTable.h"

namespace {

using scripttest::MessageTest;

// Runs short assembled scripts against a sample town save and compares the saved party, script
// flags, actor table and balloon text with what each opcode should leave. A test sets the global
// state, passes its instructions to Run, then reads registers, Saved or the top balloon. That
// state carries over from one Run to the next inside a test, so loops put back flags, status and
// the window stack themselves. Trap tests fix the outcome through the random seed or an extreme
// DEX.
class PartyOpsTest : public MessageTest {
protected:
    void SetUp() override {
        MessageTest::SetUp();
        datakit::SaveFile save = datakit::SampleTownSave();
        // Replaces the whole saved state, so the party size, roster and names below must be set
        // after it.
        std::memcpy(&Saved, save.state.data(), sizeof Saved);
        Saved.partyCount = 2;
        for (uint32_t i = 0; i < kPartySize; ++i) {
            Saved.party[i].status = 0;
            // Roster indexes equal to the slots mean that no member counts as the guest until a
            // test adds one.
            Saved.party[i].rosterIndex = i;
            Saved.party[i].name[0] = 0x2000 + static_cast<uint16_t>(i);
            // 0xFFFF ends a glyph string, so each name is a single glyph that differs from slot to
            // slot.
            Saved.party[i].name[1] = 0xFFFF;
            ActorTable[i].flags = 0;
        }
        GameFieldParty = &party_;
        ScriptMarks = ScriptMarkState{};
        CurrentScenario = ScenarioRecords{};
    }
    void TearDown() override {
        // The global points into this fixture, so it is cleared before the fixture and its party_
        // go away.
        GameFieldParty = nullptr;
        MessageTest::TearDown();
    }
    // Each call assembles and installs a new script but keeps the engine, so registers set
    // beforehand are still there for the body. The body must bring its own indentation and line
    // ends.
    void Run(const std::string& body) {
        Load(".main\nstart:\n" + body + "    End\n");
        RunFrom();
    }
    // Whether row r of the top balloon begins with the text.
    bool RowBegins(int r, const std::string& utf8) const {
        std::vector<uint16_t> want = datakit::GlyphsOf(utf8);
        want.pop_back();  // its end mark
        // With no balloon open there is no row to read; the result is a plain false without the
        // glyph dump given for a mismatch.
        if (FieldWindowDepth == 0) return false;
        const std::vector<uint16_t> row = Row(r, static_cast<int>(want.size()));
        if (row != want) {
            std::string got;
            for (uint16_t g : Row(r)) got += std::to_string(g) + " ";
            std::string w;
            for (uint16_t g : want) w += std::to_string(g) + " ";
            ADD_FAILURE() << "row " << r << ": " << got << " / want " << w << " depth " << FieldWindowDepth;
        }
        return row == want;
    }
    // A seed whose first draw modulo 5 is `r`.
    static uint32_t SeedFor(int r) {
        // The search has already used up the matching draw when it returns, so a caller must seed
        // again with the result to get that draw next.
        for (uint32_t seed = 1;; ++seed) {
            SeedRandom(seed);
            if (Random() % 5 == r) return seed;
        }
    }

    FieldParty party_;
};

TEST_F(PartyOpsTest, PartyCountStopsAtTheFirstMemberWhoCannotGoOn) {
    struct Case {
        uint32_t count;
        uint32_t status0, status1;
        int mode;
        uint16_t r29;
    } cases[] = {
        {2, 0, 0, 0, 2}, {2, 0, kStatusStoned, 0, 1}, {2, kStatusDead, 0, 0, 1},
        {2, kStatusDead, 0, 1, 2}, {0, 0, 0, 0, 1}, {3, kStatusPoisoned, 0, 0, 3},
    };
    // Mode 0 looks at the members' status, while mode 1 gives the stored count: with a dead leader
    // in a party of two they give 1 and 2. Poison does not stop the count, and an empty party
    // still yields 1.
    for (const Case& k : cases) {
        Saved.partyCount = k.count;
        Saved.party[0].status = k.status0;
        Saved.party[1].status = k.status1;
        Run("    PartyCount " + std::to_string(k.mode) + "\n");
        EXPECT_EQ(E().R[29], k.r29) << k.count << " " << k.status0 << " " << k.status1 << " " << k.mode;
    }
}

TEST_F(PartyOpsTest, AgeStagesChangeOnlyTheStageOfRealMembers) {
    Saved.party[1].portrait = 7;
    // The portrait word holds three stages to a race: 7 is 2 x 3 + 1, stage 1, and setting stage 2
    // gives 2 x 3 + 2 = 8.
    Run("    GetAgeStage 1\n    MovRR R5, R29\n    SetAgeStage 1, 2\n");
    EXPECT_EQ(E().R[5], 1);
    EXPECT_EQ(Saved.party[1].portrait, 8u);
    Run("    SetAgeStage 1, 5\n");
    EXPECT_EQ(Saved.party[1].portrait, 8u) << "a stage past 2 would change the race in the word";
    Saved.party[2].portrait = 4;
    // A marker value: the refused GetAgeStage must leave R29 alone instead of returning some
    // default.
    E().R[29] = 77;
    Run("    SetAgeStage 2, 0\n    GetAgeStage 3\n");
    EXPECT_EQ(Saved.party[2].portrait, 4u) << "member 2 is not in a party of two";
    EXPECT_EQ(E().R[29], 77);
    EXPECT_TRUE(Faulted());
}

TEST_F(PartyOpsTest, ATrapSpringsWhenTheDrawAndItsLevelPassTheLeadersDex) {
    for (int r = 0; r < 5; ++r) {
        SCOPED_TRACE("draw " + std::to_string(r));
        // RowBegins reads the top balloon, so the balloons of the previous draw have to go first.
        ResetFieldWindowStack();
        Saved.scriptFlags[3] = 0;
        Saved.party[0].status = 0;
        Saved.party[0].stats[kStatDex] = 22;
        SeedRandom(SeedFor(r));
        // Operands are the kind, the level, then word and mask of the done flag and word and mask
        // of the warning flag. Here both flags share word 3, as bits 1 and 2.
        Run("    Trap 0, 20, 3, 1, 3, 2\n");
        // The trap springs when draw + level exceeds DEX. With level 20 and DEX 22, draw 2 gives
        // 22 and is dodged, while draw 3 gives 23 and hits.
        const bool sprung = r >= 3;
        EXPECT_EQ(Saved.party[0].status, sprung ? kStatusPoisoned : 0u);
        EXPECT_TRUE(RowBegins(0, "毒ガスのトラップ"));
        EXPECT_TRUE(RowBegins(2, sprung ? "毒に侵された。" : "素早く身をかわした。"));
        EXPECT_EQ(Saved.scriptFlags[3], 1) << "done, and no warning is left";
        EXPECT_EQ(ScriptRun.keyWait, 1u);
    }
    // Done already: nothing more.
    ResetFieldWindowStack();
    Saved.party[0].status = 0;
    // With this DEX any draw would spring the trap, so an unharmed leader shows that the done bit
    // left by the loop was tested first.
    Saved.party[0].stats[kStatDex] = -1;
    Run("    Trap 0, 20, 3, 1, 3, 2\n");
    EXPECT_EQ(Saved.party[0].status, 0u);
    EXPECT_EQ(FieldWindowDepth, 0u);
}

TEST_F(PartyOpsTest, ATrapSkilledLeaderIsWarnedFirstAndThenDisarmsOrSpringsIt) {
    Saved.party[0].flags = kFlagTraps;
    // The highest draw gives 4 + 7 = 11, well under 30, so the second run disarms the trap
    // whatever the seed.
    Saved.party[0].stats[kStatDex] = 30;
    Run("    Trap 1, 7, 4, 0x10, 4, 0x20\n");
    EXPECT_EQ(Saved.scriptFlags[4], 0x20) << "warned, not done";
    EXPECT_TRUE(RowBegins(2, "最低でも０７以上必要です。"));
    EXPECT_EQ(Saved.party[0].status, 0u);
    ResetFieldWindowStack();
    Run("    Trap 1, 7, 4, 0x10, 4, 0x20\n");
    EXPECT_EQ(Saved.scriptFlags[4], 0x10) << "done, the warning cleared";
    EXPECT_TRUE(RowBegins(2, "罠を外すことができた。"));
}

TEST_F(PartyOpsTest, EachSprungTrapDoesItsOwnHarm) {
    struct Case {
        int kind;
        uint32_t status, mp, hp, flags;
        uint32_t leaderRoster;  // who leads afterwards
    } cases[] = {
        {0, kStatusPoisoned, 40, 101, 0x9001, 0},
        {1, kStatusStoned, 40, 101, 0x9001, 1},
        {2, kStatusFrozen, 40, 101, 0x9001, 1},
        {3, kStatusCursed, 40, 101, 0x9001, 0},
        {4, 0, 0, 101, 0x9001, 0},
        {5, 0, 40, 50, 0x9001, 0},
        {6, 0, 40, 101, 0x8000, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        ResetFieldWindowStack();
        Saved.scriptFlags[5] = 0;
        for (uint32_t i = 0; i < 2; ++i) {
            // Kinds 1 and 2 change who leads, so the roster order is rebuilt for every kind.
            Saved.party[i].rosterIndex = i;
            Saved.party[i].status = 0;
            Saved.party[i].mp = 40;
            Saved.party[i].hp = 101;
            Saved.party[i].flags = 0x9001;  // a technique, a skill and the party mark
            // Even the lowest draw gives 0 + 1, which is above -1, so the trap springs without a
            // chosen seed.
            Saved.party[i].stats[kStatDex] = -1;
        }
        Run("    Trap " + std::to_string(k.kind) + ", 1, 5, 1, 5, 2\n");
        // A stoned or frozen leader gives up the first slot, so the victim is found by roster
        // index and not by position.
        const CharacterRecord& hit = Saved.party[0].rosterIndex == 0 ? Saved.party[0] : Saved.party[1];
        EXPECT_EQ(hit.status, k.status);
        EXPECT_EQ(hit.mp, k.mp);
        EXPECT_EQ(hit.hp, k.hp);
        // Kind 6 strips the technique and skill bits: 0x9001 loses 0x1000 and 0x0001 and keeps the
        // party mark 0x8000.
        EXPECT_EQ(hit.flags, k.flags);
        EXPECT_EQ(Saved.party[0].rosterIndex, k.leaderRoster);
    }
    // Kinds past the seven are no trap; a weak leader's HP of 1 stays.
    ResetFieldWindowStack();
    Saved.scriptFlags[5] = 0;
    // Kind 5 halves HP in whole numbers, 101 to 50; 1 would become 0, so the result is held at 1.
    Saved.party[0].hp = 1;
    Run("    Trap 7, 1, 5, 1, 5, 2\n    Trap 5, 1, 5, 1, 5, 2\n");
    EXPECT_EQ(Saved.party[0].hp, 1u);
    EXPECT_TRUE(Faulted());
}

TEST_F(PartyOpsTest, AStoneOrFreezeTrapOnTheGuestMarksItLost) {
    // The guest is recognised by its roster index alone, so giving that index to the leader is
    // enough to make the trap hit the guest.
    Saved.party[0].rosterIndex = kGuestRosterIndex;
    Saved.party[0].stats[kStatDex] = -1;
    Run("    Trap 2, 1, 5, 1, 5, 2\n");
    EXPECT_EQ(Saved.scriptFlags[kFlagsWordSpawns] & 0x100, 0x100);
}

TEST_F(PartyOpsTest, TheNinthHerbIsFoundAndTheTenthStaysWhereItIs) {
    Saved.party[0].herbs[2] = 8;
    // Operands are the herb, the flag word and the mask that is set once the herb has been taken.
    Run("    FindHerb 2, 6, 1\n");
    EXPECT_EQ(Saved.party[0].herbs[2], 9);
    EXPECT_EQ(Saved.scriptFlags[6], 1);
    EXPECT_TRUE(RowBegins(1, "セージを見つけた！"));
    EXPECT_EQ(DoorRefused, 1u);
    ResetFieldWindowStack();
    Run("    FindHerb 2, 6, 2\n");
    EXPECT_EQ(Saved.party[0].herbs[2], 9);
    // Mask 2 stays clear, so word 6 still holds only the 1 from the first find.
    EXPECT_EQ(Saved.scriptFlags[6], 1) << "the herb stays to be found";
    EXPECT_TRUE(RowBegins(2, "しかし、薬草箱はいっぱいだ。"));
    EXPECT_EQ(ScriptMarks.herbBoxLatch, 1u);
    // Until the leader moves, the full box is not reported again.
    ResetFieldWindowStack();
    // The latch covers other herbs too: herb 1 is not full, yet it is neither taken nor reported
    // while the latch is set.
    Run("    FindHerb 2, 6, 2\n    FindHerb 1, 6, 4\n    FindHerb 5, 6, 8\n");
    EXPECT_EQ(FieldWindowDepth, 0u);
    EXPECT_EQ(Saved.party[0].herbs[1], 0);
}

TEST_F(PartyOpsTest, TheGuestJoinsBeforeTheFirstLostMemberAndLeavesAgain) {
    CurrentScenario.hasGuest = 1;
    CurrentScenario.guest.stats[kStatStr] = 10;
    CurrentScenario.guest.name[0] = 0x0123;
    CurrentScenario.guest.name[1] = 0xFFFF;
    std::strcpy(CurrentScenario.guest.items[1].name, "armour");
    CurrentScenario.guest.items[1].planets[kStatStr] = 3;
    std::strcpy(CurrentScenario.guest.items[4].name, "carried");
    // Slot 4 is outside the worn slots; if it counted, the guest's strength would be 10 + 3 + 50 =
    // 63 instead of 13.
    CurrentScenario.guest.items[4].planets[kStatStr] = 50;
    Saved.party[1].status = kStatusDead;
    // Column, row and image for follower 1; the joining guest's actor is placed from this entry.
    Saved.followTrail[1] = {12, 27, 2};
    GuestSlot = 2;
    // The first GuestIndex finds nobody and gives 0xFFFF. The second AddGuest must not add a
    // second guest, hence a party of three below.
    Run("    GuestIndex\n    MovRR R5, R29\n    AddGuest\n    GuestIndex\n    AddGuest\n");
    EXPECT_EQ(E().R[5], 0xFFFF);
    EXPECT_EQ(E().R[29], 1);
    ASSERT_EQ(Saved.partyCount, 3u);
    const CharacterRecord& guest = Saved.party[1];
    EXPECT_EQ(guest.rosterIndex, kGuestRosterIndex);
    EXPECT_EQ(guest.portrait, kGuestPortrait);
    EXPECT_EQ(guest.stats[kStatStr], 13) << "only slots 0..2 add their planets";
    EXPECT_EQ(Saved.party[2].rosterIndex, 1u);
    EXPECT_EQ(Saved.party[2].status, kStatusDead);
    EXPECT_EQ(ActorTable[1].col, 12);
    EXPECT_EQ(ActorTable[1].x, 12 * 16);
    // Pixel rows start two cells above the map rows: (27 - 2) x 16 = 400.
    EXPECT_EQ(ActorTable[1].y, 25 * 16);
    EXPECT_EQ(ActorTable[1].image, 2);
    EXPECT_EQ(ActorTable[1].flags, 0);
    // Priorities are dealt again by slot, 9 - 2 x slot, so inserting a member keeps the leader in
    // front.
    EXPECT_EQ(ActorTable[0].priority, 9);
    EXPECT_EQ(ActorTable[1].priority, 7);
    EXPECT_EQ(ActorTable[2].priority, 5);
    EXPECT_EQ(ActorTable[3].priority, 3);
    EXPECT_EQ(GuestPresent, 1u);
    EXPECT_EQ(StatusPanelItems[StatusNameItem(1)].glyph[0], 0x0123) << "the panel is laid out again";
    Run("    RemoveGuest\n    GuestIndex\n");
    EXPECT_EQ(StatusPanelItems[StatusNameItem(2)].glyph[0], 0) << "the freed slot's lines are blank";
    EXPECT_EQ(Saved.partyCount, 2u);
    EXPECT_EQ(E().R[29], 0xFFFF);
    EXPECT_EQ(Saved.party[1].rosterIndex, 1u);
    EXPECT_EQ(ActorTable[2].flags, kActorFree);
    EXPECT_EQ(GuestPresent, 0u);
    // Without a guest nobody leaves; a party of four takes no guest.
    Run("    RemoveGuest\n");
    EXPECT_EQ(Saved.partyCount, 2u);
    Saved.partyCount = 4;
    // Slot 2 counts as a member again, so it gets an ordinary roster index; the refusal then comes
    // from the full party, not from a guest already there.
    Saved.party[2].rosterIndex = 2;
    Run("    AddGuest\n");
    EXPECT_EQ(Saved.partyCount, 4u);
    EXPECT_TRUE(Faulted());
}

TEST_F(PartyOpsTest, TheLeadersModesAndTheHeldDirection) {
    Run("    SetLeaderFacingMode 0\n    SetScreenBound 0\n");
    EXPECT_EQ(FacingLock, 0);
    EXPECT_EQ(ViewFollowsLeader, 0u);
    Run("    SetLeaderFacingMode 1\n    SetScreenBound 1\n");
    struct Case {
        uint8_t buttons;
        uint16_t code;
    } cases[] = {{0, 8}, {1, 0}, {2, 2}, {4, 4}, {8, 6}, {4 | 8, 5}, {1 | 2, 1}};
    // Codes run round the circle from 0 to 7, with 8 for no direction. Single buttons give even
    // codes and a pair gives the odd code between them: 4 and 8 alone are 4 and 6, together 5.
    for (const Case& k : cases) {
        InputButtons = k.buttons;
        Run("    InputDir\n");
        EXPECT_EQ(E().R[29], k.code) << int(k.buttons);
    }
}

TEST_F(PartyOpsTest, WaitingForTheSoundEffectsFadesTheMusicOnceAndGoesOnWhenTheyEnd) {
    BgmRequest.wavState = kWavPlaying;
    Run("    WaitSE\n    MovRI R9, 9\n");
    EXPECT_EQ(BgmRequest.wavState, kWavStopped);
    EXPECT_EQ(E().R[9], 9) << "no effect plays: the next instruction runs";
    EXPECT_EQ(ScriptMarks.waitSeStarted, 0u);
    Run("    PlaySE 200, 0\n    PlaySE R5, 0\n");  // past the 79 effects: nothing
}

TEST_F(PartyOpsTest, ANumberIsDrawnSignedInItsRadixOnABoxAndABadRadixDrawsNone) {
    // The box is two cells wider than the glyphs: -5 in hex is eight digits of a 32-bit word.
    auto cleared = [](int n) {
        GlobalBlock* block = WorkBuffer;
        uint8_t* p = static_cast<uint8_t*>(block->Lock());
        int zeros = 0;
        // Scans one pixel row from x = 64, where column 4 and row 10 of 16-pixel cells begin, then
        // refills the buffer with 0x55 so that the next call counts only new drawing.
        for (int x = 64; x < 640; ++x) zeros += p[160 * 640 + x] == 0 ? 1 : 0;
        std::memset(p, 0x55, 640 * 480);
        block->Unlock();
        return zeros == n;
    };
    // Called only for its refill; the result is not used.
    cleared(0);
    E().R[4] = static_cast<uint16_t>(-5);
    Run("    DrawNumber R4, 4, 10, 0\n");
    EXPECT_TRUE(cleared(32)) << "radix 0: no number, the bare box";
    Run("    DrawNumber R4, 4, 10, 16\n");
    // The register is sign-extended to 0xFFFFFFFB, so (8 + 2) x 16 = 160 pixels.
    EXPECT_TRUE(cleared(160));
    E().R[4] = 255;
    // FF is two digits, (2 + 2) x 16 = 64. The second number would start at pixel 4800 in both
    // directions, outside the 640 x 480 buffer, and must add nothing.
    Run("    DrawNumber R4, 4, 10, 16\n    DrawNumber R4, 300, 300, 10\n");
    EXPECT_TRUE(cleared(64));
}

}  // namespace
