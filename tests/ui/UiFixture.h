#pragma once
// A headless display, the shared blocks and the font object with the coded font, for tests of
// text, windows and menus. Pixels are read from the back page (where text and blits land) and
// from the work buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "engine/Settings.h"
#include "datakit/FontWriter.h"
#include "datakit/WavWriter.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundEffects.h"
#include "support/GameSupport.h"
#include "support/Harness.h"
#include "ui/FontBuffers.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/TownHooks.h"
#include "ui/TownWindows.h"

namespace uitest {

// A stand-in for the town above the windows and menus: the answers the town would give, set by
// the test, and a count of the choices handed to it.
struct FakeTown {
    static inline bool cancelGoesBack = false;
    static inline bool innShown = false;
    static inline bool offering = false;
    static inline TalkEnd talkEnd = TalkEnd::Plain;
    static inline bool kingSpeaks = false;
    static inline bool zoomRunning = false;
    static inline int choicesHandled = 0;

    FakeTown() {
        cancelGoesBack = innShown = offering = kingSpeaks = zoomRunning = false;
        talkEnd = TalkEnd::Plain;
        choicesHandled = 0;
        GameTownHooks.handleChoice = [] { ++choicesHandled; };
        GameTownHooks.cancelGoesBack = [] { return cancelGoesBack; };
        GameTownHooks.innScreenShown = [] { return innShown; };
        GameTownHooks.offeringPending = [] { return offering; };
        GameTownHooks.talkEnded = [] { return talkEnd; };
        GameTownHooks.kingSpeaks = [] { return kingSpeaks; };
        GameTownHooks.pictureZoomRunning = [] { return zoomRunning; };
    }
    ~FakeTown() { GameTownHooks = TownHooks{}; }
};

class UiTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(OpenTestDisplay());
        ASSERT_TRUE(CreateMemoryBlocks());
        ASSERT_TRUE(fonts.Create());
        const std::vector<uint8_t> font = datakit::CodedFont();
        std::memcpy(fonts.font->Lock(), font.data(), font.size());
        fonts.font->Unlock();
        ResetTownWindows();
        ResetMenuInput();
        SubState = 0;
        InputButtons = MouseButtons = 0;
        MouseMode = 0;
    }
    void TearDown() override {
        if (SoundReady) ShutdownSoundEffects();
        DestroyMemoryBlocks();
        HeadlessTest::TearDown();
    }

    static uint8_t* Block(GlobalBlock* block) { return static_cast<uint8_t*>(block->Lock()); }
    static std::vector<uint8_t> Back() { return platform::headless::SurfacePixels(platform::kBackPage); }
    static uint8_t BackAt(int x, int y) { return Back()[static_cast<size_t>(y) * 640 + x]; }
    static uint8_t WorkAt(int x, int y) { return Block(WorkBuffer)[y * 640 + x]; }
    static void FillBack(uint8_t colour) {
        platform::LockedSurface page;
        ASSERT_TRUE(platform::LockSurface(platform::kBackPage, page));
        for (int y = 0; y < page.height; ++y) std::memset(page.pixels + y * page.pitch, colour, page.width);
        platform::UnlockSurface(platform::kBackPage);
    }
    // The glyph of the coded font drawn at (x, y) of a picture, lit pixels in `colour`.
    static int GlyphIn(const std::vector<uint8_t>& picture, int x, int y, uint8_t colour) {
        return datakit::DecodeGlyphCell(
            [&](int cx, int cy) { return picture[static_cast<size_t>(y + cy) * 640 + x + cx] == colour; });
    }

    // Loads 79 short tones as the effects, so that what plays can be read back.
    void StartEffects() { ASSERT_TRUE(testsupport::StartTestEffects(Program())); }
    // Effect numbers started since the last call, in order.
    static std::vector<int> PlayedEffects() { return testsupport::PlayedEffects(); }

    FontBuffers fonts;
    FakeTown town;
};

}  // namespace uitest
