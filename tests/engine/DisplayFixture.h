#pragma once
// A started display on the headless backend, with surfaces whose rows are longer than the
// picture, the nine memory blocks and the display palette.
#include <cstdint>
#include <vector>

#include "engine/Display.h"
#include "engine/MemoryBlocks.h"
#include "engine/Palette.h"
#include "platform/Display.h"
#include "platform/headless/Headless.h"
#include "support/Harness.h"

namespace displaytest {

constexpr int kTestPitch = 704;

class DisplayTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        platform::headless::SetSurfacePitch(kTestPitch);
        ASSERT_TRUE(InitDirectDraw());
        ASSERT_TRUE(CreateMemoryBlocks());
        CreateDisplayPalette();
    }
    void TearDown() override {
        DestroyMemoryBlocks();
        ReleaseDirectDraw();
        HeadlessTest::TearDown();
    }

    static std::vector<uint8_t> Pixels(platform::SurfaceId surface) {
        return platform::headless::SurfacePixels(surface);
    }
    static int PixelAt(platform::SurfaceId surface, int x, int y) {
        return Pixels(surface)[static_cast<size_t>(y) * kScreenWidth + static_cast<size_t>(x)];
    }
    // Writes a whole 640x480 picture into a surface through its lock.
    static void Paint(platform::SurfaceId surface, const std::vector<uint8_t>& picture) {
        platform::LockedSurface locked;
        ASSERT_TRUE(platform::LockSurface(surface, locked));
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                locked.pixels[y * locked.pitch + x] = picture[static_cast<size_t>(y) * kScreenWidth + x];
            }
        }
        platform::UnlockSurface(surface);
    }
    static void Fill(platform::SurfaceId surface, uint8_t value) {
        Paint(surface, std::vector<uint8_t>(static_cast<size_t>(kScreenWidth) * kScreenHeight, value));
    }
    // A picture in which every pixel tells its place.
    static std::vector<uint8_t> Pattern(int seed = 0) {
        std::vector<uint8_t> p(static_cast<size_t>(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                p[static_cast<size_t>(y) * kScreenWidth + x] = static_cast<uint8_t>((x * 7 + y * 13 + seed) % 240);
            }
        }
        return p;
    }
    static uint8_t* Block(GlobalBlock* block) { return static_cast<uint8_t*>(block->Lock()); }
};

}  // namespace displaytest
