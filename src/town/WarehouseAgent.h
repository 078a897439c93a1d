#pragma once
// The warehouse: 256 items kept for the whole roster, its list window (53, 32 items a page over
// eight pages), the visiting character's six slots beside it (54), the magic line of the item
// under the cursor (55), the exchanges between them and the sorting by category. The warehouse
// visit (going there from the main menu) drives these; the inn after an adventure sends found
// and carried items here through WarehouseAgent.
#include <cstdint>

#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemRecord.h"

constexpr uint32_t kWarehousePages = 8;
constexpr uint32_t kWarehousePageItems = 32;

// Window 53's values besides the 32 rows of a page.
enum : int32_t {
    kWarehouseSortFirst = 32,  // 32..39: sort by the category of button value - 32
    kWarehouseSortLast = 39,
    kWarehouseDone = 40,       // "終了"
    kWarehousePreviousPage = 41,
    kWarehouseNextPage = 42,
};
// Window 54's values besides the six slots.
enum : int32_t {
    kEquipmentCancel = 6,
    kEquipmentPrevious = 7,
    kEquipmentNext = 8,
};

// Fills window 53's list for page 0..7 (a page past 7 shows page 7).
void BuildWarehouseListMenu(uint32_t page);
// Filled warehouse slots.
uint32_t CountWarehouseItems();
// The first free slot, -1 when all 256 are filled.
int32_t FindFreeWarehouseSlot();
// Moves `item` into the first free slot and clears it: true. An empty item, or a full warehouse,
// gives false and leaves the item where it was (nothing is lost).
bool StoreItemInWarehouse(ItemRecord& item);
// The roster indices of the living characters, in roster order, into CharacterListIndex; their
// number (also CharacterListCount).
uint32_t ListRosterAvailable();
// Fills window 54's list with roster character `rosterIndex`'s name and six slots.
void BuildEquipmentMenu(uint32_t rosterIndex);
// Exchanges slot `slot` of roster character `rosterIndex` with warehouse item `warehouseIndex`.
// False, with the reason in the talk window and the refusal sound, when the item is of another
// race or does not fit the slot (or an index is out of range); true when done.
bool EquipFromWarehouse(uint32_t rosterIndex, uint32_t slot, uint32_t warehouseIndex);
// After an exchange in `slot`: spare weapons, armour and shields move into the equipment slots
// they fit, and the carried slots close up.
void RearrangeSpareSlots(uint32_t rosterIndex, uint32_t slot);
// Fills window 55 with the magic and planet values of `item` (blank lines for an empty one).
void BuildItemMagicLine(const ItemRecord& item);
// Sorts the warehouse by the category order of sort button 0..7, each category by falling sum
// of planet values; the free slots end up after the last item.
void SortWarehouse(uint32_t button);

// After an exchange or a sale that empties `slot` of `record`: a spare item of the slot's type
// moves up from the carried slots (4, then 5), and a carried slot 4 left empty takes slot 5's
// item. The spell-item slot is cleared when it named the vacated slot.
void RefillVacatedSlot(CharacterRecord& record, uint32_t slot);

// The inn's warehouse operations on found items (k 0..7) and members' items (i = 6 x party
// member + slot). The questions open the yes/no window; a refusal is said in the talk window.
class WarehouseAgent {
public:
    void AskSendFoundItemToWarehouse(uint32_t k);
    void AskSendMemberItemToWarehouse(uint32_t i);
    void SendFoundItemToWarehouse(uint32_t k);
    void SendMemberItemToWarehouse(uint32_t i);
};

extern WarehouseAgent* GameWarehouseAgent;
