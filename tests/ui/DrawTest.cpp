#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>

#include "UiFixture.h"
#include "ui/Glyphs.h"
#include "ui/MenuItem.h"
#include "ui/Sjis.h"
#include "support/LogCapture.h"

namespace {

using uitest::UiTest;

// A glyph from 16 strings of '#' and '.'.
std::vector<uint8_t> FontWith(uint16_t glyph, const std::array<std::string, 16>& rows) {
    std::vector<uint8_t> font(datakit::kFontFileSize, 0);
    uint16_t bits[16];
    for (int r = 0; r < 16; ++r) {
        bits[r] = 0;
        for (int c = 0; c < 16; ++c) bits[r] = static_cast<uint16_t>(bits[r] | (c < static_cast<int>(rows[r].size()) && rows[r][c] == '#' ? 0x8000u >> c : 0));
    }
    datakit::SetGlyph(font, glyph, bits);
    return font;
}

std::string Render(const uint8_t cell[256], int row) {
    std::string s;
    for (int c = 0; c < 16; ++c) {
        const uint8_t p = cell[row * 16 + c];
        s += p == 248 ? '.' : p == 1 ? 'o' : p == 12 ? 'w' : p == 246 ? '#' : p == 254 ? 'a' : p == 253 ? 'b' : p == 252 ? 'c' : p == 244 ? 'h' : '?';
    }
    return s;
}

const std::array<std::string, 16> kBar = {
    "................", "................", "....##..........", "................",
    "................", "................", "................", "................",
    "................", "................", "......#.........", "................",
    "................", "................", "........#.......", "..#.....#.....##",
};

TEST(GlyphRaster, OutlineAndShadingByRow) {
    const auto font = FontWith(5, kBar);
    uint8_t cell[256];
    RasterGlyph(font.data(), 5, kAttrNormal, true, true, cell);
    EXPECT_EQ(Render(cell, 1), "....oo..........");
    EXPECT_EQ(Render(cell, 2), "...o##o.........");
    EXPECT_EQ(Render(cell, 3), "....oo..........");
    EXPECT_EQ(Render(cell, 10), ".....oao........");  // rows 10..11 in 254
    EXPECT_EQ(Render(cell, 14), "..o....oco....oo");  // rows 14..15 in 252
    EXPECT_EQ(Render(cell, 15), ".oco...oco...occ");
    // Other colours are not shaded; in a window the outline is 12 and nothing is shaded.
    RasterGlyph(font.data(), 5, kAttrHighlight, true, true, cell);
    EXPECT_EQ(Render(cell, 15), ".oho...oho...ohh");
    RasterGlyph(font.data(), 5, kAttrNormal, false, true, cell);
    EXPECT_EQ(Render(cell, 14), "..w....w#w....ww");
    // Rows 12..13 shade to 253.
    const auto low = FontWith(6, {"", "", "", "", "", "", "", "", "", "", "", "", "#...............",
                                  "", "", ""});
    RasterGlyph(low.data(), 6, kAttrNormal, true, true, cell);
    EXPECT_EQ(Render(cell, 12), "bo..............");
}

TEST(GlyphRaster, UnderlineStopsShortOfBottomRowPixels) {
    const auto font = FontWith(5, kBar);
    uint8_t cell[256];
    RasterGlyph(font.data(), 5, kAttrUnderlined, true, true, cell);
    // Bottom row lit at 2, 8, 14 and 15: the line runs in 246 (shaded as row 15) everywhere
    // except one pixel beside each of them, and those gaps take the outline.
    EXPECT_EQ(Render(cell, 15), "cococccococccocc");
    EXPECT_EQ(Render(cell, 14), "o.o.oooocoooo.oo");
    // Without underlining (the help line's strings) 255 is just a colour.
    RasterGlyph(font.data(), 5, kAttrUnderlined, true, false, cell);
    EXPECT_EQ(cell[15 * 16 + 0], 248);
    EXPECT_EQ(cell[15 * 16 + 2], 255);
}

TEST(GlyphRaster, CodesOutsideTheFontAreBlank) {
    std::vector<uint8_t> font(datakit::kFontFileSize, 0xFF);
    uint8_t cell[256];
    for (uint16_t g : {uint16_t{8836}, uint16_t{0x6FFF}, uint16_t{0xFFFE}}) {
        RasterGlyph(font.data(), g, kAttrNormal, true, true, cell);
        EXPECT_EQ(std::count(cell, cell + 256, 248), 256) << g;
    }
    RasterGlyph(nullptr, 3, kAttrNormal, true, true, cell);
    EXPECT_EQ(std::count(cell, cell + 256, 248), 256);
}

class ItemDrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Window 3 at pixel (32, 48).
        Windows[kWindowFacilities].x = 32;
        Windows[kWindowFacilities].y = 48;
    }
    MenuItem item{};
};

