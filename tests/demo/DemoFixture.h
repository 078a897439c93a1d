#pragma once
// The opening and the title intro on the headless backend: the display with every surface, the
// memory blocks and palette, and a TOWNDAT.BIN with small title members whose pixels and colours
// say where they came from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/GameGlobals.h"
#include "town/TownFrameSteps.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "datakit/ArchiveWriter.h"
#include "datakit/SheetWriter.h"
#include "demo/OpeningPlayer.h"
#include "demo/SequenceCells.h"
#include "demo/TitleIntro.h"
#include "platform/headless/Headless.h"
#include "engine/Random.h"
#include "support/GameSupport.h"
#include "support/Harness.h"

namespace demotest {

constexpr int kW = 640;
constexpr int kH = 480;
constexpr size_t kScreenBytes = static_cast<size_t>(kW) * kH;
using Bytes = std::vector<uint8_t>;

using testsupport::PaletteBytes;
using testsupport::SameColours;

// Every glyph of the picture font is a solid box in colour 16 + (row of the glyph's cell) mod 16.
inline Bytes PictureFont() {
    Bytes font(65536, 248);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (y % 32 < 24) font[static_cast<size_t>(y) * 256 + x] = static_cast<uint8_t>(16 + (y % 32) % 16);
    return font;
}

// Star image k: an 8x8 box of colour 16 + k at x = 16 k, transparent elsewhere.
inline Bytes StarFile() {
    Bytes file(8512, 0);
    for (int sheet = 0; sheet < 2; ++sheet)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 256; ++x)
                file[static_cast<size_t>(sheet) * 4096 + y * 256 + x] = (x % 16 < 8 && y < 8) ? static_cast<uint8_t>(16 + x / 16) : 248;
    const Bytes palettes = PaletteBytes(datakit::TaggedPalette(64, 40));
    std::memcpy(file.data() + 8256, palettes.data(), palettes.size());
    return file;
}

class DemoTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::headless::SetSurfacePitch(704);
        ASSERT_TRUE(InitDirectDraw());
        ASSERT_TRUE(CreateMemoryBlocks());
        CreateDisplayPalette();
        GameMode = kModeOpening;
        InputButtons = PreviousButtons = MouseButtons = PreviousMouseButtons = 0;
        Opening = 0;
        SeedRandom(1);
    }
    void TearDown() override {
        DestroyMemoryBlocks();
        ReleaseDirectDraw();
        HeadlessTest::TearDown();
    }

    void WriteTitleArchive() {
        Bytes background(kScreenBytes), foreground(static_cast<size_t>(kW) * 432, 248), reveal(304 * 96, 0);
        for (size_t i = 0; i < background.size(); ++i) background[i] = static_cast<uint8_t>(16 + i % 160);
        for (int y = 112; y < 432; ++y)
            for (int x = 0; x < 40; ++x) foreground[static_cast<size_t>(y) * kW + x] = 99;
        const std::vector<datakit::ArchiveMember> members = {
            {"SFONTM1.DAT", PictureFont(), true},
            {"SFONTM1.RGB", PaletteBytes(datakit::TaggedPalette(16, 30))},
            {"STAR.DAT", StarFile(), true},
            {"BGTITLE.RGB", PaletteBytes(datakit::TaggedPalette(160, 50))},
            {"BGTITLE.DAT", background, true},
            {"SPTITLE.DAT", foreground, true},
            {"KESTRYN.DAT", reveal, true},
        };
        const Bytes file = datakit::MakeArchive(members);
        ASSERT_FALSE(file.empty());
        ASSERT_TRUE(Program().Write("TOWNDAT.BIN", std::string(file.begin(), file.end())));
        TownArchiveCurrent = 0;
        ASSERT_TRUE(OpenTownArchive());
    }

    static uint8_t* Block(GlobalBlock* block) { return static_cast<uint8_t*>(block->Lock()); }
    static Bytes Back() { return platform::headless::SurfacePixels(DisplaySurfaces.BackSurface); }
};

}  // namespace demotest
