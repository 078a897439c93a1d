// One whole field frame: the back layer with its parallax copy, the front layer with 64 sprites
// (run lists and pixel by pixel, some with effects) over a map that scrolls a column every four
// frames (so every cell is drawn again then), the overlays, and the presentation of the page.
// Target: well under 1 ms.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/FieldMap.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/RunLists.h"
#include "gamedata/SavedState.h"
#include "platform/headless/Headless.h"

namespace {

// Builds a field of seeded random sheets, cells and sprites on the headless backend, then times
// drawing and presenting it. The constructor brings up the display and memory blocks before the
// map, then sets the global actor table, scroll position and scene state. Each turn draws the back
// layer, then the field frame, then presents the page. The moving benchmark ends a turn with Step,
// which changes those globals for the next one; the still benchmark hides the actors and leaves
// the view where it is.
constexpr int kPitch = 704;
// Step indexes this with framesLeft after the decrement, so with 3, 2 and 1, and gets 4 pixels
// each time; the turn that reaches 0 moves the column instead.
constexpr uint8_t kStepTable[5] = {0, 4, 4, 4, 4};

struct Field {
    FieldMap map;

    Field() {
        platform::headless::Reset();
        platform::headless::SetSurfacePitch(kPitch);
        platform::headless::SetInstantVerticalBlank(true);
        InitDirectDraw();
        CreateMemoryBlocks();
        CreateDisplayPalette();
        BuildTintTables();
        map.Create();
        // The global points at a member of this object, so a Field must stay where it was built;
        // the destructor clears the pointer before it releases the map.
        GameFieldMap = &map;
        map.BuildDissolveMasks();
        // A fixed seed gives the same sheets, cells and sprites in every run, so timings can be
        // compared.
        std::mt19937 rng(5);
        auto fill = [&](FieldBlock b, int transparentPercent) {
            uint8_t* p = static_cast<uint8_t*>(map.Block(b)->Lock());
            for (size_t i = 0; i < map.Block(b)->Size(); ++i) {
                // Opaque bytes run from 128 to 207 and so never equal 248 by chance: the given
                // percentage alone sets the share of 248.
                p[i] = static_cast<int>(rng() % 100) < transparentPercent ? 248 : static_cast<uint8_t>(128 + rng() % 80);
            }
            map.Block(b)->Unlock();
        };
        fill(FieldBlock::TileSheet, 10);
        fill(FieldBlock::ForegroundSheet, 90);
        fill(FieldBlock::ObjectSheet, 40);
        fill(FieldBlock::CharacterSheets, 40);
        MapCell* front = static_cast<MapCell*>(map.Block(FieldBlock::FrontCells)->Lock());
        MapCell* back = static_cast<MapCell*>(map.Block(FieldBlock::BackCells)->Lock());
        for (int i = 0; i < kMapColumns * kMapRows; ++i) {
            const uint32_t t = rng() % 1024;
            // About one cell in five gets the foreground flag, since t is even over 0 to 1023.
            front[i] = MapCell{t, (t % 5 == 0) ? uint32_t{kCellForeground} : 0u, kCellNotAnimated};
            back[i] = MapCell{static_cast<uint32_t>(rng() % 1024), 0, kCellNotAnimated};
        }
        map.Block(FieldBlock::FrontCells)->Unlock();
        map.Block(FieldBlock::BackCells)->Unlock();
        map.ResetScreenMasks();
        map.ResetOverlayMask();
        uint16_t* owner = static_cast<uint16_t*>(map.Block(FieldBlock::WindowOwnerMask)->Lock());
        for (int i = 0; i < kScreenCells; ++i) owner[i] = kNoWindow;
        map.Block(FieldBlock::WindowOwnerMask)->Unlock();

        // The cursor is a global that outlives a Field, so it is put back before this field's run
        // lists are compiled.
        RunListCursor = 0;
        for (Actor& a : ActorTable) a = Actor{0, 0, 0, 0, 0, 0, {}, 0, 0xFFFF, 0, 0, 0, 0, 0, 0, kActorFree, 0, 0, 0, kNoRunList};
        for (int i = 0; i < 64; ++i) {
            // The first four sprites take slots 0 to 3, the other sixty slots 140 to 199; the rest
            // of the table stays free.
            Actor& a = ActorTable[i < 4 ? i : 136 + i];
            a.flags = i < 4 ? 0 : kActorObjectSheet;
            a.width = 2;
            a.height = i < 4 ? 3 : 2;
            a.image = i < 4 ? i : 32 * (i % 16);
            a.priority = i % 11;
            a.state = i % 8 == 0 ? 4 : 0;
            a.stateTimer = 20;
            a.x = static_cast<int32_t>(rng() % 600) + 32;
            a.y = static_cast<int32_t>(rng() % 400);
            if (i >= 4) a.runList = CompileObjectSpriteRuns(static_cast<uint32_t>(a.image), 2, 2);
        }
        ScrollColumn = 20;
        // 16 units to a column: column 20 gives 320, and SceneFrame 160. Step keeps the same
        // relation.
        ScrollPos = 320;
        LastScrollColumn = 200;
        SceneKind = 0;
        SceneVariant = 2;
        SceneFrame = ScrollPos / 2;
        Vsync = 0;
        Saved.partyCount = 0;
    }
    // Teardown runs against the order of setup: map, memory blocks, display.
    ~Field() {
        GameFieldMap = nullptr;
        map.Release();
        DestroyMemoryBlocks();
        ReleaseDirectDraw();
    }

    // The party's step to the right: four frames, the view one column further at the last.
    void Step() {
        if (MoveStep.framesLeft == 0) {
            MoveStep = MoveStepState{4, 1, 4, 0, ScrollColumn < LastScrollColumn ? 1 : -1, 0, 0, 0};
            if (ScrollColumn >= LastScrollColumn) ScrollColumn = 20;
        }
        for (int i = 4; i < 64; ++i) ActorTable[136 + i].x += MoveStep.columnDirection * 4;
        if (--MoveStep.framesLeft == 0) {
            // From column 20 going right, this turn gives column 21, ScrollPos 336 and SceneFrame
            // 168. MoveStep is cleared last because its direction is still needed here.
            ScrollColumn = static_cast<uint8_t>(ScrollColumn + MoveStep.columnDirection);
            ScrollPos = static_cast<uint16_t>(ScrollColumn * 16);
            SceneFrame = ScrollPos / 2;
            MoveStep = MoveStepState{};
        } else {
            MoveStep.pixelMoveX = kStepTable[MoveStep.framesLeft] * MoveStep.columnDirection;
        }
    }
};

void BM_FieldFrame(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        field.map.DrawBackLayer();
        field.map.DrawFieldFrame();
        PresentFrame();
        // Inside the timed loop, so the figure includes moving the sixty sprites.
        field.Step();
    }
}
BENCHMARK(BM_FieldFrame)->Unit(benchmark::kMicrosecond);

// A frame in which nothing moves: only the copies and the overlays.
void BM_StillFieldFrame(benchmark::State& state) {
    Field field;
    for (Actor& a : ActorTable) a.flags |= kActorHidden;
    for (auto _ : state) {
        field.map.DrawBackLayer();
        field.map.DrawFieldFrame();
        PresentFrame();
    }
}
BENCHMARK(BM_StillFieldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