TEST_F(ItemDrawTest, TextGoesToTheBackPageAndTheWorkBufferAtTheWindowsPlace) {
    const char* text = Sjis("はい");
    SetMenuItem(item, text, kAttrNormal, 2, 1, 0);
    EXPECT_EQ(item.count, 2u);
    EXPECT_EQ(item.x, 48u);
    EXPECT_EQ(item.y, 32u);
    DrawItemText(item, kAttrNormal, item.x, item.y, 3, true);
    const auto back = Back();
    const uint16_t ha = SjisPairToGlyph(0x82, 0xCD), i = SjisPairToGlyph(0x82, 0xA2);
    EXPECT_EQ(GlyphIn(back, 80, 80, kAttrNormal), ha);
    EXPECT_EQ(GlyphIn(back, 96, 80, kAttrNormal), i);
    EXPECT_EQ(WorkAt(80, 81), back[81 * 640 + 80]);
    EXPECT_EQ(BackAt(80, 80), 0);  // transparent pixels leave the page as it was
}

TEST_F(ItemDrawTest, CellsAreDrawnOnlyWhenTheirCornerLiesInARegion) {
    SetMenuItem(item, Sjis("あいう"), kAttrNormal, 0, 0, 0);
    // Window 3 item at (48, 64): cells at x 48, 64, 80. A region whose right bound is 64 takes
    // the first two corners (bounds included) and not the third.
    SetRedrawRegion(48, 64, 64, 64, 2);
    DrawItemText(item, kAttrNormal, item.x, item.y, 3, false);
    const auto back = Back();
    EXPECT_GE(GlyphIn(back, 48, 64, kAttrNormal), 0);
    EXPECT_GE(GlyphIn(back, 64, 64, kAttrNormal), 0);
    EXPECT_EQ(GlyphIn(back, 80, 64, kAttrNormal), -1);
}

TEST_F(ItemDrawTest, TextNearTheScreenEdgeIsClippedOnEverySide) {
    Windows[kWindowFacilities].x = 592;
    Windows[kWindowFacilities].y = 448;
    SetMenuItem(item, Sjis("あいうえお"), kAttrNormal, 0, 0, 0);
    const uint16_t i = SjisPairToGlyph(0x82, 0xA2);
    DrawItemText(item, kAttrNormal, 16, 16, 3, true);  // cells at x 608, 624, 640...
    EXPECT_EQ(GlyphIn(Back(), 624, 464, kAttrNormal), i);
    FillBack(0);
    DrawItemText(item, kAttrNormal, -600, -456, 3, true);  // cells at x -8, 8, 24... y -8
    const auto back = Back();
    EXPECT_EQ(back[0 * 640 + 8 + 0], 0);  // the first cell's visible half has no lit pixel there
    // The second cell starts at x 8 but 8 rows above the screen: its rows 8..15 are visible.
    DrawItemText(item, kAttrNormal, -600, -448, 3, true);  // y 0: whole rows
    EXPECT_EQ(GlyphIn(Back(), 8, 0, kAttrNormal), i);
}

