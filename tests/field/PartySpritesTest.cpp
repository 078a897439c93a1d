// The party's character sheets and status palettes: which file each member loads, into which
// sheet slot, which variant each status shows, and how the per-frame refresh paces changes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DataArchive.h"
#include "engine/Palette.h"
#include "datakit/SheetWriter.h"
#include "field/Actor.h"
#include "field/SheetFixtures.h"
#include "field/Sheets.h"
#include "engine/GameGlobals.h"
#include "gamedata/SavedState.h"

namespace {

using datakit::ArchiveMember;
using datakit::Sheet;
using fieldtest::SheetTest;

// Character file k: sprites coded with cell numbers offset by nothing, and status palettes whose
// entries name the file (green = 16 k + variant) so the master palette shows what it came from.
ArchiveMember CharacterFile(const std::string& name, int k) {
    Sheet sprites(64);
    datakit::FillCoded(sprites, {32, 48, 16, 16}, 0, 48);
    // File k puts 16 + k at pixel (1, 1). The tests expect a load into slot s to add 16 per slot,
    // so file 1 goes from 17 to 49 in slot 2, and SheetInSlot takes 16 * 3 off again to get 1.
    sprites.At(1, 1) = static_cast<uint8_t>(16 + k);  // a mark of the file in pose 0
    std::vector<PaletteEntry> variants;
    for (int v = 0; v < 6; ++v) {
        for (int i = 0; i < 16; ++i) {
            // Green tells file and variant apart because 16 k + v never repeats with only six
            // variants. Blue counts the entries, so a copy that stops short of the sixteenth
            // colour can be noticed too.
            variants.push_back({static_cast<uint8_t>(k), static_cast<uint8_t>(16 * k + v),
                                static_cast<uint8_t>(i), 0});
        }
    }
    return {name, datakit::CharacterFile(sprites, variants)};
}

class PartySpritesTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        for (PaletteEntry& entry : MasterPalette) entry = PaletteEntry{};
        std::memset(&Saved, 0, sizeof Saved);
        std::memset(PartySheetNames, 0, sizeof PartySheetNames);
        // A value that no status in these tests equals, so no member starts out counted as already
        // shown.
        for (uint32_t& shown : PartyStatusShown) shown = 0xFFFFFFFF;
        // A member's sheet and palette slot is its actor's image number. Starting with slot i for
        // member i lets a test swap two images to imitate a rotation.
        for (int i = 0; i < 4; ++i) ActorTable[i].image = i;
        // Just these four files exist in the town archive. Portraits 0, 1, 8 and 47 lead to them
        // as files 0 to 3; another portrait, such as 13, asks for a file that cannot be found.
        WriteArchive("TOWNDAT.BIN", {CharacterFile("C_PLAY00.DAT", 0), CharacterFile("C_PLAY01.DAT", 1),
                                     CharacterFile("C_PLAY12.DAT", 2), CharacterFile("C_PLAY75.DAT", 3)});
        WriteArchive("SCEN/SCEN001.BIN", {CharacterFile("P_NPC.DAT", 4)});
    }

    // Sets portraits and roster indices only. Statuses stay as they were, and so do entries past
    // the new count, so a test sets a status after this call.
    static void SetParty(std::initializer_list<uint32_t> portraits) {
        Saved.partyCount = static_cast<uint32_t>(portraits.size());
        int i = 0;
        for (uint32_t portrait : portraits) {
            Saved.party[i].portrait = portrait;
            Saved.party[i].rosterIndex = portrait == kGuestPortrait ? kGuestRosterIndex : i;
            ++i;
        }
    }
    // Which file's sprites the slot holds (the mark in pose 0), -1 when none.
    int SheetInSlot(int slot) {
        // Each slot takes 48 rows of the 256-wide sheet, so slot 2 is read at row 97, column 1. A
        // zero there means that nothing was loaded, as the block is expected to start out cleared.
        uint8_t mark = BlockAs<uint8_t>(FieldBlock::CharacterSheets)[(48 * slot + 1) * 256 + 1];
        return mark == 0 ? -1 : mark - 16 * (slot + 1);
    }
    // Which file and variant the slot's master colours came from, as 16 k + v.
    static int ShownVariant(int slot) { return MasterPalette[CharacterSlotPaletteFirst(slot)].g; }
};

