// The opcodes that hand items to the party: a found item and a member's item slot.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "datakit/SaveWriter.h"
#include "datakit/ScriptAsm.h"
#include "script/ScenarioLoader.h"
#include "script/ScriptTestSupport.h"

namespace {

using scripttest::ScriptTest;

// An item as the assembler's record operand: its 41 bytes and a spare zero.
std::string Record(const char* name, uint8_t type, std::array<uint8_t, 7> planets) {
    std::vector<uint8_t> bytes(datakit::kItemBytes, 0);
    datakit::ItemBytes(bytes, 0).Name(name).SlotType(type).RaceMask(15).Planets(planets);
    return datakit::ItemOperand(bytes);
}

class ItemOpsTest : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        std::memset(&CurrentScenario, 0, sizeof CurrentScenario);
        Saved.partyCount = 2;
        Saved.party[1].stats[0] = 10;
        Saved.party[1].stats[2] = 10;
        Saved.party[1].magicSlot = -1;
    }
};

TEST_F(ItemOpsTest, AFoundItemIsStoredWholeAndAnEntryPastTheListIsRefused) {
    Load(".main\nstart:\n    SetFoundItem 3, " + Record("銀の剣", 0, {3, 0, 1, 0, 0, 0, 0}) +
         "\n    SetFoundItem 8, " + Record("偽物", 0, {}) + "\n    MovRI R9, 9\n    End\n");
    RunFrom();
    EXPECT_EQ(CurrentScenario.foundItems[3].slotType, 0);
    EXPECT_EQ(CurrentScenario.foundItems[3].planets[0], 3);
    EXPECT_FALSE(CurrentScenario.foundItems[3].Empty());
    for (int k : {0, 1, 2, 4, 5, 6, 7}) EXPECT_TRUE(CurrentScenario.foundItems[k].Empty()) << k;
    // The refused entry's operands are stepped over: the script goes on at the right word.
    EXPECT_TRUE(Faulted());
    EXPECT_EQ(E().R[9], 9u);
}

// An equipment slot trades the old item's planet values for the new one's and names the slot as
// the spell item; a carried slot leaves the stats alone (the inn only takes off slots 0..2); a
// member or slot outside the party is refused.
TEST_F(ItemOpsTest, AMembersItemSlotChangesTheStatsOnlyForEquipment) {
    Saved.party[1].items[0] = CurrentScenario.foundItems[0];
    Saved.party[1].items[0].name[0] = 'A';
    Saved.party[1].items[0].planets[0] = 2;
    Load(".main\nstart:\n    SetMemberItem 1, 0, " + Record("銀の剣", 0, {3, 0, 1, 0, 0, 0, 0}) +
         "\n    SetMemberItem 1, 5, " + Record("古い地図", 3, {0, 0, 4, 0, 0, 0, 0}) +
         "\n    SetMemberItem 2, 0, " + Record("偽物", 0, {9, 9, 9, 9, 9, 9, 9}) +
         "\n    SetMemberItem 0, 6, " + Record("偽物", 0, {9, 9, 9, 9, 9, 9, 9}) + "\n    End\n");
    RunFrom();
    const CharacterRecord& member = Saved.party[1];
    EXPECT_EQ(member.stats[0], 10 - 2 + 3);
    EXPECT_EQ(member.stats[2], 10 + 1);
    EXPECT_EQ(member.items[0].planets[0], 3);
    EXPECT_EQ(member.items[5].slotType, 3);
    EXPECT_EQ(member.magicSlot, 5);
    EXPECT_TRUE(Saved.party[2].items[0].Empty());
    EXPECT_EQ(Saved.party[0].stats[0], 0);
    EXPECT_TRUE(Faulted());
}

}  // namespace
