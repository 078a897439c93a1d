#pragma once
// What every facility of the town shares: the visitor and its price modifier, quotes that can
// never go below nothing, paying and receiving gold within its bound, the request window
// ("お願いします" / "やっぱりやめます") and the tail that ends every answer to it, the keeper's
// wording by mood, and talk lines made of several pieces placed at columns.
#include <cstdint>
#include <string>

#include "gamedata/CharacterRecord.h"
#include "gamedata/ItemRecord.h"
#include "ui/MenuItem.h"
#include "ui/MessagePages.h"
#include "ui/WindowIds.h"
// RefillVacatedSlot, which every facility that buys or takes an item calls.
#include "town/WarehouseAgent.h"
#include "town/TownState.h"

// The request window's answers.
enum : int32_t { kRequestYes = 0, kRequestNo = kValueBack };

// The character visiting the facility (SelectedCharacter).
CharacterRecord& Visitor();
// KRM plus the equipment's KRM bonus: the modifier of every price a character is quoted. Leaves
// EquipmentBonus set for the character.
int32_t PriceModifierOf(const CharacterRecord& record);

// A buying price: PriceWithModifier, never below 0 however high the modifier.
int32_t BuyingPrice(int64_t base, int32_t modifier);
// A selling price: half of SellPriceWithModifier, never below 0.
int32_t SellingPrice(int64_t base, int32_t modifier);
// (sum of the seven planet values + 1) x 10: what an item is worth to the shops.
int32_t ItemWorth(const ItemRecord& item);

// Takes `price` from the character's gold; false (nothing taken) when the gold does not cover it.
bool PayGold(CharacterRecord& record, int32_t price);
// Adds to the character's gold, which stops at 65,535.
void ReceiveGold(CharacterRecord& record, int32_t amount);

// The refusal sound: the answer's sound stopped, the refusal played.
void PlayRefusalSound();
// The first free slot of `first`, then the carried slots 4 and 5; -1 when all are taken.
int32_t FreeSlotFor(const CharacterRecord& record, uint32_t first);

// The keeper's wording by KeeperFrame: 0 neutral, 1 good, 2 evil.
const char* ByMood(const char* neutral, const char* good, const char* evil);

// The request window under the talk, opened now or once the message pages are read.
void OpenRequestWindow();
void OpenRequestWindowAfterPages();
// An answer chosen in the request window: "お願いします" runs `accepted`, "やっぱりやめます" plays
// its sound and runs `declined`; either way the tail follows. Other values do nothing.
void AnswerRequest(int32_t value, void (*accepted)(), void (*declined)());
// The usual way to decline: "too bad", then "anything else?" once it is read.
void DeclineWithAnythingElse();
// The tail of every answer to the request window: the gold banner shows the visitor's gold again
// and the request window closes.
void EndRequest();
// The gold banner (window 13) shows the visitor's gold and is redrawn.
void RefreshGoldBanner();

// The facility's farewell, read with one press; the visit then leaves the facility.
void SayFarewell();
// A character in training cannot go out: its name and "は現在修行中です" until one press.
void TalkInTraining(const CharacterRecord& record, int32_t column, int32_t row);

// A character's name (its glyphs and end mark) written over an item's text.
void WriteNameGlyphs(MenuItem& item, const CharacterRecord& record);

// An item's Shift-JIS name without the full-width spaces that pad it.
std::string TrimmedItemName(const ItemRecord& item);
// Glyph count of a Shift-JIS text (two bytes a character).
int32_t SjisCells(const std::string& sjis);

// A list window lost a row in place: one row shorter, without opening again.
void ShrinkListWindow(WindowId id);

// Talk lines made of pieces placed at columns, for the talk window or a message page.
class TalkLines {
public:
    TalkLines();
    // A fixed UTF-8 text at a cell.
    TalkLines& Text(const char* utf8, uint32_t attr, int32_t column, int32_t row);
    // A Shift-JIS text at a cell.
    TalkLines& Sjis(const std::string& sjis, uint32_t attr, int32_t column, int32_t row);
    // A count right-aligned in `cells` digit cells over blanks.
    TalkLines& Number(int32_t value, int32_t cells, uint32_t attr, int32_t column, int32_t row);
    // A character's name, written over eleven full-width spaces.
    TalkLines& Name(const CharacterRecord& record, uint32_t attr, int32_t column, int32_t row);
    // An item's name without its padding, followed by a fixed text; the column after both.
    int32_t ItemNameThen(const ItemRecord& item, const char* utf8, int32_t row);

    // Into the talk window (redrawn), or as message page `page`.
    void Show() const;
    void SetPage(uint32_t page) const;

private:
    MenuItem* Next();
    MenuItem items_[kTalkItems];
    uint32_t count_ = 0;
};
