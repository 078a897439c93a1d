#pragma once
// A headless test with empty saved blocks and helpers that make small rosters.
#include <cstring>
#include <initializer_list>
#include <string>

#include "gamedata/SavedState.h"
#include "support/Harness.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"

class GamedataTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ClearBlocks();
    }

    static void ClearBlocks() {
        std::memset(&Saved, 0, sizeof(Saved));
        std::memset(&Warehouse, 0, sizeof(Warehouse));
        for (int32_t& index : Saved.partyIndex) {
            index = kNoMember;
        }
    }

    // Adds a living character to the roster: a young male fighter unless changed afterwards.
    static CharacterRecord& AddCharacter(const char* utf8Name) {
        const uint32_t i = Saved.rosterCount++;
        CharacterRecord& record = Saved.roster[i];
        std::memset(&record, 0, sizeof(record));
        record.rosterIndex = i;
        record.statMax = 20;
        record.age = 20;
        record.lifespan = 70;
        record.job = 0;
        record.magicSlot = -1;
        SetName(record, utf8Name);
        return record;
    }

    static void SetName(CharacterRecord& record, const char* utf8) {
        const char* sjis = Sjis(utf8);
        for (uint16_t& g : record.name) {
            g = kGlyphEnd;
        }
        SjisToGlyphs(sjis, std::strlen(sjis), record.name, 12);
    }

    static void SetParty(std::initializer_list<int32_t> indices) {
        Saved.partyCount = 0;
        for (int32_t& index : Saved.partyIndex) {
            index = kNoMember;
        }
        for (int32_t index : indices) {
            Saved.partyIndex[Saved.partyCount++] = index;
        }
    }

    // The glyphs of a UTF-8 text.
    static std::u16string Glyphs(const char* utf8) {
        const char* sjis = Sjis(utf8);
        uint16_t out[64];
        const uint32_t n = SjisToGlyphs(sjis, std::strlen(sjis), out, 64);
        return std::u16string(out, out + n);
    }

    // An item's glyphs before its end mark.
    static std::u16string Text(const MenuItem& item) {
        return std::u16string(item.glyph, item.glyph + GlyphStringLength(item.glyph, kMenuItemGlyphs));
    }

    // A name row: the name's glyphs over eleven blank cells.
    static std::u16string NameRow(const char* utf8) {
        std::u16string row = Glyphs(utf8);
        row.resize(11, kGlyphSpace);
        return row;
    }
};
