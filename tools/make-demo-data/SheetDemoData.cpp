// Placeholder art for the sheets every screen draws from: the status sheet (command bar, field
// borders, gauges, digits, cursor shapes, the 16x16 pictures, the text colours) and the stat sheet
// (window frames and arrows), as members of TOWNDAT.BIN.
#include "DemoFolder.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "datakit/SheetWriter.h"

namespace {

using datakit::PanelImage;
using datakit::Sheet;

// ---- the status sheet's colours: stored 16..31 land on 240..255 (31 on 238); its entries
// 25..31 give 233..239.
constexpr uint8_t StatusColour(int master) { return master == 238 ? 31 : static_cast<uint8_t>(master - 224); }
constexpr uint8_t kNavy = StatusColour(240);
constexpr uint8_t kYellow = StatusColour(241);
constexpr uint8_t kOrange = StatusColour(242);
constexpr uint8_t kGreen = StatusColour(243);
constexpr uint8_t kCyan = StatusColour(244);
constexpr uint8_t kGold = StatusColour(245);
constexpr uint8_t kWhite = StatusColour(246);
constexpr uint8_t kGrey = StatusColour(247);
constexpr uint8_t kBlack = StatusColour(249);
constexpr uint8_t kBlue = StatusColour(250);
constexpr uint8_t kSlate = StatusColour(251);
constexpr uint8_t kLight = StatusColour(252);
constexpr uint8_t kMid = StatusColour(253);
constexpr uint8_t kDark = StatusColour(254);
constexpr uint8_t kRed = StatusColour(238);
// Colours below 16 keep their value: 1 is the window fill of the stat sheet's palette.
constexpr uint8_t kWindowFill = 1;

std::vector<PaletteEntry> StatusPalette() {
    std::vector<PaletteEntry> p(32);
    const PaletteEntry main[16] = {
        {24, 24, 40, 0},    {255, 240, 120, 0}, {255, 150, 60, 0},  {120, 230, 120, 0},
        {120, 210, 255, 0}, {255, 200, 120, 0}, {255, 255, 255, 0}, {140, 140, 140, 0},
        {255, 0, 255, 0},   {0, 0, 0, 0},       {40, 60, 130, 0},   {90, 90, 110, 0},
        {210, 210, 210, 0}, {160, 160, 160, 0}, {100, 100, 100, 0}, {255, 255, 255, 0}};
    const PaletteEntry extra[7] = {{20, 20, 60, 0},  {40, 40, 90, 0},   {70, 70, 120, 0},
                                   {60, 20, 20, 0},  {100, 40, 40, 0},  {200, 60, 60, 0},
                                   {200, 200, 80, 0}};
    for (int i = 0; i < 16; ++i) p[i] = main[i];
    for (int i = 0; i < 7; ++i) p[25 + i] = extra[i];
    return p;
}

// ---- a 5 x 7 font for the digits and the few letters of the labels
// Rows of 5 pixels, top to bottom.
const char* const* Glyph(char c) {
    static const char* const gZero[7] = {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "};
    static const char* const gOne[7] = {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "};
    static const char* const gTwo[7] = {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"};
    static const char* const gThree[7] = {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "};
    static const char* const gFour[7] = {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "};
    static const char* const gFive[7] = {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "};
    static const char* const gSix[7] = {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "};
    static const char* const gSeven[7] = {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "};
    static const char* const gEight[7] = {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "};
    static const char* const gNine[7] = {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "};
    static const char* const gA[7] = {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"};
    static const char* const gB[7] = {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "};
    static const char* const gD[7] = {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "};
    static const char* const gE[7] = {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"};
    static const char* const gO[7] = {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "};
    static const char* const gS[7] = {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "};
    static const char* const gX[7] = {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"};
    static const char* const gBlank[7] = {"     ", "     ", "     ", "     ", "     ", "     ", "     "};
    switch (c) {
        case '0': return gZero;
        case '1': return gOne;
        case '2': return gTwo;
        case '3': return gThree;
        case '4': return gFour;
        case '5': return gFive;
        case '6': return gSix;
        case '7': return gSeven;
        case '8': return gEight;
        case '9': return gNine;
        case 'A': return gA;
        case 'B': return gB;
        case 'D': return gD;
        case 'E': return gE;
        case 'O': return gO;
        case 'S': return gS;
        case 'X': return gX;
        default: return gBlank;
    }
}

template <typename Plot>
void DrawText(const char* text, int x, int y, Plot plot) {
    for (; *text; ++text, x += 6) {
        const char* const* rows = Glyph(*text);
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (rows[row][col] == '#') plot(x + col, y + row);
            }
        }
    }
}

void PieceText(PanelImage& panel, uint32_t piece, const char* text, int x, int y, uint8_t colour) {
    DrawText(text, x, y, [&](int px, int py) { panel.Set(piece, px, py, colour); });
}

// A framed box in a piece.
void PieceBox(PanelImage& panel, uint32_t piece, int x, int y, int w, int h, uint8_t edge,
              uint8_t fill) {
    panel.FillRect(piece, x, y, w, h, edge);
    panel.FillRect(piece, x + 1, y + 1, w - 2, h - 2, fill);
}

// ---- status sheet pieces, addressed as the game addresses them

constexpr uint32_t kButtons = 0;         // piece 0 and the one after it, read 128 wide
constexpr uint32_t kGaugeLabel = 32768;  // 128 x 16
constexpr uint32_t kGaugeBar = 34816;    // 256 x 16
constexpr uint32_t kStripLeft = 38912;   // command-bar strip x 0..255
constexpr uint32_t kBorders = 43008;     // 256 x 64: four rows of sixteen border tiles
constexpr uint32_t kMarkers = 59392;     // the message window's marker glyphs
constexpr uint32_t kStripRight = 90112;  // command-bar strip x 384..511
constexpr uint32_t kPictures = 92160;    // the 16x16 pictures of glyph codes 0xE000 and up

void DrawButtons(PanelImage& panel) {
    // Nine 64 x 16 buttons at rows 16 + 16 k of the 128-wide panel: plain at x 0, lit at x 64.
    for (int k = 0; k < 9; ++k) {
        for (int lit = 0; lit < 2; ++lit) {
            int x0 = 64 * lit, y0 = 16 + 16 * k;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 64; ++x) {
                    bool edge = x == 0 || y == 0 || x == 63 || y == 15;
                    uint8_t c = edge ? (lit ? kWhite : kSlate) : (lit ? kCyan : kBlue);
                    panel.SetFlat(128, x0 + x, y0 + y, c);
                }
            }
            char label[2] = {static_cast<char>('1' + k), 0};
            DrawText(label, x0 + 29, y0 + 4, [&](int px, int py) {
                panel.SetFlat(128, px, py, lit ? kBlack : kWhite);
            });
        }
    }
    // The field windows' selection markers at x 64 + 16 k of row 0: a small pointer.
    for (int k = 0; k < 4; ++k) {
        for (int y = 4; y < 12; ++y) {
            for (int x = 0; x <= 4 - std::abs(y - 8) + 1; ++x) {
                panel.Set(kButtons, 64 + 16 * k + 5 + x, y, k == 0 ? kYellow : kWhite);
            }
        }
    }
}

// An arrow from the box's centre in direction (dx, dy), or the plain pointer (tip at the centre).
void DrawCursor(PanelImage& panel, int left, int top, int shape, uint8_t fill) {
    static const int kDirs[8][2] = {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}};
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            double px = x - 15.5, py = y - 15.5;
            bool inside = false, outline = false;
            if (shape < 8) {
                double len = std::hypot(kDirs[shape][0], kDirs[shape][1]);
                double ux = kDirs[shape][0] / len, uy = kDirs[shape][1] / len;
                double along = px * ux + py * uy, across = std::fabs(-px * uy + py * ux);
                double width = along > 2 ? (13 - along) * 0.8 : 2.0;
                inside = along > -10 && along < 13 && across <= width;
                outline = inside && (across > width - 1.2 || along < -9 || along > 11.8);
            } else if (shape == 8) {
                // Up-left pointer with its tip on the centre.
                double ax = x - 16, ay = y - 16;
                inside = ax >= 0 && ay >= 0 && ay <= 12 && ax <= ay * 0.7;
                outline = inside && (ax < 1 || ax > ay * 0.7 - 1 || ay > 11);
            } else {
                // The three frames of the waiting blink: rings that grow.
                double r = std::hypot(px, py), size = 4 + 3 * (shape - 9);
                inside = r >= size && r <= size + 2.5;
            }
            if (inside) panel.SetFlat(128, left + x, top + y, outline ? kBlack : fill);
        }
    }
}

void DrawCursors(PanelImage& panel) {
    // Shape s at ((s mod 4) 32, (s / 4 + 5) 32); the arrows again 352 rows down for dashing,
    // and the plain pointer 416 rows down for walking with the pointer on the leader. The rows
    // of the other moved shapes overlap these, or the command-bar strip and the pictures, and
    // are left to them.
    for (int s = 0; s < 12; ++s) DrawCursor(panel, (s % 4) * 32, (s / 4 + 5) * 32, s, kWhite);
    for (int s = 0; s < 8; ++s) DrawCursor(panel, (s % 4) * 32, (s / 4 + 5) * 32 + 352, s, kOrange);
    DrawCursor(panel, 0, 7 * 32 + 416, 8, kGreen);
}

void DrawGauge(PanelImage& panel) {
    // The field-window glyph 0xFFF0 and the two dash icons (walking, dashing).
    panel.FillRect(kGaugeLabel, 4, 4, 8, 8, kYellow);
    PieceBox(panel, kGaugeLabel, 16, 0, 16, 16, kSlate, kBlue);
    PieceBox(panel, kGaugeLabel, 32, 0, 16, 16, kWhite, kOrange);
    panel.FillRect(kGaugeLabel, 21, 7, 6, 2, kWhite);
    panel.FillRect(kGaugeLabel, 35, 7, 10, 2, kWhite);
    // The label "BOSS" at x 64..127, then the bar whose columns 3 and up the renderer fills.
    PieceBox(panel, kGaugeLabel, 64, 0, 64, 16, kWhite, kNavy);
    PieceText(panel, kGaugeLabel, "BOSS", 84, 4, kRed);
    panel.FillRect(kGaugeBar, 0, 0, 256, 16, kBlack);
    panel.FillRect(kGaugeBar, 0, 0, 256, 1, kWhite);
    panel.FillRect(kGaugeBar, 0, 15, 256, 1, kWhite);
    panel.FillRect(kGaugeBar, 0, 0, 3, 16, kWhite);
}

void DrawStrip(PanelImage& panel) {
    // Digit sets 0..3 at x 64 k of the top half; set 5 at x 128 and set 4 at x 192 of the
    // bottom half; the reward labels at x 16 k and the dead label at x 104 of the bottom half.
    const uint8_t setColours[6] = {kWhite, kYellow, kOrange, kCyan, kGreen, kGold};
    for (int set = 0; set < 6; ++set) {
        int x0 = set < 4 ? 64 * set : (set == 4 ? 192 : 128);
        int y0 = set < 4 ? 0 : 8;
        for (int d = 0; d < 10; ++d) {
            char digit[2] = {static_cast<char>('0' + d), 0};
            PieceText(panel, kStripLeft, digit, x0 + 6 * d, y0, setColours[set]);
        }
    }
    for (int k = 0; k < 4; ++k) PieceText(panel, kStripLeft, "EX", 16 * k + 1, 8, setColours[k]);
    PieceText(panel, kStripLeft, "DEAD", 104, 8, kRed);
    // The two sword icons at strip x 400..415 and 496..511.
    for (int icon = 0; icon < 2; ++icon) {
        int x0 = icon == 0 ? 16 : 112;
        for (int i = 2; i < 13; ++i) panel.Set(kStripRight, x0 + i, 15 - i, icon ? kLight : kGold);
        panel.FillRect(kStripRight, x0 + 2, 9, 5, 2, kOrange);
        panel.FillRect(kStripRight, x0 + 3, 10, 2, 4, kDark);
    }
}

void DrawBorders(PanelImage& panel) {
    // Stone columns: the left border from rows R0 and R1, the right from R2 and R3; tile 14 of
    // R1 and of R3 sits beside the command bar.
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            int tx = x % 16, ty = y % 16;
            bool right = y >= 32;
            uint8_t c = kBlue;
            if (tx == (right ? 0 : 15)) c = kBlack;
            else if (tx == (right ? 1 : 14)) c = kSlate;
            else if (ty == 0) c = kDark;
            else if ((tx + ty) % 7 == 0) c = kNavy;
            panel.Set(kBorders, x, y, c);
        }
    }
    for (uint32_t row : {16u, 48u}) panel.FillRect(kBorders, 14 * 16, row, 16, 16, kDark);
}

void DrawMarkers(PanelImage& panel) {
    // Opaque marker glyphs on the window fill: a down arrow, a bar, a dot, ...
    for (int k = 0; k < 16; ++k) {
        panel.FillRect(kMarkers, 16 * k, 0, 16, 16, kWindowFill);
        for (int i = 0; i < 5; ++i) panel.FillRect(kMarkers, 16 * k + 3 + i, 5 + i, 10 - 2 * i, 1, kBlack);
        for (int i = 0; i < 4; ++i) panel.FillRect(kMarkers, 16 * k + 4 + i, 5 + i, 8 - 2 * i, 1, k % 2 ? kWhite : kYellow);
    }
}

void DrawPictures(PanelImage& panel) {
    // Sixteen pictures: the five techniques, the eight skills and three spare, each a coloured
    // shape with a black outline (the outline stays when the picture is greyed).
    const uint8_t colours[16] = {kYellow, kOrange, kRed, kGreen, kCyan,  kGold,  kWhite, kLight,
                                 kGreen,  kCyan,   kOrange, kYellow, kGold, kRed, kMid, kSlate};
    for (int k = 0; k < 16; ++k) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                int dx = std::abs(2 * x - 15), dy = std::abs(2 * y - 15);
                int d = k % 3 == 0 ? dx + dy : k % 3 == 1 ? std::max(dx, dy) : dx * dx + dy * dy;
                int limit = k % 3 == 0 ? 14 : k % 3 == 1 ? 11 : 140;
                int outline = k % 3 == 0 ? 12 : k % 3 == 1 ? 9 : 90;
                if (d <= limit) panel.Set(kPictures, 16 * k + x, y, d > outline ? kBlack : colours[k]);
            }
        }
    }
}

std::vector<uint8_t> StatusSheetFile() {
    PanelImage panel;
    DrawButtons(panel);
    DrawCursors(panel);
    DrawGauge(panel);
    DrawStrip(panel);
    DrawBorders(panel);
    DrawMarkers(panel);
    DrawPictures(panel);
    return datakit::StatusFile(datakit::StatusSheetFromPanel(panel), StatusPalette());
}

// ---- the stat sheet: stored 16..30 land on 1..15

constexpr uint8_t StatColour(int master) { return static_cast<uint8_t>(master + 15); }

std::vector<PaletteEntry> StatPalette() {
    return {{16, 24, 72, 0},    {200, 200, 220, 0}, {120, 120, 160, 0}, {60, 60, 100, 0},
            {150, 150, 150, 0}, {90, 90, 90, 0},    {50, 50, 50, 0},    {255, 220, 120, 0},
            {255, 160, 60, 0},  {120, 210, 255, 0}, {110, 110, 110, 0}, {30, 30, 40, 0},
            {220, 180, 100, 0}, {0, 0, 0, 0},       {255, 255, 255, 0}};
}

// A 3 x 3 frame: corners, edges and the fill, at (x, y); colours 1 (fill) and 12 (inactive
// fill) are the ones a see-through window darkens.
void DrawFrame(Sheet& sheet, int x, int y, bool active) {
    uint8_t light = StatColour(active ? 2 : 5), mid = StatColour(active ? 3 : 6),
            dark = StatColour(active ? 4 : 7), fill = StatColour(active ? 1 : 12);
    for (int py = 0; py < 48; ++py) {
        for (int px = 0; px < 48; ++px) {
            int fromEdge = std::min(std::min(px, py), std::min(47 - px, 47 - py));
            uint8_t c = fill;
            if (fromEdge == 0) c = dark;
            else if (fromEdge == 1) c = light;
            else if (fromEdge == 2) c = mid;
            sheet.At(x + px, y + py) = c;
        }
    }
}

std::vector<uint8_t> StatSheetFile() {
    Sheet sheet(96);
    for (int inactive = 0; inactive < 2; ++inactive) {
        int y = 48 * inactive;
        DrawFrame(sheet, 0, y, !inactive);    // town menus
        DrawFrame(sheet, 48, y, !inactive);   // town display windows
        DrawFrame(sheet, 128, y, !inactive);  // field windows
        DrawFrame(sheet, 176, y, !inactive);  // the message window and styles 2, 3
    }
    // Arrows at x 96 (left) and 112 (right): plain, cursor, pressed and greyed rows.
    const int arrowColours[4] = {8, 10, 9, 11};
    for (int row = 0; row < 4; ++row) {
        for (int right = 0; right < 2; ++right) {
            for (int i = 0; i < 6; ++i) {
                int x = 96 + 16 * right + (right ? 4 + i : 11 - i);
                sheet.FillRect(x, 16 * row + 8 - (6 - i), 1, 2 * (6 - i), StatColour(arrowColours[row]));
            }
        }
    }
    // Balloon tails for the top edge (pieces 6, 7) and the bottom edge (14, 15).
    for (int piece = 0; piece < 4; ++piece) {
        int x0 = 224 + 16 * (piece % 2), y0 = 16 * (piece / 2);
        bool down = piece >= 2;
        for (int i = 0; i < 12; ++i) {
            int y = down ? y0 + i : y0 + 15 - i;
            int from = piece % 2 ? 2 : 14 - (12 - i);
            sheet.FillRect(x0 + from, y, 12 - i, 1, StatColour(13));
        }
    }
    return datakit::StatFile(sheet, StatPalette());
}

}  // namespace

bool AddSheetDemoData(DemoFolder& demo) {
    demo.town.push_back({"C_STATBAF.DAT", StatusSheetFile(), true, datakit::PackMethod::Token});
    demo.town.push_back({"C_STAT00.DAT", StatSheetFile(), false, datakit::PackMethod::Token});
    return true;
}