// Status sheet pictures: the status marks at block offset 59,392, the pictures at 92,160, one
// row of 16 each; each filled with its own colour.
TEST_F(ItemDrawTest, PicturesComeFromTheirRowOfTheStatusSheetAndGreyKeeps249To251) {
    uint8_t* panel = Block(PanelSheetBlock);
    std::memset(panel, 248, kPanelSheetBlockSize);
    for (int k = 0; k < 16; ++k) {
        for (int r = 0; r < 16; ++r) {
            std::memset(panel + 59392 + r * 256 + 16 * k, 100 + k, 16);
            std::memset(panel + 92160 + r * 256 + 16 * k, 150 + k, 16);
        }
        panel[59392 + 16 * k] = 250;  // kept when greyed
        panel[59392 + 16 * k + 1] = 248;
    }
    struct { uint16_t code; uint8_t colour; } cases[] = {
        {0xFFF1, 100}, {0xFFFC, 111}, {0xFFFE, 113}, {0xE000, 150}, {0xE00F, 165},
    };
    for (const auto& c : cases) {
        item = {};
        item.glyph[0] = c.code;
        item.glyph[1] = SjisPairToGlyph(0x82, 0xA0);
        item.glyph[2] = kGlyphEnd;
        DrawItemText(item, kAttrNormal, 0, 0, 3, true);
        EXPECT_EQ(WorkAt(32 + 5, 48 + 5), c.colour) << std::hex << c.code;
        EXPECT_EQ(BackAt(32 + 5, 48 + 5), c.colour) << "the cell is blitted to the back page";
        EXPECT_EQ(GlyphIn(Back(), 48, 48, kAttrNormal), SjisPairToGlyph(0x82, 0xA0)) << "text from the next cell";
    }
    item.glyph[0] = 0xFFF1;
    DrawItemText(item, kAttrGreyed, 0, 0, 3, true);
    EXPECT_EQ(WorkAt(32 + 5, 48 + 5), 247);
    EXPECT_EQ(WorkAt(32, 48), 250);
    // Codes past the sheet's pictures draw a blank cell and the text after them.
    std::memset(Block(WorkBuffer), 7, kWorkBufferSize);
    for (uint16_t code : {uint16_t{0xE010}, uint16_t{0xF000}, uint16_t{0xFFF0}}) {
        item.glyph[0] = code;
        DrawItemText(item, kAttrNormal, 0, 0, 3, true);
        EXPECT_EQ(WorkAt(32 + 5, 48 + 5), 7) << std::hex << code;
    }
}

TEST_F(ItemDrawTest, ArrowRowFollowsTheAttribute) {
    uint8_t* stat = Block(FontSheetBlock);
    for (int row = 0; row < 64; ++row) {
        for (int x = 96; x < 128; ++x) stat[row * 256 + x] = static_cast<uint8_t>(20 + row / 16 * 2 + (x >= 112));
    }
    SetMenuItem(item, MenuCode::RightArrow, kAttrNormal, 0, 0, 2);
    EXPECT_EQ(item.count, 1u);
    const struct { uint32_t attr; uint8_t colour; } cases[] = {{246, 21}, {241, 23}, {242, 25}, {247, 27}};
    for (const auto& c : cases) {
        DrawItemText(item, c.attr, 0, 0, 3, true);
        EXPECT_EQ(WorkAt(32 + 3, 48 + 3), c.colour) << c.attr;
        EXPECT_EQ(BackAt(32 + 3, 48 + 3), c.colour);
    }
    SetMenuItem(item, MenuCode::LeftArrow, kAttrNormal, 0, 0, 1);
    DrawItemText(item, kAttrCursor, 0, 0, 3, true);
    EXPECT_EQ(WorkAt(32 + 3, 48 + 3), 22);
}