TEST_F(PartySpritesTest, StatusesChooseTheirVariantByPrecedence) {
    struct Case {
        uint32_t status;
        int variant;
    };
    // The combined cases fix the order of precedence: stoned beats frozen, frozen beats cursed,
    // and both invisible and cursed beat poisoned, with invisible also ahead of cursed. Death by
    // itself selects no palette of its own.
    const Case cases[] = {
        {0, kVariantNormal},
        {kStatusFrozen, kVariantFrozen},
        {kStatusPoisoned, kVariantPoisoned},
        {kStatusStoned, kVariantPetrified},
        {kStatusCursed, kVariantCursed},
        {kStatusInvisible, kVariantTransparent},
        {kStatusFrozen | kStatusStoned, kVariantPetrified},
        {kStatusFrozen | kStatusCursed, kVariantFrozen},
        {kStatusInvisible | kStatusCursed | kStatusPoisoned, kVariantTransparent},
        {kStatusCursed | kStatusPoisoned, kVariantCursed},
        {kStatusDead, kVariantNormal},
    };
    for (const Case& c : cases) EXPECT_EQ(StatusPaletteVariant(c.status), c.variant) << c.status;
}

TEST_F(PartySpritesTest, PartyMembersLoadTheirFilesOnceAndTheGuestIsLeftToTheScenario) {
    // Portrait 8 (file 12) in slot 0, the guest second, portrait 1 (file 01) third.
    SetParty({8, kGuestPortrait, 1});
    Saved.party[2].status = kStatusPoisoned;
    ASSERT_EQ(LoadPartySprites(), 1);
    EXPECT_EQ(SheetInSlot(0), 2);
    // The guest's slot gets a name but no picture here. The sheet stays empty until
    // LoadGuestSprites fills it from the scenario's own archive.
    EXPECT_EQ(SheetInSlot(1), -1);
    EXPECT_EQ(SheetInSlot(2), 1);
    EXPECT_STREQ(PartySheetNames[0], "C_PLAY12.DAT");
    EXPECT_STREQ(PartySheetNames[1], "P_NPC.DAT");
    EXPECT_STREQ(PartySheetNames[2], "C_PLAY01.DAT");
    EXPECT_EQ(GuestSlot, 1u);
    EXPECT_EQ(GuestPresent, 1u);
    EXPECT_EQ(ShownVariant(0), 16 * 2 + kVariantNormal);
    EXPECT_EQ(ShownVariant(2), 16 * 1 + kVariantPoisoned);
    EXPECT_EQ(PartyStatusShown[2], kStatusPoisoned);

    // The second load sees the same file names in PartySheetNames and must not open the archive
    // again, so the open count is compared across the call.
    int opens = platform::headless::OpenCount("TOWNDAT.BIN");
    ASSERT_EQ(LoadPartySprites(), 1);
    EXPECT_EQ(platform::headless::OpenCount("TOWNDAT.BIN"), opens) << "no file is read twice";

    // The scenario start loads the guest's file from its archive into the guest slot.
    ASSERT_EQ(OpenScenarioArchive("SCEN001.BIN"), ScenarioArchiveOpen::Changed);
    ASSERT_EQ(LoadGuestSprites(kGuestSheetName, static_cast<int>(GuestSlot)), 1);
    EXPECT_EQ(SheetInSlot(1), 4);
}

TEST_F(PartySpritesTest, TheGuestSlotWithoutAGuestFollowsThePartyCount) {
    SetParty({0, 1});
    ASSERT_EQ(LoadPartySprites(), 1);
    EXPECT_EQ(GuestSlot, 2u);
    EXPECT_EQ(GuestPresent, 0u);
    SetParty({0, 1, 0, 1});
    ASSERT_EQ(LoadPartySprites(), 1);
    // With no guest the slot number is the party count, held to the last slot: two members give 2,
    // four give 3. In a full party that slot belongs to a member, which is why file 1 is found in
    // it.
    EXPECT_EQ(GuestSlot, 3u);
    EXPECT_EQ(SheetInSlot(3), 1);
}

TEST_F(PartySpritesTest, AMissingFileKeepsTheOldSheetAndName) {
    SetParty({0});
    ASSERT_EQ(LoadPartySprites(), 1);
    Saved.party[0].portrait = 13;  // C_PLAY21.DAT is not in the archive
    // A missing file does not make the call fail. The name must keep matching the picture in the
    // slot, otherwise a later load would take the absent file for one already loaded.
    ASSERT_EQ(LoadPartySprites(), 1);
    EXPECT_EQ(SheetInSlot(0), 0);
    EXPECT_STREQ(PartySheetNames[0], "C_PLAY00.DAT");
}

TEST_F(PartySpritesTest, ReloadUsesEachMembersActorSlotAndPassesTheGuestOver) {
    SetParty({0, 1, kGuestPortrait});
    ASSERT_EQ(LoadPartySprites(), 1);
    // After a rotation member 0 draws from slot 1 and member 1 from slot 0 (names move with
    // their members).
    ActorTable[0].image = 1;
    ActorTable[1].image = 0;
    std::swap(Saved.party[0], Saved.party[1]);
    // The names travel with the members because the reload compares each member with its own
    // entry. Left behind, member 1 would seem to have changed its file as well.
    std::swap(PartySheetNames[0], PartySheetNames[1]);
    Saved.party[0].portrait = 8;  // member 0, once file 01, now looks like file 12
    ASSERT_EQ(ReloadPartySprites(), 1);
    EXPECT_EQ(SheetInSlot(1), 2);
    EXPECT_EQ(SheetInSlot(0), 0) << "member 1 kept its file";
    EXPECT_STREQ(PartySheetNames[0], "C_PLAY12.DAT");
    EXPECT_EQ(SheetInSlot(2), -1) << "the guest's slot is not touched";
    EXPECT_STREQ(PartySheetNames[2], "P_NPC.DAT");
}

