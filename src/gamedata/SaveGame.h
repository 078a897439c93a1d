#pragma once
// Saved games: ten slots, each the pair SAVE\SAVEn.DAT (the SavedState block) and SAVE\ITEMn.DAT
// (the WarehouseBlock) in the program folder, raw images of the live blocks. A save writes both
// files beside the old ones and renames them into place, so an interrupted save leaves the old
// slot whole; a load reads into temporaries and checks them before the live game changes.
#include <cstdint>
#include <string>

#include "gamedata/SaveCheck.h"
#include "gamedata/SavedState.h"

struct MenuItem;

constexpr uint32_t kSaveSlots = 10;
constexpr uint32_t kSlotMenuItems = 13;
constexpr int32_t kSlotMenuCancel = 10;

std::string SaveStatePath(uint32_t slot);  // "\SAVE\SAVEn.DAT"
std::string SaveItemPath(uint32_t slot);   // "\SAVE\ITEMn.DAT"

// Writes both files of the slot, with a header of the local date and time and the kind (0 the
// town; k >= 1 scenario number k - 1). False, with a message to the player, when the slot could
// not be written; the slot's old files and the game's own header are then as they were.
bool SaveGame(uint32_t slot, uint16_t kind);

// Reads both files of a slot into the given blocks and checks them; nothing live changes. A
// missing item file gives an empty warehouse.
bool ReadSaveSlot(uint32_t slot, SavedState& state, WarehouseBlock& warehouse,
                  SaveProblem& problem);

// Replaces the live blocks with a slot's save and caps the herb counts. A missing or damaged save
// is refused with a message to the player and a log line, and the game stays as it was; `fault`
// (when given) receives what was wrong, or no fault.
bool LoadGame(uint32_t slot, SaveProblem* fault = nullptr);

// Caps the five herb counts of every roster and party character at 9.
void ClampHerbCounts();

// True when the state file of some slot opens for reading.
bool AnySaveExists();

// The first 12 bytes of a slot's state file; false when it cannot be read.
bool ReadSaveHeader(uint32_t slot, SaveHeader& header);

// The 13 items of the town's save window (34) or load window (35): the heading, one line per
// slot with its date, time and place, and the cancel line (value 10).
enum class SlotMenu : uint8_t { Save, Load };
void BuildSaveSlotMenu(MenuItem* items, SlotMenu menu);
