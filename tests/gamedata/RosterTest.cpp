// Alignment, deleting characters and the wizard's commissions.
#include <gtest/gtest.h>

#include "GamedataFixture.h"
#include "gamedata/Roster.h"
#include "ui/MessagePages.h"

namespace {

// Sets up small rosters and parties in the shared Saved and Warehouse blocks and checks the rules
// that tie them together. Roster records, histories, party indices and commission arrays refer to
// each other by position, so a deletion or a returned commission has to change several of them in
// one step. The tests compare all the places concerned, and after a refusal the whole saved state.
class RosterTest : public GamedataTest {};

// A KRM of 15 or more is GOOD, -15 or less is EVIL, and -14 to 14 is neutral. Members are read in
// party order and a neutral one changes nothing, so {15, -15} is EVIL and refuses 15 but takes
// -20.
TEST_F(RosterTest, TheLastNonNeutralMemberDecidesThePartysAlignment) {
    struct Case {
        std::initializer_list<int32_t> partyKrm;
        int32_t candidateKrm;
        bool conflict;
    } cases[] = {
        {{15, -15}, 15, true},    // GOOD then EVIL: an EVIL party refuses a GOOD one
        {{15, -15}, -20, false},
        {{-15, 0}, 15, true},     // a neutral member leaves it EVIL
        {{-14, 14}, 15, false},   // -14 and 14 are neutral: no alignment
        {{}, -30, false},
        {{20}, 0, false},         // a neutral candidate never conflicts
        {{20}, -15, true},
    };
    for (const Case& c : cases) {
        // The cases share the global blocks, so roster and party must be emptied before each one.
        ClearBlocks();
        for (int32_t krm : c.partyKrm) {
            AddCharacter("テスト").stats[kStatKrm] = krm;
            // The record just added is the last in the roster, so its index is the count less one.
            Saved.partyIndex[Saved.partyCount++] = static_cast<int32_t>(Saved.rosterCount - 1);
        }
        CharacterRecord& candidate = AddCharacter("コウホ");
        candidate.stats[kStatKrm] = c.candidateKrm;
        EXPECT_EQ(PartyAlignmentConflict(candidate.rosterIndex), c.conflict)
            << "candidate KRM " << c.candidateKrm;
    }
}

// The candidate is GOOD only through the sword, 10 + 5 = 15. The member's shield adds 0, so his
// alignment rests on his own KRM: none at -10, EVIL at -15.
TEST_F(RosterTest, EquipmentKrmCountsTowardsAlignment) {
    CharacterRecord& member = AddCharacter("アク");
    member.stats[kStatKrm] = -10;
    SetItemName(member.items[kSlotShield], Sjis("盾"));
    member.items[kSlotShield].planets[kStatKrm] = 0;
    SetParty({0});
    CharacterRecord& candidate = AddCharacter("ゼン");
    candidate.stats[kStatKrm] = 10;
    SetItemName(candidate.items[kSlotWeapon], Sjis("剣"));
    candidate.items[kSlotWeapon].planets[kStatKrm] = 5;
    EXPECT_FALSE(PartyAlignmentConflict(1));  // the member is neutral at -10
    member.stats[kStatKrm] = -15;
    EXPECT_TRUE(PartyAlignmentConflict(1));
}

// Removing index 2 moves ヨン and ゴ down by one, each with its history. The deleted member leaves
// the party, and the other's index 4 must become 3, or it would point at the emptied record.
TEST_F(RosterTest, DeletingCompactsRosterHistoriesAndParty) {
    for (const char* name : {"イチ", "ニ", "サン", "ヨン", "ゴ"}) {
        AddCharacter(name);
    }
    for (uint32_t i = 0; i < 5; ++i) {
        Warehouse.histories[i].kills = 100 + i;
    }
    SetParty({4, 2});
    ASSERT_TRUE(DeleteCharacter(2));
    EXPECT_EQ(Saved.rosterCount, 4u);
    EXPECT_EQ(Saved.partyCount, 1u);
    EXPECT_EQ(Saved.partyIndex[0], 3);
    EXPECT_EQ(Saved.partyIndex[1], kNoMember);
    const char* expected[] = {"イチ", "ニ", "ヨン", "ゴ"};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Saved.roster[i].rosterIndex, i);
        EXPECT_EQ(std::u16string(Saved.roster[i].name, Saved.roster[i].name + NameLength(Saved.roster[i])),
                  Glyphs(expected[i]));
    }
    EXPECT_EQ(Warehouse.histories[2].kills, 103u);
    EXPECT_EQ(Warehouse.histories[3].kills, 104u);
    const CharacterRecord zero{};
    EXPECT_EQ(std::memcmp(&Saved.roster[4], &zero, sizeof(zero)), 0);
    EXPECT_EQ(Warehouse.histories[4].kills, 0u);
}