// Starts each test in scenario mode with a full party whose member i has file i in slot i, all
// showing the normal variant. Expected colours can therefore be written as 16 * slot + variant.
class StatusPaletteTest : public PartySpritesTest {
protected:
    void SetUp() override {
        PartySpritesTest::SetUp();
        GameMode = kModeScenario;
        SetParty({0, 1, 8, 47});
        ASSERT_EQ(LoadPartySprites(), 1);
        for (int i = 0; i < 4; ++i) ASSERT_EQ(ShownVariant(i), 16 * i + kVariantNormal);
    }
};

TEST_F(StatusPaletteTest, EachStatusShowsItsVariant) {
    struct Case {
        uint32_t status;
        int variant;
    };
    const Case cases[] = {{kStatusFrozen, kVariantFrozen},   {kStatusPoisoned, kVariantPoisoned},
                          {kStatusStoned, kVariantPetrified}, {kStatusCursed, kVariantCursed},
                          {kStatusInvisible, kVariantTransparent}, {0, kVariantNormal}};
    // Only member 3 changes from case to case, so one refresh is enough for each. The closing case
    // with status 0 proves that a member also returns to its normal colours.
    for (const Case& c : cases) {
        Saved.party[3].status = c.status;
        RefreshPartyPalettes();
        EXPECT_EQ(ShownVariant(3), 16 * 3 + c.variant) << c.status;
        // The last of the slot's sixteen entries, to show that the whole palette was copied and
        // not just its first colour.
        EXPECT_EQ(MasterPalette[CharacterSlotPaletteFirst(3) + 15].b, 15);
        EXPECT_EQ(PartyStatusShown[3], c.status);
    }
}

TEST_F(StatusPaletteTest, OneMemberChangesPerFrame) {
    Saved.party[0].status = kStatusFrozen;
    Saved.party[2].status = kStatusCursed;
    RefreshPartyPalettes();
    EXPECT_EQ(ShownVariant(0), kVariantFrozen);
    EXPECT_EQ(ShownVariant(2), 16 * 2 + kVariantNormal) << "the second change waits a frame";
    RefreshPartyPalettes();
    EXPECT_EQ(ShownVariant(2), 16 * 2 + kVariantCursed);
    // With nothing left to change, another refresh must leave the colours alone.
    RefreshPartyPalettes();
    EXPECT_EQ(ShownVariant(0), kVariantFrozen);
}

TEST_F(StatusPaletteTest, AGuestChangingDoesNotHoldBackTheNextMember) {
    // The roster index alone makes this member count as the guest; its sheet and palettes are
    // still those of file 1.
    Saved.party[1].rosterIndex = kGuestRosterIndex;
    Saved.party[1].status = kStatusPoisoned;
    Saved.party[3].status = kStatusStoned;
    RefreshPartyPalettes();
    EXPECT_EQ(ShownVariant(1), 16 + kVariantPoisoned);
    EXPECT_EQ(ShownVariant(3), 16 * 3 + kVariantPetrified);
}

TEST_F(StatusPaletteTest, ADeadMemberKeepsItsLastVariant) {
    Saved.party[0].status = kStatusCursed;
    RefreshPartyPalettes();
    // Frozen is added so that a refresh which ignored death would show a different variant. Both
    // the colours and the recorded status have to stay at cursed.
    Saved.party[0].status = kStatusDead | kStatusFrozen;
    Saved.party[1].status = kStatusPoisoned;
    RefreshPartyPalettes();
    EXPECT_EQ(ShownVariant(0), kVariantCursed);
    EXPECT_EQ(PartyStatusShown[0], kStatusCursed);
    EXPECT_EQ(ShownVariant(1), 16 + kVariantPoisoned) << "the dead member holds nobody back";
}

TEST_F(StatusPaletteTest, ThePaletteFollowsTheMembersActorSlot) {
    ActorTable[0].image = 2;
    ActorTable[2].image = 0;
    // Member 0 draws from slot 2 here, so its variant must appear among that slot's colours, while
    // slot 0, now used by member 2, keeps its normal ones.
    Saved.party[0].status = kStatusInvisible;
    RefreshPartyPalettes();
    EXPECT_EQ(ShownVariant(2), 16 * 2 + kVariantTransparent);
    EXPECT_EQ(ShownVariant(0), kVariantNormal);
}

}  // namespace
