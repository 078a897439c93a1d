#pragma once
// Lists the town fills from the current data before it opens them: the character list and the
// dead list, a character's items, the herb mixtures a character can make, the weapon shop's
// luxury goods; and the four standard lines of the current facility's keeper.
#include <cstdint>

#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemRecord.h"
#include "ui/MenuItem.h"
#include "town/TownState.h"

// Walks the roster in order and lists the roster index of each character that passes the filter,
// into DeadListIndex when `second`, else into CharacterListIndex. 0 for a filter past 6.
uint32_t ListCharacters(uint32_t filter, bool second);
// Builds the character list (window 1) or the dead list (window 2) for a filter and opens it
// unless buildOnly or nobody is listed; returns the number of characters listed.
uint32_t OpenCharacterList(uint32_t filter, bool buildOnly, bool deadList);
// The number of characters the last character list held.
uint32_t LastCharacterListCount();
// Builds the open character list (window 1) again from the roster as it is now, with the filter
// it was last built with, and fits its window to the new rows: a facility visit can bring a
// character back or lose one for good while the list waits below it. Nothing when it is not open.
void RefreshCharacterList();

// An item row: the category icon and the name, always 12 cells, then the end mark.
void SetItemRowGlyphs(MenuItem& row, const ItemRecord& item);
// The glyphs of a name of up to 11 characters over an item of eleven blank cells.
void SetNameRow(MenuItem& row, const uint16_t name[kNameGlyphs], uint32_t attr, int32_t column, int32_t rowIndex,
                int32_t value);

// Window 18: one row per filled item slot (medicines only in the weapon shop and the elder's
// house); opens it unless noOpen or nothing is listed. Returns the rows listed.
uint32_t BuildItemList(const CharacterRecord& record, bool noOpen);
// Window 32 and the herb stock window 33: the mixtures the character's herbs allow. Returns the
// number of mixtures; 0 changes nothing.
uint32_t BuildHerbMixList(const CharacterRecord& record, bool noOpen);
// Window 60: the nine luxury goods of ListPage, sold ones greyed. Returns 9.
uint32_t BuildLuxuryGoodsPage(bool noOpen);

// The herb mixture of combination c (bit k: herb k used): its name (24 bytes, Shift-JIS) and
// five parameter bytes; combination 0 is empty.
struct HerbMixRecord {
    char name[24];
    uint8_t bytes[5];
};
static_assert(sizeof(HerbMixRecord) == 29);
const HerbMixRecord* HerbMixTable();
// The 18 luxury goods, two pages of nine.
constexpr uint32_t kLuxuryGoods = 18;
const ItemRecord* LuxuryGoods();

// The keeper of CurrentFacility speaks: in the talk window, or as message page `page`.
void SayNotEnoughMoney(bool asPage, uint32_t page);
void SayAnythingElse(bool asPage, uint32_t page);
void SayTooBad(bool asPage, uint32_t page);
// The keeper's farewell; the facility's talk then ends.
void SayGoodbye();
