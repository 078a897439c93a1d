// Tracks: when their cels' objects exist, which cel a frame draws, the free-behind rule, and
// palette tracks brightening their range of the display palette.
#include "DemoFixture.h"
#include "datakit/OpeningWriter.h"
#include "demo/DemoTrack.h"

namespace {

using namespace demotest;
namespace hl = platform::headless;

// Steps tracks through their frames on the headless display and reads the outcome from the back
// buffer or the display palette. UpdateAtFrame creates and drops the cels' objects, so it must run
// before DrawAtFrame can show anything; drawing a batch track can drop objects too. Palette tracks
// take colours from a buffer, which LoadBmpPalette can fill, and SetPaletteLevel puts them on the
// display at a given brightness. Blank cels read no file, so empty folder names are enough for
// them.
const std::array<std::string, 3> kNoFolders;

class DemoTrackTest : public DemoTest {};

// A blank cel shows as its fill colour over the whole screen at power 64.
void BlankCels(DemoTrack& track, int count, uint16_t start) {
    track.celCount = static_cast<uint32_t>(count);
    for (int c = 0; c < count; ++c) {
        track.celTypes[static_cast<size_t>(c)] = kCelBlank;
        track.celStart[static_cast<size_t>(c)] = start;
        track.celNames[static_cast<size_t>(c)] = "blank";
    }
}

TEST_F(DemoTrackTest, ATrackShowsItsCelsFromTheirStartToTheSpanEnd) {
    DemoTrack track(31, false);
    track.spanStart = 10;
    track.spanEnd = 40;
    BlankCels(track, 1, 10);
    // The span includes its start and excludes its end: the object exists from frame 10 to 39 and
    // is gone at 40.
    for (int f = 0; f <= 41; ++f) {
        track.UpdateAtFrame(static_cast<uint16_t>(f), kNoFolders);
        EXPECT_EQ(track.objects[0] != nullptr, f >= 10 && f < 40) << f;
        // The object exists only after the update, so its colour has to be set between update and
        // drawing.
        if (track.objects[0]) track.objects[0]->fillIndex = 77;
        // Without clearing, the 77 of frame 39 would still be on the page at frame 40.
        ClearBackBuffer(DisplaySurfaces.BackSurface, nullptr);
        track.DrawAtFrame(static_cast<uint16_t>(f), DisplaySurfaces.BackSurface, true);
        EXPECT_EQ(Back()[1000] == 77, f >= 10 && f < 40) << f;
    }
}

TEST_F(DemoTrackTest, ABatchTrackDrawsTheCelItsNumbersNameAndFreesTheOnesLongBehind) {
    DemoTrack track(5, false);
    track.spanStart = 0;
    track.spanEnd = 5;
    track.batch = 1;
    // An object is dropped once its cel is more than this many behind the one drawn: drawing cel 2
    // drops cel 0 and keeps cel 1.
    track.freeBehind = 1;
    BlankCels(track, 3, 0);
    const uint8_t numbers[5] = {0, 0, 1, 1, 2};
    std::copy(std::begin(numbers), std::end(numbers), track.pictureNumber.begin());
    // One update creates all three objects, because every cel starts at frame 0.
    track.UpdateAtFrame(0, kNoFolders);
    for (int c = 0; c < 3; ++c) track.objects[static_cast<size_t>(c)]->fillIndex = static_cast<uint32_t>(20 + c);
    for (int k = 0; k < 5; ++k) {
        track.DrawAtFrame(static_cast<uint16_t>(k), DisplaySurfaces.BackSurface, true);
        EXPECT_EQ(Back()[5000], 20 + numbers[k]) << k;
        EXPECT_EQ(track.objects[0] != nullptr, k < 4) << "drawing cel 2 frees cel 0, " << k;
    }
    EXPECT_NE(track.objects[1], nullptr) << "the cel before keeps its object";
    // A number naming a cel that does not exist draws nothing.
    track.pictureNumber[4] = 99;
    // Clears the 22 left by cel 2, so that a 0 proves nothing was drawn.
    ClearBackBuffer(DisplaySurfaces.BackSurface, nullptr);
    track.DrawAtFrame(4, DisplaySurfaces.BackSurface, true);
    EXPECT_EQ(Back()[5000], 0);
}

TEST_F(DemoTrackTest, PaletteTracksBrightenTheirRangeOnTheDisplay) {
    OpeningPalette buffer;
    for (auto& c : buffer) c = {100, 60, 200, 0};
    struct Case {
        int32_t parameter;
        uint16_t mode;
        int level;
        platform::PaletteColour expected;
    };
    // The parameter is first x 1000 + last, so 16111 means entries 16 to 111. In mode 0, level 32
    // halves the colour. Above 64 the weights are 127 - level for the colour and level - 64 for
    // 255, so at 127 each channel is 255 x 63 >> 6 = 251. Mode 3331 shifts all three channels and
    // 3111 red alone: ten levels from 64 are worth 100, held within 0 and 255.
    const Case cases[] = {
        {16111, 0, 32, {50, 30, 100, 0}},
        {16111, 0, 127, {251, 251, 251, 0}},
        {16111, 0, 96, {175, 156, 224, 0}},  // (c x 31 + 255 x 32) >> 6
        {16111, 3331, 74, {200, 160, 255, 0}},
        {16111, 3111, 74, {200, 60, 200, 0}},
        {16111, 3111, 54, {0, 60, 200, 0}},
        {16111, 9990, 64, {100, 60, 200, 0}},
    };
    for (const Case& c : cases) {
        // A track remembers the level it last set, so each case starts with a new one.
        DemoTrack track(10, false);
        track.celParameter = c.parameter;
        track.mode = c.mode;
        track.celTypes[0] = kCelPalette;
        EXPECT_TRUE(track.SetPaletteLevel(c.level, buffer));
        const auto shown = hl::CurrentPalette();
        for (int i : {16, 111}) {
            EXPECT_EQ(std::vector<int>({shown[i].r, shown[i].g, shown[i].b}),
                      std::vector<int>({c.expected.r, c.expected.g, c.expected.b}))
                << c.mode << " at " << c.level << ", entry " << i;
        }
        // The buffer has red 100 in every entry, so a range one entry too wide would show here.
        EXPECT_EQ(shown[15].r, 0) << "outside the range";
        EXPECT_EQ(shown[112].r, 0);
    }
    // The same level twice sets the display once; entries 0 and 255 never change.
    DemoTrack whole(10, false);
    // 255 reads as 0 x 1000 + 255, the whole palette.
    whole.celParameter = 255;
    whole.celTypes[0] = kCelPalette;
    const int uploads = hl::PaletteUploadCount();
    EXPECT_TRUE(whole.SetPaletteLevel(64, buffer));
    EXPECT_FALSE(whole.SetPaletteLevel(64, buffer));
    EXPECT_EQ(hl::PaletteUploadCount(), uploads + 1);
    EXPECT_EQ(hl::CurrentPalette()[0].r, 0);
    EXPECT_EQ(hl::CurrentPalette()[255].r, 0);
    EXPECT_EQ(hl::CurrentPalette()[254].r, 100);
}

TEST_F(DemoTrackTest, APaletteCelCopiesItsRangeFromAPlainOrPackedPicture) {
    datakit::Bitmap picture = datakit::MakeBitmap(4, 4);
    // Red rises while green falls, so a shifted entry or swapped channels cannot pass: entry 20 is
    // (20, 235, 7).
    for (int i = 0; i < 256; ++i) picture.palette[static_cast<size_t>(i)] = {uint8_t(i), uint8_t(255 - i), 7};
    const std::string folder = platform::ProgramFolder() + "\\";
    ASSERT_TRUE(Program().Write("pal.bmp", [&] { auto b = datakit::WriteBmp(picture); return std::string(b.begin(), b.end()); }()));
    SetArchiveName(0, "op_data.bin");
    const Bytes archive = datakit::MakeOpeningArchive({datakit::MakePackedBmp(picture)});
    ASSERT_TRUE(Program().Write("op_data.bin", std::string(archive.begin(), archive.end())));
    for (const char* name : {"pal.bmp", "00000."}) {
        DemoTrack track(10, false);
        track.celTypes[0] = kCelPalette;
        track.celNames[0] = name;
        // Entries 20 to 30, both included. The buffer starts at zero, so 19 and 31 must still be
        // zero afterwards.
        track.celParameter = 20030;
        OpeningPalette buffer{};
        track.LoadBmpPalette(buffer, {folder, "", ""});
        EXPECT_EQ(buffer[19].r, 0) << name;
        EXPECT_EQ(std::vector<int>({buffer[20].r, buffer[20].g, buffer[20].b}), std::vector<int>({20, 235, 7})) << name;
        EXPECT_EQ(buffer[30].r, 30) << name;
        EXPECT_EQ(buffer[31].r, 0) << name;
    }
}

}  // namespace