TEST_F(ItemDrawTest, PortraitStripsComeFromTheSlotThatAttrChooses) {
    uint8_t* picture = Block(fonts.portraits);
    for (int y = 0; y < 160; ++y) {
        for (int x = 384; x < 512; ++x) picture[y * 640 + x] = static_cast<uint8_t>(((x - 384) / 64) * 80 + y % 80 + 1);
    }
    // Strip 2 of slot 2 (attr 2: lower-left): rows 80 + 32 .. 80 + 47 at x 384.
    SetMenuItem(item, MenuCode::Portrait2, 2, 0, 0, -1);
    EXPECT_EQ(item.count, 0u);
    EXPECT_EQ(item.glyph[0], 0x7002);
    DrawItemText(item, 2, 0, 0, 3, true);  // four cells even though the count is 0
    EXPECT_EQ(WorkAt(32, 48), 33);
    EXPECT_EQ(WorkAt(32 + 63, 48 + 15), 48);
    SetMenuItem(item, MenuCode::Portrait0, 3, 0, 0, -1);  // attr 3: lower-right slot
    DrawItemText(item, 3, 0, 0, 3, true);
    EXPECT_EQ(WorkAt(32, 48), 81);
    std::memset(Block(WorkBuffer), 7, kWorkBufferSize);
    DrawItemText(item, kAttrGreyed, 0, 0, 3, true);  // greyed portraits draw nothing
    EXPECT_EQ(WorkAt(32, 48), 7);
}

// A named pipe in place of the font is refused as missing (the glyphs stay as they were), never
// waited on in open().
TEST_F(ItemDrawTest, ANamedPipeInPlaceOfTheFontIsRefusedAsMissing) {
    ASSERT_EQ(mkfifo(ProgramFile("TEXTFONT.DAT").c_str(), 0600), 0);
    const auto* font = static_cast<const uint8_t*>(fonts.font->Lock());
    const std::vector<uint8_t> before(font, font + datakit::kFontFileSize);
    fonts.font->Unlock();
    testsupport::LogCapture log;
    alarm(60);  // stuck in open() ends the test as a failure
    EXPECT_TRUE(fonts.LoadTextFont());
    alarm(0);
    EXPECT_TRUE(log.Mentions("TEXTFONT.DAT: not a regular file")) << log.All();
    font = static_cast<const uint8_t*>(fonts.font->Lock());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), font));
    fonts.font->Unlock();
}

TEST_F(ItemDrawTest, TheEndCodeEndsTheList) {
    SetMenuItem(item, MenuCode::End, kAttrNormal, 0, 0, 5);
    EXPECT_EQ(item.glyph[0], kGlyphEnd);
    EXPECT_EQ(item.count, 0u);
    SetMenuItem(item, static_cast<const char*>(nullptr), kAttrNormal, 0, 0, 5);
    EXPECT_EQ(item.glyph[0], kGlyphEnd);
    MenuItem field{};
    SetFieldMenuItem(field, MenuCode::Portrait0, kAttrNormal, 3, 4, 1);
    EXPECT_EQ(field.glyph[0], kGlyphEnd);  // the field's windows know no portraits
    EXPECT_EQ(field.x, 4u);
    EXPECT_EQ(field.y, 5u);
}

TEST_F(ItemDrawTest, OutlinedGlyphAndStringReachTheirTargets) {
    DrawOutlinedGlyph(100, 200, 1410, kAttrNormal);
    std::vector<uint8_t> work(Block(WorkBuffer), Block(WorkBuffer) + kWorkBufferSize);
    EXPECT_EQ(GlyphIn(work, 100, 200, kAttrNormal), 1410);
    DrawOutlinedGlyph(630, 475, 1410, kAttrNormal);  // clipped at the corner
    platform::LockedSurface page;
    ASSERT_TRUE(platform::LockSurface(platform::kBackPage, page));
    DrawOutlinedString(page, 0, 16, Sjis("亜"), 2, kAttrNormal);
    platform::UnlockSurface(platform::kBackPage);
    EXPECT_EQ(GlyphIn(Back(), 16, 16, kAttrNormal), 1410);
}

}  // namespace
