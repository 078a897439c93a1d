#pragma once
// A field map over a started headless display, for the renderer's tests: sheets, cells and
// masks within reach, every renderer input at rest (no scroll, no step, no sprites, no windows,
// no wipe, no panel), and helpers that write windows the way the window operations do.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/Display.h"
#include "engine/GameGlobals.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/FieldMap.h"
#include "field/FieldScene.h"
#include "field/FieldTestSupport.h"
#include "field/FieldView.h"
#include "field/FieldWindows.h"
#include "field/RunLists.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "platform/headless/Headless.h"
#include "script/ScriptEngine.h"

namespace fieldtest {

constexpr int kRenderPitch = 704;  // surface rows longer than the picture
constexpr size_t kCellBytes = kMapColumns * kMapRows * sizeof(MapCell);

class RenderTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        platform::headless::SetSurfacePitch(kRenderPitch);
        ASSERT_TRUE(InitDirectDraw());
        CreateDisplayPalette();
        BuildTintTables();
        ASSERT_TRUE(Map().BuildDissolveMasks());
        ResetRendererInputs();
    }
    void TearDown() override {
        ReleaseDirectDraw();
        FieldTest::TearDown();
    }

    static void ResetRendererInputs() {
        ScrollPos = 0;
        ScrollColumn = 0;
        LastScrollColumn = 216;
        SceneFrame = 0;
        SceneKind = 0;
        SceneVariant = 1;
        AutoScroll = 0;
        MoveStep = MoveStepState{};
        SceneCounters = SceneCounterState{};
        std::memset(BackRowOffsets, 0, sizeof(BackRowOffsets));
        BossGauge = BossGaugeState{};
        StatusPanelShown = 0;
        ShowFPS = 0;
        MouseMode = 0;
        MapTransition = 0;
        MapExitFlag = 0;
        FieldWindowDepth = 0;
        MessageWindow = MessageWindowState{};
        Saved.partyCount = 0;
        ScriptRun = ScriptRunState{};
        RunListCursor = 0;
        for (Actor& a : ActorTable) {
            a = Actor{};
            a.flags = kActorFree;
            a.link = 0xFFFF;
            a.runList = kNoRunList;
        }
    }

    uint8_t* Sheet(FieldBlock which) { return BlockAs<uint8_t>(which); }
    MapCell* Front() { return BlockAs<MapCell>(FieldBlock::FrontCells); }
    MapCell* Back() { return BlockAs<MapCell>(FieldBlock::BackCells); }
    uint16_t* Mask(FieldBlock which) { return BlockAs<uint16_t>(which); }

    // What the player would see of the back page: 640 x 480 without padding.
    static std::vector<uint8_t> Page() { return platform::headless::SurfacePixels(DisplaySurfaces.BackSurface); }
    static std::vector<uint8_t> Layer(platform::SurfaceId s) { return platform::headless::SurfacePixels(s); }
    static void FillSurface(platform::SurfaceId s, uint8_t value) {
        platform::LockedSurface locked;
        ASSERT_TRUE(platform::LockSurface(s, locked));
        for (int y = 0; y < locked.height; ++y) std::memset(locked.pixels + y * locked.pitch, value, locked.width);
        platform::UnlockSurface(s);
    }

    // Tile t painted in one colour per row: colour base + row (never 248).
    void PaintTile(uint8_t* sheet, int tile, uint8_t colour) {
        for (int y = 0; y < 16; ++y) {
            std::memset(sheet + ((tile / 16) * 16 + y) * kSheetWidth + (tile % 16) * 16, colour + y, 16);
        }
    }
    // Every front and back cell of the map shows tile `tile`.
    void FillLayer(MapCell* cells, uint32_t tile) {
        for (int i = 0; i < kMapColumns * kMapRows; ++i) cells[i] = MapCell{tile, 0, kCellNotAnimated};
    }

    // A window's operations: the cells it covers are owned by a window (or by none) and drawn
    // again on the next frame.
    void MarkWindowArea(uint32_t column, uint32_t row, uint32_t width, uint32_t height, uint16_t owner) {
        uint16_t* owners = Mask(FieldBlock::WindowOwnerMask);
        for (uint32_t c = column; c < column + width && c < 40; ++c) {
            for (uint32_t r = row; r < row + height && r < 30; ++r) {
                const int i = static_cast<int>(c * 30 + r);
                owners[i] = owner;
                Mask(FieldBlock::FrontShownMask)[i] = kShownRedraw;
                Mask(FieldBlock::BackShownMask)[i] = kShownRedraw;
                Mask(FieldBlock::WindowRedrawMask)[i] = kRedrawWindow;
            }
        }
    }
    // Pushes a field window with a plain frame and the given inside glyph.
    FieldWindow& OpenWindow(uint32_t column, uint32_t row, uint32_t width, uint32_t height, uint32_t style,
                            uint16_t glyph) {
        if (FieldWindowDepth > 0) {
            // The window below is drawn again in its covered look.
            const FieldWindow& below = FieldWindowStack[FieldWindowDepth - 1];
            MarkWindowArea(below.column, below.row, below.width, below.height, kOwnerFrame);
        }
        FieldWindow& w = FieldWindowStack[FieldWindowDepth++];
        w.column = column;
        w.row = row;
        w.width = width;
        w.height = height;
        w.style = style;
        for (uint32_t r = 0; r < height; ++r) {
            for (uint32_t c = 0; c < width; ++c) {
                const bool edge = r == 0 || c == 0 || r + 1 == height || c + 1 == width;
                const uint16_t piece = static_cast<uint16_t>((r == 0 ? 0 : r + 1 == height ? 16 : 8) +
                                                             (c == 0 ? 0 : c + 1 == width ? 2 : 1));
                w.cells[r * width + c] = WindowCell{edge ? kNoGlyph : glyph, 246, piece};
            }
        }
        MarkWindowArea(column, row, width, height, kOwnerFrame);
        return w;
    }
    void CloseWindow() {
        const FieldWindow& w = FieldWindowStack[--FieldWindowDepth];
        MarkWindowArea(w.column, w.row, w.width, w.height, kNoWindow);
        // Cells that a window still open below covers stay its own.
        for (uint32_t k = 0; k < FieldWindowDepth; ++k) {
            const FieldWindow& o = FieldWindowStack[k];
            MarkWindowArea(o.column, o.row, o.width, o.height, kOwnerFrame);
        }
    }

    // A sprite actor of the object sheet at (x, y).
    Actor& PlaceObject(int index, int x, int y, int image, int width, int height, int priority = 5) {
        Actor& a = ActorTable[index];
        a = Actor{};
        a.x = x;
        a.y = y;
        a.width = width;
        a.height = height;
        a.image = image;
        a.priority = priority;
        a.link = 0xFFFF;
        a.flags = kActorObjectSheet;
        a.runList = kNoRunList;
        return a;
    }
};

}  // namespace fieldtest
