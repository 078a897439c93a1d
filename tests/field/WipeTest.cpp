// Screen wipes: the dither pattern frame by frame, the load request, the hold on the wipe-in
// while the new map's music starts (and only then: the music never waits for a wipe-in), and the
// black hidden cells on the page.
#include <cstdint>
#include <vector>

#include "field/RenderFixture.h"
#include "sound/BgmTable.h"

namespace fieldtest {
namespace {

class WipeTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ScrollColumn = 10;
        ScrollPos = 160;
        BgmRequest.pending = 0;
    }
    // Hidden cells of the view, as a 40 x 30 picture of 0 and 1 (row by row).
    std::vector<int> HiddenView() {
        std::vector<int> out;
        for (int r = 0; r < 30; ++r) {
            for (int c = 0; c < 40; ++c) out.push_back((Front()[(ScrollColumn + c) * 30 + r].flags & kCellHidden) ? 1 : 0);
        }
        return out;
    }
    int HiddenCount() {
        int n = 0;
        for (int v : HiddenView()) n += v;
        return n;
    }
};

TEST_F(WipeTest, WipeOutHidesTheViewInNineStepsOfTwoFramesThenAsksForTheLoad) {
    MapExitFlag = 1;
    MapTransition = kTransitionWipeOut;
    // Cells per position of the 3 x 3 block: rows r mod 3 = k are 10 rows; columns c mod 3 = 0
    // are 14, the others 13. The wipe-out adds (0,0), (0,1), (0,2), (1,2), (2,2), (2,1), (2,0),
    // (1,0), (1,1).
    const int added[9] = {140, 130, 130, 130, 130, 130, 140, 140, 130};
    int expected = 0;
    for (int frame = 0; frame < 18; ++frame) {
        if (frame % 2 == 0) expected += added[frame / 2];
        Map().WipeOutStep();
        EXPECT_EQ(HiddenCount(), expected) << "frame " << frame;
        EXPECT_EQ(MapTransition, kTransitionWipeOut | (frame + 1));
    }
    EXPECT_EQ(expected, 1200);
    Map().WipeOutStep();  // counter 18: nothing more to hide; the load is asked for
    EXPECT_EQ(MapTransition, kTransitionLoadRequested);
    EXPECT_FALSE(FieldWipeRunning());
    // The columns beside the view keep their state.
    EXPECT_EQ(Front()[9 * 30].flags & kCellHidden, 0u);
    EXPECT_EQ(Front()[50 * 30].flags & kCellHidden, 0u);
}

TEST_F(WipeTest, TheFirstStepsOfEachDirectionTakeTheirOwnCorner) {
    ApplyWipePattern(0, true);
    std::vector<int> view = HiddenView();
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 40; ++c) EXPECT_EQ(view[r * 40 + c], r % 3 == 0 && c % 3 == 0 ? 1 : 0) << c << "," << r;
    }
    ApplyWipePattern(8, true);
    EXPECT_EQ(HiddenCount(), 1200);
    ApplyWipePattern(0, false);  // the wipe-in opens from the centre of each block
    view = HiddenView();
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 40; ++c) EXPECT_EQ(view[r * 40 + c], r % 3 == 1 && c % 3 == 1 ? 0 : 1) << c << "," << r;
    }
    ApplyWipePattern(9, false);  // past the last step: nothing
    EXPECT_EQ(HiddenCount(), 1200 - 130);
}

// A map load that requests new music starts the wipe-in at once: the music step does not wait
// for a wipe-in, the wipe-in waits only while the request is pending, so both go through.
TEST_F(WipeTest, AMapLoadWithNewMusicFinishesItsWipeIn) {
    Map().SetColumnsHidden(ScrollColumn, ScrollColumn + 39, true);
    MapExitFlag = 1;
    MapTransition = kTransitionWipeIn;
    BgmRequest.pending = 1;
    int frames = 0;
    for (; frames < 40 && MapTransition != 0; ++frames) {
        // The main loop: the music step at the start of the frame, the wipe step after drawing.
        if (BgmRequest.pending != 0 && !WipeHoldsBgmChange(kModeScenario, FieldWipeRunning(), FieldWipeInRequested())) {
            BgmRequest.pending = 0;
        }
        if (FieldWipeInRequested()) FieldWipeInStep();
    }
    EXPECT_EQ(MapTransition, 0);
    EXPECT_EQ(MapExitFlag, 0u);
    EXPECT_EQ(frames, 19);
    EXPECT_EQ(HiddenCount(), 0);
}

TEST_F(WipeTest, APendingRequestHoldsTheWipeInWhereItStandsAndAWipeOutHoldsTheMusic) {
    Map().SetColumnsHidden(ScrollColumn, ScrollColumn + 39, true);
    MapTransition = kTransitionWipeIn | 5;
    BgmRequest.pending = 1;
    const int hidden = HiddenCount();
    Map().WipeInStep();
    EXPECT_EQ(MapTransition, kTransitionWipeIn | 5);
    EXPECT_EQ(HiddenCount(), hidden);
    EXPECT_FALSE(WipeHoldsBgmChange(kModeScenario, FieldWipeRunning(), FieldWipeInRequested()));
    MapTransition = kTransitionWipeOut | 3;
    EXPECT_TRUE(WipeHoldsBgmChange(kModeScenario, FieldWipeRunning(), FieldWipeInRequested()));
    MapTransition = kTransitionLoadRequested;
    EXPECT_FALSE(WipeHoldsBgmChange(kModeScenario, FieldWipeRunning(), FieldWipeInRequested()));
}

TEST_F(WipeTest, HiddenCellsAreBlackOverSpritesUntilTheWipeEnds) {
    PaintTile(Sheet(FieldBlock::TileSheet), 1, 130);
    PaintTile(Sheet(FieldBlock::ObjectSheet), 0, 90);
    PaintTile(Sheet(FieldBlock::ObjectSheet), 1, 90);
    FillLayer(Front(), 1);
    FillLayer(Back(), 1);
    Map().ResetScreenMasks();
    Map().ResetOverlayMask();
    Map().SetColumnsHidden(ScrollColumn + 5, ScrollColumn + 5, true);  // screen column 5
    PlaceObject(136, ScrollPos + 72, 100, 0, 2, 1);  // over screen columns 4 and 5
    MapExitFlag = 1;
    Map().DrawBackLayer();
    Map().DrawFieldFrame();
    std::vector<uint8_t> page = Page();
    EXPECT_EQ(page[100 * 640 + 72], 90);       // the sprite (its first row) over a shown cell
    EXPECT_EQ(page[100 * 640 + 88], 0);        // over a hidden cell: black
    EXPECT_EQ(page[200 * 640 + 88], 0);        // a hidden cell without a sprite: black
    EXPECT_EQ(page[200 * 640 + 72], 130 + 8);  // a shown cell: its tile (row 8 of the tile)
    // The wipe is over: hidden cells are no longer blacked, and the ones a sprite passes show it.
    MapExitFlag = 0;
    Map().SetColumnsHidden(ScrollColumn + 5, ScrollColumn + 5, false);
    Map().ResetScreenMasks();
    Map().DrawFieldFrame();
    page = Page();
    EXPECT_EQ(page[100 * 640 + 88], 90);
    EXPECT_EQ(page[200 * 640 + 88], 130 + 8);
}

}  // namespace
}  // namespace fieldtest
