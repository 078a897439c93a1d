// Screenshots: the BMP file of the page on screen, its numbering and its failures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/Palette.h"
#include "engine/Screenshot.h"
#include "engine/DisplayFixture.h"

namespace {

using displaytest::DisplayTest;
using platform::headless::Fault;

class ScreenshotTest : public DisplayTest {
protected:
    // The number goes in without leading zeros: VELMOR0.BMP, VELMOR98.BMP.
    std::string ReadShot(int n) const { return Program().Read("VELMOR" + std::to_string(n) + ".BMP"); }
    // Builds the value from its highest byte down, as BMP fields are little-endian, so the host's
    // byte order does not matter. The cast to uint8_t is needed because char may be signed, and a
    // byte of 128 or more would otherwise spread its sign over the upper bits.
    static uint32_t U32(const std::string& f, size_t at) {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) {
            v = v << 8 | static_cast<uint8_t>(f[at + static_cast<size_t>(i)]);
        }
        return v;
    }
    static uint32_t U16(const std::string& f, size_t at) {
        return static_cast<uint8_t>(f[at]) | static_cast<uint32_t>(static_cast<uint8_t>(f[at + 1])) << 8;
    }
};

TEST_F(ScreenshotTest, WritesTheScreenBottomUpWithTheFullBrightnessPalette) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        // Red rises, green falls and blue is constant, so swapped channels in the file cannot go
        // unnoticed.
        PaletteEntry e{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0};
        SetMasterPalette(i, 1, &e);
    }
    FadeOut(64, 0);  // the screen is black, the file is not
    std::vector<uint8_t> picture = Pattern(9);
    Paint(DisplaySurfaces.PrimarySurface, picture);
    Fill(DisplaySurfaces.BackSurface, 3);  // only the page on screen counts

    SaveScreenshot();
    std::string f = ReadShot(0);
    // 14 + 40 bytes of headers, 256 * 4 of palette and 640 * 480 of pixels.
    ASSERT_EQ(f.size(), 308278u);
    EXPECT_EQ(f.substr(0, 2), "BM");
    // The pixels start at 14 + 40 + 1024 = 1078. Only the fields at 26 and 28 are 16 bits wide;
    // the entry at 6 reads two reserved 16-bit fields as one.
    const struct {
        size_t offset;
        uint32_t value;
        bool wide;
    } fields[] = {{2, 308278, true}, {6, 0, true},    {10, 1078, true}, {14, 40, true},
                  {18, 640, true},   {22, 480, true}, {26, 1, false},   {28, 8, false},
                  {30, 0, true},     {34, 307200, true}, {38, 0, true}, {42, 0, true},
                  {46, 256, true},   {50, 256, true}};
    for (const auto& field : fields) {
        EXPECT_EQ(field.wide ? U32(f, field.offset) : U16(f, field.offset), field.value)
            << "at offset " << field.offset;
    }
    for (int i : {0, 1, 100, 255}) {
        size_t at = 54 + static_cast<size_t>(i) * 4;
        EXPECT_EQ(static_cast<uint8_t>(f[at]), 7) << i;  // blue first
        EXPECT_EQ(static_cast<uint8_t>(f[at + 1]), 255 - i) << i;
        EXPECT_EQ(static_cast<uint8_t>(f[at + 2]), i) << i;
        EXPECT_EQ(static_cast<uint8_t>(f[at + 3]), 0) << i;
    }
    for (int row : {0, 1, 240, 479}) {
        // Screen row 0 is the last row of the file, at 1078 + 479 * 640. A width of 640 is a
        // multiple of 4, so the rows have no padding.
        const char* fileRow = f.data() + 1078 + static_cast<size_t>(479 - row) * 640;
        EXPECT_EQ(std::memcmp(fileRow, picture.data() + static_cast<size_t>(row) * 640, 640), 0)
            << "screen row " << row;
    }
    EXPECT_EQ(ScreenshotNumber, 1);
}

TEST_F(ScreenshotTest, NumbersRunFromZeroAndStopAtNinetyNine) {
    // Numbering does not look for a free name: the first save of a run takes 0 and overwrites what
    // is there.
    ASSERT_TRUE(Program().Write("VELMOR0.BMP", "an older run's shot"));
    SaveScreenshot();
    EXPECT_EQ(ReadShot(0).size(), 308278u);  // replaced
    SaveScreenshot();
    EXPECT_EQ(ReadShot(1).size(), 308278u);
    EXPECT_EQ(ScreenshotNumber, 2);

    ScreenshotNumber = 98;
    SaveScreenshot();
    EXPECT_EQ(ScreenshotNumber, 99);
    // The new fill shows that a save at number 99 really wrote VELMOR99.BMP. The counter then
    // stays, so no three-digit name comes up.
    Fill(DisplaySurfaces.PrimarySurface, 42);
    SaveScreenshot();
    SaveScreenshot();
    EXPECT_EQ(ScreenshotNumber, 99);
    EXPECT_FALSE(Program().Exists("VELMOR100.BMP"));
    EXPECT_EQ(static_cast<uint8_t>(ReadShot(99)[1078]), 42);
}

TEST_F(ScreenshotTest, UnreadableScreenWritesNothing) {
    // A screen that cannot be locked must not use up a number, or the files would have a gap.
    platform::headless::InjectFault(Fault::Lock, 1);
    SaveScreenshot();
    EXPECT_FALSE(Program().Exists("VELMOR0.BMP"));
    EXPECT_EQ(ScreenshotNumber, 0);
}

TEST_F(ScreenshotTest, NoMemoryForTheImageDoesNothing) {
    platform::headless::InjectFault(Fault::Allocate, 1);
    SaveScreenshot();
    EXPECT_FALSE(Program().Exists("VELMOR0.BMP"));
    EXPECT_EQ(ScreenshotNumber, 0);
}

// Here the number is spent although no file came of it, unlike the lock and memory failures: the
// next save goes to VELMOR1.BMP and VELMOR0.BMP stays missing.
TEST_F(ScreenshotTest, AFileThatCannotBeCreatedIsSkippedButCounted) {
    platform::headless::InjectFault(Fault::Open, 1);
    SaveScreenshot();
    EXPECT_FALSE(Program().Exists("VELMOR0.BMP"));
    EXPECT_EQ(ScreenshotNumber, 1);
    SaveScreenshot();
    EXPECT_TRUE(Program().Exists("VELMOR1.BMP"));
}

}  // namespace