// Deleting an owner also clears his commission: slot 3 is index 2 of the items and of the years.
// After that index 1 equals the roster count, so a second call returns false and changes nothing.
TEST_F(RosterTest, DeletingTheLastOrANonExistentCharacter) {
    AddCharacter("イチ");
    AddCharacter("ニ").commissionSlot = 3;
    SetItemName(Saved.commissionItems[2], Sjis("杖"));
    Saved.commissionYears[2] = 4;
    ASSERT_TRUE(DeleteCharacter(1));
    EXPECT_EQ(Saved.rosterCount, 1u);
    EXPECT_TRUE(Saved.commissionItems[2].Empty());
    EXPECT_EQ(Saved.commissionYears[2], 0);
    EXPECT_EQ(Saved.roster[1].commissionSlot, 0u);  // the record was zeroed

    EXPECT_FALSE(DeleteCharacter(1));
    EXPECT_EQ(Saved.rosterCount, 1u);
    ASSERT_TRUE(DeleteCharacter(0));
    EXPECT_FALSE(DeleteCharacter(0));  // an empty roster stays empty
    EXPECT_EQ(Saved.rosterCount, 0u);
}

// False means the item was handed over. Weapon slot 0 is taken, so the item goes to slot 4; the
// free armour and shield slots are passed over because they are of another kind.
TEST_F(RosterTest, ReturningACommissionFillsTheFirstFreeSlotOfItsKind) {
    CharacterRecord& owner = AddCharacter("マホウ");
    owner.commissionSlot = 2;
    ItemRecord& item = Saved.commissionItems[1];
    SetItemName(item, Sjis("鉄の剣"));
    item.slotType = kSlotWeapon;
    item.raceMask = kRaceMaskFighter;
    item.planets[0] = 2;
    item.planets[1] = 2;
    SetItemName(owner.items[kSlotWeapon], Sjis("古い剣"));

    EXPECT_FALSE(ReturnCommission(owner, 2, true));
    // Three double-byte characters make six bytes, so the comparison stops before the padding of
    // the name.
    EXPECT_EQ(std::string(owner.items[4].name, 6), std::string(Sjis("鉄の剣")));
    EXPECT_EQ(owner.items[4].magic, 3 | kMagicComputedFlag);  // recomputed into ＳＴＯＲＭ
    EXPECT_EQ(owner.commissionSlot, 0u);
    EXPECT_TRUE(Saved.commissionItems[1].Empty());
}

// Slots 0, 4 and 5 are the places a weapon can go. With all of them filled the call returns true,
// writes its message to TalkItems and leaves every byte of Saved as it was, the -3 years included.
TEST_F(RosterTest, ReturningToFullHandsIsRefusedAndKeepsTheItem) {
    CharacterRecord& owner = AddCharacter("マホウ");
    owner.commissionSlot = 1;
    SetItemName(Saved.commissionItems[0], Sjis("鉄の剣"));
    Saved.commissionYears[0] = -3;
    for (uint32_t slot : {0u, 4u, 5u}) {
        SetItemName(owner.items[slot], Sjis("剣"));
    }
    const SavedState before = Saved;
    EXPECT_TRUE(ReturnCommission(owner, 1, true));
    EXPECT_EQ(std::memcmp(&before, &Saved, sizeof(Saved)), 0);
    EXPECT_EQ(Text(TalkItems[0]), Glyphs("これ以上、"));
    EXPECT_EQ(Text(TalkItems[1]), Glyphs("持てないようですね。"));
}

}  // namespace
