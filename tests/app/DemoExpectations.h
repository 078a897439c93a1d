#pragma once
// The run over the demo data that both backends play: the opening skipped by Enter, some of the
// title intro, Enter into the town, the main menu moved by a key and chosen by Enter (a refusal
// that one more Enter reads away), SAVE chosen by the mouse and left by Escape, and the window
// closed. Checks between the steps look at the game's own state and at the picture on screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/GameGlobals.h"
#include "engine/Palette.h"
#include "demo/SequenceCells.h"
#include "demo/TitleIntro.h"
#include "app/GameScript.h"
#include "platform/Display.h"
#include "platform/Pointer.h"
#include "town/TownMenus.h"
#include "town/TownState.h"
#include "ui/Glyphs.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace e2e {

// Where the town's key navigation puts the pointer for an item: its middle.
inline void ItemCentre(WindowId window, uint32_t index, int& x, int& y) {
    const WindowRecord& w = Windows[window];
    const MenuItem& item = w.items[index];
    x = w.x + static_cast<int>(item.x) + 8 * static_cast<int>(item.count);
    y = w.y + static_cast<int>(item.y) + 8;
}

inline void ExpectPointerOn(WindowId window, uint32_t index) {
    int x = 0, y = 0, px = 0, py = 0;
    ItemCentre(window, index, x, y);
    platform::GetPointer(px, py);
    EXPECT_EQ(px, x) << "item " << index;
    EXPECT_EQ(py, y) << "item " << index;
}

inline bool TalkSays(const char* utf8) {
    uint16_t glyphs[kMenuItemGlyphs];
    const char* sjis = Sjis(utf8);
    SjisToGlyphs(sjis, std::strlen(sjis), glyphs, kMenuItemGlyphs);
    for (size_t i = 0; i < kMenuItemGlyphs; ++i) {
        if (TalkItems[0].glyph[i] != glyphs[i]) return false;
        if (glyphs[i] == kGlyphEnd) return true;
    }
    return false;
}

// The picture on screen as the player sees it.
inline std::vector<uint32_t> VisibleFrame() {
    std::vector<uint32_t> argb(640 * 480);
    EXPECT_TRUE(platform::ReadVisibleFrame(argb.data()));
    return argb;
}

inline int Brightness(uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

// `wallClock`: the run is paced by the host's clock (the SDL backend), so how far the title has
// gone after a number of frames depends on how busy the machine is.
inline void AddDemoRun(GameScript& s, bool wallClock = false) {
    using platform::Key;
    s.WaitMode(kModeOpening, 5);
    s.Frames(5);
    s.Key(Key::Enter);
    s.WaitMode(kModeTitle, 5);
    s.Frames(60);
    s.Check([wallClock] {
        // Stars drift over the black screen before the story begins.
        int moving = 0;
        for (const StarRecord& star : Stars) moving += star.delay == 0 ? 1 : 0;
        EXPECT_GT(moving, 0);
        if (wallClock && Title.state != 0) return;  // a slow machine is already in the story
        EXPECT_EQ(Title.state, 0u);
        const std::vector<uint32_t> frame = VisibleFrame();
        int lit = 0;
        for (uint32_t pixel : frame) lit += Brightness(pixel) > 150 ? 1 : 0;
        EXPECT_GT(lit, 0) << "stars are seen";
        EXPECT_LT(lit, 640 * 48) << "the rest is night";
    });
    s.Key(Key::Enter);
    s.WaitMode(kModeTown, 5);
    s.WaitWindow(kWindowMainMenu, 600);
    s.Check([] {
        EXPECT_EQ(BackgroundKind, kBackgroundMenu);
        EXPECT_EQ(WindowStackDepth, 1u);
        // A new game starts on "キャラクターを作成"; with an empty roster the party's and the
        // characters' commands are greyed.
        ExpectPointerOn(kWindowMainMenu, kCommandCreate);
        const MenuItem* menu = TownMenuList(kWindowMainMenu);
        EXPECT_EQ(menu[kCommandDepart].attr, kAttrGreyed);
        EXPECT_EQ(menu[kCommandCreate].attr, kAttrNormal);
        EXPECT_EQ(HelpIndex, 0u);
        // The menu's text is drawn in the bright text colour on the dark window.
        const std::vector<uint32_t> frame = VisibleFrame();
        int bright = 0, dark = 0;
        for (int y = 160; y < 340; ++y) {
            for (int x = 160; x < 480; ++x) {
                const int b = Brightness(frame[static_cast<size_t>(y) * 640 + x]);
                bright += b > 500 ? 1 : 0;
                dark += b < 200 ? 1 : 0;
            }
        }
        EXPECT_GT(bright, 500) << "menu text";
        EXPECT_GT(dark, 20000) << "window fill";
    });
    s.Key(Key::Down);
    s.Frames(2);
    s.Check([] { ExpectPointerOn(kWindowMainMenu, kCommandDelete); });
    s.Key(Key::Enter);
    s.Wait("refusal", 300, [] {
        return TownWindowId == kWindowTalk && (Windows[kWindowTalk].flags & kWindowBusy) == 0 &&
               (SubState & kSubStateMessage) != 0;
    });
    s.Check([] {
        EXPECT_TRUE(TalkSays("削除できるキャラクターがいません"));
        EXPECT_EQ(TalkItems[0].attr, kAttrHeading);
        EXPECT_EQ(PendingCommand, kCommandDelete);
    });
    s.Key(Key::Enter);
    s.WaitWindow(kWindowMainMenu, 300);
    // The mouse: onto "ＳＡＶＥ" and click.
    s.PointerAt([] {
        int x = 0, y = 0;
        ItemCentre(kWindowMainMenu, kCommandSave, x, y);
        return std::pair<int, int>{x, y};
    });
    s.Frames(3);
    s.Click();
    s.WaitWindow(kWindowSave, 300);
    s.Check([] { EXPECT_EQ(PendingCommand, kCommandSave); });
    s.Key(Key::Escape);
    s.WaitWindow(kWindowMainMenu, 300);
    s.Check([] { EXPECT_EQ(WindowStackDepth, 1u); });
    s.CloseWindow();
}

}  // namespace e2e
