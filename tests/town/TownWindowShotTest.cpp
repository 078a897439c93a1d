// Renders a town window and a menu with Japanese text from the demo's font (converted from
// Unifont by make-demo-data) and the demo's frame sheets, and keeps the screen as a BMP:
// <build>/screenshots/ui-town-window.bmp.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ui/UiFixture.h"
#include "engine/DataArchive.h"
#include "engine/Display.h"
#include "engine/FramePacing.h"
#include "engine/Palette.h"
#include "engine/Screenshot.h"
#include "field/Sheets.h"
#include "ui/Glyphs.h"
#include "ui/Sjis.h"

namespace {

class ScreenshotTest : public uitest::UiTest {};

TEST_F(ScreenshotTest, TownWindowWithJapaneseTextFromTheDemoFont) {
    const std::string maker = std::string(VELMORAND_BINARY_DIR) + "/make-demo-data";
    ASSERT_TRUE(std::filesystem::exists(maker)) << "build make-demo-data first";
    ASSERT_EQ(std::system((maker + " '" + Program().Path() + "'").c_str()), 0);
    ASSERT_TRUE(fonts.LoadTextFont());
    TownArchiveCurrent = 0;  // an archive an earlier test opened lies in that test's own folder
    ASSERT_TRUE(OpenTownArchive());
    ASSERT_EQ(LoadStatGraphics(0), 1);
    ASSERT_EQ(LoadStatusGraphics(), 1);
    CreateDisplayPalette();
    ApplyPalette(256);

    // A plain dark background in the work buffer and on both pages.
    std::memset(Block(WorkBuffer), 0, kWorkBufferSize);
    CopyWorkBufferToBack();

    ShowTalk(Sjis("ようこそ、ヴェルモランドの町へ。"), kAttrNormal, Sjis("冒険者たちが集う宿屋です。"),
             kAttrHeading, Sjis("何をしますか？"), kAttrHighlight);
    ASSERT_TRUE(OpenWindow(TalkItems, kWindowTalk,
                           {.column = 2, .row = 2, .width = 26, .height = 3,
                            .kind = WindowKind::Display, .horizontal = true}));
    static MenuItem menu[7];
    SetMenuItem(menu[0], Sjis("泊まる"), kAttrNormal, 0, 0, 0);
    SetMenuItem(menu[1], Sjis("話を聞く"), kAttrNormal, 0, 1, 1);
    SetMenuItem(menu[2], Sjis("説明を読む"), kAttrUnderlined, 0, 2, 2);
    SetMenuItem(menu[3], Sjis("使えない"), kAttrGreyed, 0, 3, -1);
    SetMenuItem(menu[4], Sjis("やめる"), kAttrHeading, 0, 4, 999);
    SetMenuItem(menu[5], MenuCode::RightArrow, kAttrNormal, 7, 4, 5);
    SetEndItem(menu[6]);
    for (int i = 0; i < 40; ++i) DrawWindows();
    ASSERT_TRUE(OpenWindow(menu, kWindowFacilities,
                           {.column = 4, .row = 9, .width = 8, .height = 5, .columns = 1, .rows = 5}));
    for (int i = 0; i < 40; ++i) DrawWindows();
    // The pointer over the second line: the menu input draws it in the cursor colour.
    MouseMode = 1;
    platform::headless::SetPointer(4 * 16 + 16 + 20, 9 * 16 + 32 + 8);
    TownMenuKeyboard();
    EXPECT_EQ(menu[1].highlight, 1u);

    // The talk window's first glyph is on the back page exactly as the demo font rasters it.
    uint8_t cell[256];
    const uint16_t yo = SjisPairToGlyph(0x82, 0xE6);  // よ
    RasterGlyph(Block(fonts.font), yo, kAttrNormal, true, true, cell);
    ASSERT_GT(256 - std::count(cell, cell + 256, 248), 30) << "the demo font has the glyph";
    const auto back = Back();
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (cell[y * 16 + x] != 248) {
                ASSERT_EQ(back[(48 + y) * 640 + 48 + x], cell[y * 16 + x]) << x << "," << y;
            }
        }
    }

    // The pages the test display opened are the game's primary and back surfaces.
    DisplaySurfaces.DirectDraw = true;
    DisplaySurfaces.PrimarySurface = platform::kFrontPage;
    DisplaySurfaces.BackSurface = platform::kBackPage;
    PresentScreen();
    SaveScreenshot();
    const std::string shot = Program().File("VELMOR0.BMP");
    ASSERT_TRUE(std::filesystem::exists(shot));
    EXPECT_EQ(std::filesystem::file_size(shot), kScreenshotFileSize);
    const std::filesystem::path keep = std::filesystem::path(VELMORAND_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(keep);
    std::filesystem::copy_file(shot, keep / "ui-town-window.bmp", std::filesystem::copy_options::overwrite_existing);
}

}  // namespace
