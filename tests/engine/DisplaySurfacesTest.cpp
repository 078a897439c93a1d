// Starting the display, and the copies between the work buffers and the surfaces.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/MemoryBlocks.h"
#include "engine/Settings.h"
#include "engine/DisplayFixture.h"

namespace {

using displaytest::DisplayTest;
using platform::headless::Fault;

// 307200 bytes, one per pixel with rows of 640 end to end. Memory blocks and the vectors from
// Pixels have this layout; a locked surface doesn't, as its rows are 704 bytes apart under the
// fixture.
constexpr size_t kScreenBytes = static_cast<size_t>(kScreenWidth) * kScreenHeight;

class SurfacesTest : public DisplayTest {};

// Built on the plain headless harness, because these tests call InitDirectDraw themselves and need
// to see it fail. TearDown releases the display a second time after tests that already did so, so
// a repeated release must do no harm.
class DirectDrawStartTest : public testsupport::HeadlessTest {
protected:
    void TearDown() override {
        ReleaseDirectDraw();
        HeadlessTest::TearDown();
    }
};

TEST_F(DirectDrawStartTest, CreatesBothPagesAndKeyedLayers) {
    Surface = 1;  // a placement hint only: nothing else changes
    ASSERT_TRUE(InitDirectDraw());
    EXPECT_TRUE(platform::headless::MessageBoxes().empty());
    const DisplaySurfaceSet& s = DisplaySurfaces;
    EXPECT_EQ(s.PrimarySurface, platform::kFrontPage);
    EXPECT_EQ(s.BackSurface, platform::kBackPage);
    ASSERT_NE(s.FrontLayerSurface, platform::kNoSurface);
    ASSERT_NE(s.BackLayerSurface, platform::kNoSurface);
    EXPECT_TRUE(DisplayReady());

    // The layers' key is 248: a keyed blit leaves the target where the layer holds 248.
    for (platform::SurfaceId layer : {s.FrontLayerSurface, s.BackLayerSurface}) {
        platform::LockedSurface locked;
        ASSERT_TRUE(platform::LockSurface(layer, locked));
        // The fill covers the full pitch, including the bytes beyond the visible 640. Pixel 5 is
        // then the one place the keyed blit should copy; pixel 6 keeps the back page's starting 0.
        // The layer has to be unlocked before it is blitted.
        std::memset(locked.pixels, 248, static_cast<size_t>(locked.pitch) * kScreenHeight);
        locked.pixels[5] = 9;
        platform::UnlockSurface(layer);
        ASSERT_TRUE(platform::Blit(layer, {0, 0, 640, 480}, s.BackSurface, 0, 0, true));
        std::vector<uint8_t> back = platform::headless::SurfacePixels(s.BackSurface);
        EXPECT_EQ(back[5], 9);
        EXPECT_EQ(back[6], 0);
    }

    EXPECT_TRUE(ReleaseDirectDraw());
    EXPECT_FALSE(DisplayReady());
    EXPECT_EQ(DisplaySurfaces.FrontLayerSurface, platform::kNoSurface);
    EXPECT_EQ(DisplaySurfaces.BackLayerSurface, platform::kNoSurface);
    EXPECT_FALSE(DisplaySurfaces.DirectDraw);
}

TEST_F(DirectDrawStartTest, EachFailingStepShowsOneBoxAndFails) {
    const Fault faults[] = {Fault::DisplayOpen, Fault::DisplayExclusive, Fault::DisplayMode,
                            Fault::DisplayPages, Fault::DisplaySurface, Fault::DisplayColourKey};
    for (Fault fault : faults) {
        SCOPED_TRACE(static_cast<int>(fault));
        // Reset drops the boxes and faults of the previous round, so exactly one box can be
        // expected each time. The release at the end of a round must succeed however far the start
        // had got.
        platform::headless::Reset();
        platform::headless::InjectFault(fault, 1);
        EXPECT_FALSE(InitDirectDraw());
        const auto& boxes = platform::headless::MessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "ＤｉｒｅｃｔＤｒａｗの初期化に失敗しました。");
        EXPECT_EQ(boxes[0].caption, "ヴェルモランド");
        EXPECT_TRUE(ReleaseDirectDraw());
    }
}

TEST_F(SurfacesTest, WorkBufferReachesTheBackPageRowByRow) {
    std::vector<uint8_t> picture = Pattern();
    // The buffer's rows lie 640 bytes apart and the page's 704. Copying the picture in one piece
    // would put row 1 at x = 640 of row 0's memory, 64 bytes too early, and shear the picture.
    std::memcpy(Block(WorkBuffer), picture.data(), kScreenBytes);
    CopyWorkBufferToBack();
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), picture);
}

TEST_F(SurfacesTest, ALockThatFailsCopiesNothing) {
    Fill(DisplaySurfaces.BackSurface, 77);
    std::memset(Block(WorkBuffer), 1, kScreenBytes);
    // The fault is set after Fill, which locks the surface as well and would use it up. The work
    // buffer holds 1 and the page 77, so a stray copy would be visible.
    platform::headless::InjectFault(Fault::Lock, 1);
    CopyWorkBufferToBack();
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 320, 240), 77);
}

TEST_F(SurfacesTest, ClearScreenLeavesBothPagesBlack) {
    // The pages get different pictures, so each has to be cleared for itself.
    Paint(DisplaySurfaces.PrimarySurface, Pattern(1));
    Paint(DisplaySurfaces.BackSurface, Pattern(2));
    std::memset(Block(WorkBuffer), 5, kScreenBytes);
    ClearScreen();
    std::vector<uint8_t> black(kScreenBytes, 0);
    EXPECT_EQ(Pixels(DisplaySurfaces.PrimarySurface), black);
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), black);
    EXPECT_EQ(Block(WorkBuffer)[1000], 0);
    // The next flip shows no stale picture either.
    platform::Flip();
    EXPECT_EQ(Pixels(DisplaySurfaces.PrimarySurface), black);
}

