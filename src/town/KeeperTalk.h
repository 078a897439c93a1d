#pragma once
// What the keepers of the wizard's house, the elder's house, the audience room and the magic
// academy say: talk lines and message pages put together from texts, names and numbers at
// given cells, the request window ("お願いします" / "やっぱりやめます") and what follows every
// answer to it, and the price modifier of the visitor.
#include <cstdint>

#include "gamedata/CharacterRecord.h"
#include "ui/MenuItem.h"

// The item slot (or the spell) the keeper's quote is about.
extern uint32_t ChosenIndex;

// Items of the talk window or of one message page, filled in order and ended by Finish.
class TalkLines {
public:
    // The talk window: Finish marks it for redraw.
    static TalkLines Talk();
    // Message page `page`: Finish switches message mode on and makes it the last page. A page
    // past the ten is refused: nothing is written.
    static TalkLines Page(uint32_t page);

    TalkLines& Text(const char* utf8, uint32_t attr, int32_t column, int32_t row);
    // A Shift-JIS text of at most `bytes` bytes (an item's name), without its trailing
    // full-width spaces.
    TalkLines& Name(const char* sjis, uint32_t bytes, uint32_t attr, int32_t column, int32_t row);
    // A character's name over eleven full-width spaces.
    TalkLines& CharacterName(const CharacterRecord& record, uint32_t attr, int32_t column, int32_t row);
    // A count in `cells` cells, led by blanks; a count too large for them shows its largest.
    TalkLines& Number(int64_t value, int32_t cells, int32_t column, int32_t row, uint32_t attr = kAttrHeading);
    // Appends a text to the last item written.
    TalkLines& Append(const char* utf8);
    TalkLines& AppendSjis(const char* sjis, uint32_t bytes);
    void Finish();

private:
    TalkLines(MenuItem* items, int32_t page) : items_(items), page_(page) {}
    MenuItem* Next();
    MenuItem* items_;
    int32_t page_;  // -1 the talk window
    uint32_t count_ = 0;
};

// Up to three plain lines (246) in the talk window or on a page; null lines are left out.
void KeeperSays(const char* line1, const char* line2 = nullptr, const char* line3 = nullptr);
void KeeperPage(uint32_t page, const char* line1, const char* line2 = nullptr, const char* line3 = nullptr);

// The visitor (SelectedCharacter) and its price modifier: KRM with the equipment's KRM bonus,
// which also becomes the bonus of ComputeEquipmentBonus.
CharacterRecord& Visitor();
int32_t VisitorModifier();
// A price with a modifier, never below 0 however large the modifier.
int32_t QuotePrice(int64_t price, int32_t modifier);
// Takes a paid price from GOLD, which stays within 0..65535.
void PayGold(CharacterRecord& record, int32_t price);

// Opens the request window below the talk.
void OpenRequestWindow();
// After every answer to the request window: the gold banner shows the visitor's GOLD again and
// the request window closes.
void EndRequest();
