#pragma once
// The town with characters: a roster made to order, the steps the player takes through the
// windows (a choice carried out, the windows animated until the next one takes input), real
// frames with keys and clicks, and the texts of items read back.
#include <string>

#include "TownFixture.h"
#include "engine/Input.h"
#include "gamedata/Roster.h"
#include "town/Creation.h"
#include "town/PartyForming.h"
#include "town/TownLists.h"

namespace towntest {

class CharacterTest : public TownTest {
protected:
    void SetUp() override {
        TownTest::SetUp();
        town.BuildMenus();
        Settle();
    }

    // A roster character named by its first kana, e.g. Add("ア").
    CharacterRecord& Add(const char* kana, uint32_t status = 0) {
        const uint32_t i = Saved.rosterCount++;
        CharacterRecord& record = Saved.roster[i];
        record = CharacterRecord{};
        record.rosterIndex = i;
        record.status = status;
        record.age = 20;
        record.level = 3;
        record.hp = record.maxHp = 100;
        record.mp = record.maxMp = 50;
        record.job = 50;
        record.name[0] = FirstGlyph(kana);
        record.name[1] = kGlyphEnd;
        return record;
    }
    static void Join(uint32_t rosterIndex) { Saved.partyIndex[Saved.partyCount++] = static_cast<int32_t>(rosterIndex); }

    // Animates and runs the idle step until window `id` is on top and takes input (or, for a
    // display window, has settled).
    void SettleOn(WindowId id, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            DrawWindows();
            if (WindowStackDepth > 0 && TownWindowId == id && (Windows[id].flags & kWindowBusy) == 0) return;
            if ((SubState & kSubStateMessage) == 0) town.Update();
        }
        FAIL() << "window " << id << " did not come up; top " << TownWindowId;
    }
    void Step(int32_t value, WindowId next) {
        Choose(value);
        SettleOn(next);
    }

    // One real frame: keys read, the menu input chooses and hands over, windows drawn.
    virtual void Frame() {
        input.UpdateInput();
        TownMenuKeyboard();
        DrawWindows();
        platform::headless::Advance(17);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Real frames until window `id` is on top and takes input.
    void FramesUntil(WindowId id, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (WindowStackDepth > 0 && TownWindowId == id && (Windows[id].flags & kWindowBusy) == 0) return;
            Frame();
        }
        FAIL() << "window " << id << " did not come up; top " << TownWindowId;
    }
    // Clicks the item of the top window whose value is `value`.
    void Click(int32_t value) {
        const WindowRecord& w = Windows[TownWindowId];
        const MenuItem* item = w.items;
        while (item->glyph[0] != kGlyphEnd && item->value != value) ++item;
        ASSERT_EQ(item->value, value) << "no item of value " << value << " in window " << TownWindowId;
        MouseMode = 1;
        platform::headless::SetPointer(w.x + static_cast<int>(item->x) + 8, w.y + static_cast<int>(item->y) + 8);
        Frame();
        MouseButtons = kMouseLeft;
        Frame();
        MouseButtons = 0;
        Frames(2);
    }
    void PressKey(platform::Key key) {
        platform::headless::SetKeyDown(key, true);
        Frames(2);
        platform::headless::SetKeyDown(key, false);
        Frames(2);
    }

    // The item's glyphs read back as the text they show.
    static std::string Shown(const MenuItem& item) {
        std::string sjis;
        for (uint32_t i = 0; i < kMenuItemGlyphs && item.glyph[i] != kGlyphEnd; ++i) {
            const uint16_t g = item.glyph[i];
            if (g >= kFontGlyphCount) {
                sjis += "?";
                continue;
            }
            const uint32_t row = g / 188, column = g % 188;
            sjis += static_cast<char>(row < 31 ? 0x81 + row : 0xC1 + row);
            sjis += static_cast<char>(column < 63 ? 0x40 + column : 0x41 + column);
        }
        std::string utf8;
        SjisToUtf8(sjis, utf8);
        return utf8;
    }
    static std::string NameOf(const CharacterRecord& record) {
        MenuItem item{};
        for (uint32_t i = 0; i < kNameGlyphs; ++i) item.glyph[i] = record.name[i];
        item.glyph[kNameGlyphs] = kGlyphEnd;
        return Shown(item);
    }

    Input input;
};

}  // namespace towntest
