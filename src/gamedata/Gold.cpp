/*
 * Fills the gold window from the saved roster and moves gold between the characters in it.
 * OpenGoldDistribution writes the rows into GoldWindowItems, where a name item carries its roster
 * index as value. SplitGoldEvenly and GatherGoldTo change Saved.roster directly and leave those
 * items alone, so the amounts shown stay old until OpenGoldDistribution runs again, with
 * rebuildOnly when the window need not be opened.
 */
#include "gamedata/Gold.h"

#include "gamedata/SavedState.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace {

// A saved count above kRosterSize is cut to it, so loops bounded by this result stay inside
// Saved.roster.
uint32_t RosterCount() { return Saved.rosterCount < kRosterSize ? Saved.rosterCount : kRosterSize; }

// An item of eleven blank cells holding a character's name.
void SetNameItem(MenuItem& item, const CharacterRecord& record, uint32_t attr, int32_t column,
                 int32_t row, int32_t value) {
    SetMenuItem(item, Sjis("　　　　　　　　　　　"), attr, column, row, value);
    for (uint32_t g = 0; g < kNameGlyphs - 1 && record.name[g] != kGlyphEnd; ++g) {
        item.glyph[g] = record.name[g];
    }
}

// Later tests overwrite earlier ones: training hides the party mark, and years since death hide
// both.
uint16_t StatusMark(uint32_t rosterIndex) {
    const CharacterRecord& record = Saved.roster[rosterIndex];
    uint16_t mark = kGlyphSpace;
    if (InParty(Saved, rosterIndex)) {
        mark = kGlyphInParty;
    }
    if (record.training != 0) {
        mark = kGlyphInTraining;
    }
    if (record.yearsSinceDeath != 0) {
        mark = kGlyphDead;
    }
    return mark;
}

}  // namespace

void OpenGoldDistribution(bool rebuildOnly) {
    const uint32_t count = RosterCount();
    uint32_t n = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const CharacterRecord& record = Saved.roster[i];
        const int32_t row = static_cast<int32_t>(i);
        SetNameItem(GoldWindowItems[n++], record, kAttrNormal, 0, row, row);

        MenuItem& mark = GoldWindowItems[n++];
        SetMenuItem(mark, Sjis("　"), kAttrNormal, 11, row, kValueNone);
        mark.glyph[0] = StatusMark(i);

        MenuItem& gold = GoldWindowItems[n++];
        SetMenuItem(gold, Sjis("　　　　　"), kAttrHeading, 13, row, kValueNone);
        NumberToGlyphs(gold.glyph, 5, static_cast<int32_t>(record.gold), 5, false, kGlyphSpace);
    }
    // Names use the values 0 to count - 1, so count is free to stand for this command.
    // GatherGoldTo ignores that value, as it is past the last roster index.
    SetMenuItem(GoldWindowItems[n++], Sjis("分配する　　　　　　　"), kAttrHighlight, 0,
                static_cast<int32_t>(count), static_cast<int32_t>(count));
    SetEndItem(GoldWindowItems[n]);
    if (rebuildOnly) {
        return;
    }
    OpenWindow(GoldWindowItems, kWindowGoldShare,
               {.column = 10, .row = 9, .width = 18, .height = count + 1, .columns = 1, .rows = count + 1});
}

void SplitGoldEvenly() {
    const uint32_t count = RosterCount();
    if (count == 0) {
        return;
    }
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        total += Saved.roster[i].gold;
    }
    const uint64_t share = total / count;
    uint64_t rest = total % count;
    for (uint32_t i = 0; i < count; ++i) {
        // With three characters and 200 gold the share is 66 and the rest 2, so they get 68, 66
        // and 66. What kMaxMoney cuts off becomes the rest for the next character.
        const uint64_t want = share + rest;
        const uint64_t held = want > kMaxMoney ? kMaxMoney : want;
        Saved.roster[i].gold = static_cast<uint32_t>(held);
        rest = want - held;
    }
}

void GatherGoldTo(uint32_t rosterIndex) {
    const uint32_t count = RosterCount();
    if (rosterIndex >= count) {
        return;
    }
    uint32_t& target = Saved.roster[rosterIndex].gold;
    // Whole passes are taken at once: each giver gives one piece a pass, so m passes move m pieces
    // from each of them, as long as nobody runs dry and the target does not fill up.
    while (target < kMaxMoney) {
        uint32_t givers = 0;
        uint32_t smallest = kMaxMoney;
        for (uint32_t j = 0; j < count; ++j) {
            const uint32_t gold = Saved.roster[j].gold;
            if (j != rosterIndex && gold > 0) {
                ++givers;
                smallest = gold < smallest ? gold : smallest;
            }
        }
        if (givers == 0) {
            return;
        }
        const uint32_t room = kMaxMoney - target;
        // Either limit ends the loop in time: taking the smallest purse removes a giver, and room
        // / givers leaves less room than there are givers. With room 5 and purses of 100, 40 and
        // 10, one pass leaves room 2; the next round has no whole pass, so the first two givers in
        // roster order give one piece each.
        const uint32_t passes = room / givers < smallest ? room / givers : smallest;
        uint32_t single = passes == 0 ? room : 0;  // a last pass that fills the target part-way
        for (uint32_t j = 0; j < count; ++j) {
            uint32_t& gold = Saved.roster[j].gold;
            if (j == rosterIndex || gold == 0) {
                continue;
            }
            uint32_t give = passes;
            if (single > 0) {
                give = 1;
                --single;
            }
            gold -= give;
            target += give;
        }
    }
}