TEST_F(SurfacesTest, ShowScreenBufferPutsTheWorkBufferOnBothPages) {
    Vsync = 0;  // the screen operations flip whatever the setting
    std::vector<uint8_t> picture = Pattern(3);
    std::memcpy(Block(WorkBuffer), picture.data(), kScreenBytes);
    // Flips are counted from here, as starting the display may have made some. The picture must be
    // on the back page too, or the next flip would bring up an older one.
    int flips = platform::headless::FlipCount();
    ShowScreenBuffer();
    EXPECT_EQ(platform::headless::FlipCount(), flips + 1);
    EXPECT_EQ(Pixels(DisplaySurfaces.PrimarySurface), picture);
    EXPECT_EQ(Pixels(DisplaySurfaces.BackSurface), picture);
}

TEST_F(SurfacesTest, CaptureCopiesEverythingButTheTransparentIndex) {
    struct Case {
        int source;
        platform::SurfaceId surface;
        int target;
        GlobalBlock* block;
    };
    // The table is built inside the test because the surface numbers and block pointers exist only
    // once SetUp has run.
    const Case cases[] = {
        {kCaptureBack, DisplaySurfaces.BackSurface, kCaptureToWorkBuffer, WorkBuffer},
        {kCaptureFrontLayer, DisplaySurfaces.FrontLayerSurface, kCaptureToCaptureBlock, CaptureBlock},
        {kCaptureBackLayer, DisplaySurfaces.BackLayerSurface, kCaptureToWorkBuffer, WorkBuffer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        std::vector<uint8_t> picture(kScreenBytes, kTransparentIndex);
        // Three pixels are solid: the first, the last of row 0, and one in the last row at 479 *
        // 640 + 100 = 306660. They catch a wrong row step or a loop that stops early. The block is
        // filled with 200 beforehand, so places under transparent pixels must still read 200.
        picture[0] = 1;
        picture[639] = 2;
        picture[479 * 640 + 100] = 3;
        Paint(c.surface, picture);
        std::memset(Block(c.block), 200, kScreenBytes);
        CaptureSurface(c.source, c.target);
        const uint8_t* out = Block(c.block);
        EXPECT_EQ(out[0], 1);
        EXPECT_EQ(out[639], 2);
        EXPECT_EQ(out[479 * 640 + 100], 3);
        EXPECT_EQ(out[1], 200);
        EXPECT_EQ(out[640 * 480 - 1], 200);
    }
}

TEST_F(SurfacesTest, CaptureFromAnAllTransparentSurfaceLeavesTheTargetAlone) {
    Fill(DisplaySurfaces.FrontLayerSurface, kTransparentIndex);
    std::vector<uint8_t> before = Pattern(4);
    std::memcpy(Block(CaptureBlock), before.data(), kScreenBytes);
    CaptureSurface(kCaptureFrontLayer, kCaptureToCaptureBlock);
    EXPECT_EQ(std::memcmp(Block(CaptureBlock), before.data(), kScreenBytes), 0);
}

TEST_F(SurfacesTest, LostSurfacesAreRestoredAndReported) {
    // With nothing lost the answer is false. After two losses one call restores both surfaces and
    // returns true, and the next is false again, so a caller can take true as news of a loss.
    EXPECT_FALSE(RestoreLostSurfaces());
    platform::headless::MarkSurfaceLost(DisplaySurfaces.BackLayerSurface);
    platform::headless::MarkSurfaceLost(DisplaySurfaces.PrimarySurface);
    EXPECT_TRUE(RestoreLostSurfaces());
    EXPECT_FALSE(platform::IsSurfaceLost(DisplaySurfaces.BackLayerSurface));
    EXPECT_FALSE(platform::IsSurfaceLost(DisplaySurfaces.PrimarySurface));
    EXPECT_FALSE(RestoreLostSurfaces());
}

TEST_F(SurfacesTest, MemoryBlocksHaveTheirSizesInOrder) {
    // Sizes follow the order of MemoryBlocks, and the loop runs to kMemoryBlockCount, so a new
    // block needs an entry here at the same position. Index 2, WorkBuffer, is 640 * 480 bytes.
    const size_t sizes[] = {307200, 65536, 307200, 307200, 65536, 4096, 131072, 327680, 4096};
    for (int i = 0; i < kMemoryBlockCount; ++i) {
        // Each table entry points at the global pointer and not at the block, so the current value
        // is read through two steps.
        ASSERT_NE(*MemoryBlocks[i].block, nullptr) << MemoryBlocks[i].name;
        EXPECT_EQ((*MemoryBlocks[i].block)->Size(), sizes[i]) << MemoryBlocks[i].name;
    }
    EXPECT_STREQ(MemoryBlocks[2].name, "WorkBuffer");
    DestroyMemoryBlocks();
    EXPECT_EQ(WorkBuffer, nullptr);
    // Creation stops at the first block whose memory is refused; what exists stays.
    platform::headless::InjectFault(Fault::Allocate, 1);
    EXPECT_FALSE(CreateMemoryBlocks());
    // A block pointer that is set doesn't mean creation succeeded; the return value tells that.
    // The fixture's TearDown then destroys this partial set, so DestroyMemoryBlocks has to cope
    // with null pointers.
    EXPECT_NE(BackgroundBlock, nullptr);
    EXPECT_EQ(ZoomBlock, nullptr);
}

}  // namespace
