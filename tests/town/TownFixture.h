#pragma once
// The town on the headless backend: the display with every surface (rows longer than the
// picture), the memory blocks and palette, the font object with the coded font, the town screen
// and the town object, and a TOWNDAT.BIN made from whatever members a test gives it. Sound
// effects are loaded on request so that what plays can be read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/GameGlobals.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "datakit/ArchiveWriter.h"
#include "datakit/FontWriter.h"
#include "datakit/SheetWriter.h"
#include "datakit/WavWriter.h"
#include "gamedata/PassYears.h"
#include "gamedata/SavedState.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessAudio.h"
#include "sound/SoundEffects.h"
#include "support/GameSupport.h"
#include "support/Harness.h"
#include "town/Town.h"
#include "town/TownMenus.h"
#include "town/TownScreen.h"
#include "town/TownState.h"
#include "ui/FontBuffers.h"
#include "ui/Glyphs.h"
#include "ui/MenuInput.h"
#include "ui/MessagePages.h"
#include "ui/Sjis.h"
#include "ui/TownWindows.h"

namespace towntest {

constexpr int kPitch = 704;
constexpr int kW = 640;
constexpr int kH = 480;
constexpr size_t kScreenBytes = static_cast<size_t>(kW) * kH;

using Bytes = std::vector<uint8_t>;

using testsupport::PaletteBytes;
using testsupport::SameColours;

// A 640x480 background whose pixels (16..111) tell their place, then its 96 colours.
inline Bytes BackgroundMember(int seed, uint8_t tag) {
    Bytes bytes(kScreenBytes);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) bytes[static_cast<size_t>(y) * kW + x] = static_cast<uint8_t>(16 + (x + 3 * y + seed) % 96);
    const Bytes colours = PaletteBytes(datakit::TaggedPalette(96, tag));
    bytes.insert(bytes.end(), colours.begin(), colours.end());
    return bytes;
}

// A keeper member: the shown picture (rows 0..255) in one colour, its frames (rows 256..511)
// telling their place, 384 unread bytes, then 48 colours.
inline Bytes KeeperMember(uint8_t shown, uint8_t tag) {
    Bytes bytes(131072, shown);
    for (int y = 256; y < 512; ++y)
        for (int x = 0; x < 256; ++x) bytes[static_cast<size_t>(y) * 256 + x] = static_cast<uint8_t>((x * 5 + y * 7) % 200);
    bytes.resize(131456, 0);
    const Bytes colours = PaletteBytes(datakit::TaggedPalette(48, tag));
    bytes.insert(bytes.end(), colours.begin(), colours.end());
    return bytes;
}

// An item with a name, a slot type, a race mask and its planet values.
inline ItemRecord TestItem(const char* utf8, uint8_t type, uint8_t races, std::array<uint8_t, 7> planets = {}) {
    ItemRecord item{};
    SetItemName(item, Sjis(utf8));
    item.slotType = type;
    item.raceMask = races;
    std::copy(planets.begin(), planets.end(), item.planets);
    return item;
}

class TownTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::headless::SetSurfacePitch(kPitch);
        platform::headless::SetInstantVerticalBlank(true);
        ASSERT_TRUE(InitDirectDraw());
        ASSERT_TRUE(CreateMemoryBlocks());
        CreateDisplayPalette();
        ASSERT_TRUE(fonts.Create());
        const Bytes font = datakit::CodedFont();
        std::memcpy(fonts.font->Lock(), font.data(), font.size());
        fonts.font->Unlock();
        std::memset(&Saved, 0, sizeof(Saved));
        for (int32_t& index : Saved.partyIndex) index = -1;
        ResetTownWindows();
        ResetMenuInput();
        SubState = 0;
        // The passing of years keeps its counts between calls, as the game needs; a test that
        // leaves a re-make pending must not hand it to the next one.
        RemakeCount = 0;
        YearsToAnnounce = 0;
        InputButtons = MouseButtons = 0;
        TownArchiveCurrent = 0;
        ASSERT_TRUE(screen.Init());
        GameTownScreen = &screen;
        GameTown = &town;
    }
    void TearDown() override {
        GameTown = nullptr;
        GameTownScreen = nullptr;
        screen.Release();
        if (SoundReady) ShutdownSoundEffects();
        DestroyMemoryBlocks();
        ReleaseDirectDraw();
        HeadlessTest::TearDown();
    }

    // Writes TOWNDAT.BIN with these members and makes it the current archive.
    void WriteTownArchive(const std::vector<datakit::ArchiveMember>& members) {
        const Bytes file = datakit::MakeArchive(members);
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(Program().Write("TOWNDAT.BIN", std::string(file.begin(), file.end())));
        TownArchiveCurrent = 0;
        ASSERT_TRUE(OpenTownArchive());
    }

    static uint8_t* Block(GlobalBlock* block) { return static_cast<uint8_t*>(block->Lock()); }
    static uint8_t WorkAt(int x, int y) { return Block(WorkBuffer)[y * kW + x]; }
    static Bytes Pixels(platform::SurfaceId surface) { return platform::headless::SurfacePixels(surface); }
    static uint8_t PixelAt(platform::SurfaceId surface, int x, int y) {
        return Pixels(surface)[static_cast<size_t>(y) * kW + x];
    }
    // The coded font's glyph drawn at (x, y) of a picture, lit pixels in `colour`.
    static int GlyphIn(const Bytes& picture, int x, int y, uint8_t colour) {
        return datakit::DecodeGlyphCell(
            [&](int cx, int cy) { return picture[static_cast<size_t>(y + cy) * kW + x + cx] == colour; });
    }
    // The first glyph of a fixed text.
    static uint16_t FirstGlyph(const char* utf8) {
        const char* sjis = Sjis(utf8);
        return SjisPairToGlyph(static_cast<uint8_t>(sjis[0]), static_cast<uint8_t>(sjis[1]));
    }
    // True when the item's text is exactly the fixed text.
    static bool Says(const MenuItem& item, const char* utf8) {
        uint16_t glyphs[kMenuItemGlyphs];
        const char* sjis = Sjis(utf8);
        SjisToGlyphs(sjis, std::strlen(sjis), glyphs, kMenuItemGlyphs);
        for (size_t i = 0; i < kMenuItemGlyphs; ++i) {
            if (item.glyph[i] != glyphs[i]) return false;
            if (glyphs[i] == kGlyphEnd) return true;
        }
        return false;
    }

    // Runs the windows' animations and the town's idle step until a menu on top takes input
    // (a display window on top is where the idle step goes on).
    void Settle(int limit = 80) {
        for (int i = 0; i < limit; ++i) {
            DrawWindows();
            if (WindowStackDepth > 0 && IsTopWindowActive() && Windows[TownWindowId].kind == WindowKind::Menu) return;
            if ((SubState & kSubStateMessage) == 0) town.Update();
        }
        FAIL() << "the windows did not settle; top " << TownWindowId;
    }
    // Animates the windows without the idle step.
    static void Animate(int frames) {
        for (int i = 0; i < frames; ++i) DrawWindows();
    }
    void Choose(int32_t value) {
        MenuChoice = value;
        town.HandleMenuChoice();
        MenuChoice = -1;
    }

    // Loads 79 short tones as the effects, so that what plays can be read back.
    void StartEffects() { ASSERT_TRUE(testsupport::StartTestEffects(Program())); }
    // Effect numbers started since the last call, in order.
    static std::vector<int> PlayedEffects() { return testsupport::PlayedEffects(); }

    FontBuffers fonts;
    TownScreen screen;
    Town town;
};

}  // namespace towntest
