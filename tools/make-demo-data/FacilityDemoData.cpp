// The goods behind each facility's keeper: the town part draws the eight keepers (B_SHOP00.DAT ..
// B_SHOP70.DAT); this part hangs their wares on the wall around them, so that a visitor sees at
// once where it is: swords, an axe and shields at the weapon and armour shop, a crystal ball and
// stars at the wizard's, bottles and herbs at the medicine shop, candles and a window at the
// temple, scrolls at the elder's, banners and a throne in the audience room, practice swords at
// the dojo and books at the academy. The last four of the keeper's sixteen background colours
// become the colours of the goods.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "DemoFolder.h"

namespace {

constexpr int kSide = 256;                  // the shown picture, rows 0..255 of the member
constexpr size_t kPaletteAt = 131456;       // 48 entries of 4 bytes
constexpr uint8_t kFirst = 112;             // the keeper's colours on the master palette
constexpr uint8_t kLastBackground = kFirst + 11;
// The goods' four colours, in place of background entries 12..15.
constexpr uint8_t kLight = kFirst + 12;
constexpr uint8_t kDark = kFirst + 13;
constexpr uint8_t kGold = kFirst + 14;
constexpr uint8_t kAccent = kFirst + 15;

struct Colour {
    uint8_t r, g, b;
};
struct Wares {
    Colour light, dark, gold, accent;
};
// Per facility: metal or wood, its shade, gold, and the facility's own accent.
const Wares kWares[8] = {
    {{200, 204, 214}, {104, 108, 124}, {214, 176, 64}, {150, 96, 52}},    // steel, leather
    {{190, 200, 255}, {70, 60, 140}, {230, 210, 90}, {150, 240, 255}},    // stars, crystal
    {{170, 230, 200}, {120, 84, 50}, {210, 170, 70}, {90, 190, 90}},      // glass, shelf, herbs
    {{255, 240, 200}, {140, 120, 96}, {230, 190, 80}, {90, 120, 230}},    // wax, stone, window
    {{236, 222, 180}, {116, 80, 48}, {200, 160, 70}, {170, 60, 50}},      // paper, shelf, seals
    {{200, 40, 60}, {110, 20, 30}, {240, 200, 70}, {60, 70, 170}},        // banners, throne
    {{200, 160, 110}, {110, 76, 46}, {210, 170, 70}, {240, 236, 220}},    // wooden swords, scroll
    {{120, 150, 230}, {110, 76, 46}, {220, 190, 80}, {200, 70, 80}},      // books, shelves
};

// Where each keeper's frames are copied over the picture (width, height, x, y): the goods keep
// out of it, or a frame would cut them off.
struct Box {
    int w, h, x, y;
};
const Box kFrameBoxes[8] = {
    {80, 96, 144, 32}, {64, 80, 96, 48}, {64, 96, 112, 32}, {64, 80, 96, 48},
    {96, 96, 80, 16},  {80, 96, 96, 32}, {80, 96, 112, 32}, {80, 80, 96, 32},
};

class Picture {
public:
    Picture(std::vector<uint8_t>& bytes, const Box& frame) : p_(bytes), frame_(frame) {}
    // Goods go only onto the wall: the keeper stays in front of them.
    void Set(int x, int y, uint8_t c) {
        if (x < 0 || y < 0 || x >= kSide || y >= kSide) return;
        if (x >= frame_.x && x < frame_.x + frame_.w && y >= frame_.y && y < frame_.y + frame_.h) return;
        uint8_t& pixel = p_[static_cast<size_t>(y) * kSide + x];
        if (pixel >= kFirst && pixel <= kAccent) pixel = c;  // the wall, or goods drawn before
    }
    void Rect(int x, int y, int w, int h, uint8_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, c);
    }
    void Ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
        for (int j = -ry; j <= ry; ++j)
            for (int i = -rx; i <= rx; ++i)
                if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) Set(cx + i, cy + j, c);
    }

private:
    std::vector<uint8_t>& p_;
    Box frame_;
};

void Sword(Picture& p, int x, int top, int length, uint8_t blade, uint8_t hilt) {
    p.Rect(x - 2, top, 5, length, blade);
    p.Rect(x, top, 1, length, kDark);
    p.Rect(x - 8, top + length, 17, 4, hilt);
    p.Rect(x - 2, top + length + 4, 5, 14, kAccent);
    p.Ellipse(x, top + length + 20, 3, 3, hilt);
}

void Shield(Picture& p, int cx, int cy) {
    p.Ellipse(cx, cy, 20, 26, kDark);
    p.Ellipse(cx, cy, 16, 22, kLight);
    p.Rect(cx - 2, cy - 18, 5, 36, kGold);
    p.Rect(cx - 12, cy - 2, 25, 5, kGold);
}

void WeaponShop(Picture& p) {
    Sword(p, 18, 20, 80, kLight, kGold);
    Sword(p, 42, 34, 66, kLight, kGold);
    Sword(p, 66, 26, 74, kLight, kGold);
    p.Rect(238, 24, 5, 110, kAccent);  // an axe
    p.Ellipse(236, 40, 12, 16, kLight);
    p.Rect(238, 24, 5, 30, kDark);
    Shield(p, 32, 168);
}

void Wizard(Picture& p) {
    p.Ellipse(34, 112, 22, 22, kAccent);  // the crystal ball on its stand
    p.Ellipse(27, 104, 6, 6, kLight);
    p.Rect(16, 134, 36, 8, kGold);
    p.Ellipse(214, 48, 22, 22, kGold);  // the moon
    p.Ellipse(224, 42, 20, 20, kFirst);
    for (int s = 0; s < 7; ++s) {
        const int x = 20 + (s * 37) % 60, y = 14 + (s * 53) % 70;
        p.Rect(x - 1, y - 4, 3, 9, kLight);
        p.Rect(x - 4, y - 1, 9, 3, kLight);
    }
}

void Shelves(Picture& p, int left, int width, uint8_t board) {
    for (int y = 60; y < 240; y += 60) p.Rect(left, y, width, 6, board);
}

void MedicineShop(Picture& p) {
    for (int side = 0; side < 2; ++side) {
        const int left = side == 0 ? 4 : 186;
        Shelves(p, left, 66, kDark);
        for (int row = 0; row < 3; ++row)
            for (int b = 0; b < 4; ++b) {
                const int x = left + 8 + b * 16, y = 60 + row * 60;
                p.Rect(x, y - 22, 10, 22, (b + row) % 2 ? kLight : kAccent);
                p.Rect(x + 3, y - 28, 4, 6, kGold);
            }
    }
    for (int h = 0; h < 5; ++h) p.Ellipse(90 + h * 19, 10, 6, 9, kAccent);  // herbs hung to dry
}

void Candle(Picture& p, int x, int y) {
    p.Rect(x - 4, y, 9, 40, kLight);
    p.Ellipse(x, y - 8, 4, 8, kGold);
}

void StainedWindow(Picture& p, int cx) {
    p.Ellipse(cx, 40, 26, 26, kDark);
    p.Rect(cx - 26, 40, 53, 60, kDark);
    p.Ellipse(cx, 40, 21, 21, kAccent);
    p.Rect(cx - 21, 40, 43, 55, kAccent);
    p.Rect(cx - 1, 14, 3, 82, kGold);
    p.Rect(cx - 21, 50, 43, 3, kGold);
}

void Temple(Picture& p) {
    StainedWindow(p, 40);
    StainedWindow(p, 216);
    for (int x : {16, 64}) Candle(p, x, 118);
    p.Rect(4, 158, 74, 8, kGold);
}

void Elder(Picture& p) {
    for (int side = 0; side < 2; ++side) {
        const int left = side == 0 ? 4 : 186;
        Shelves(p, left, 66, kDark);
        for (int row = 0; row < 3; ++row)
            for (int s = 0; s < 3; ++s) {
                const int x = left + 6 + s * 20, y = 60 + row * 60;
                p.Rect(x, y - 14, 16, 14, kLight);
                p.Ellipse(x + 8, y - 7, 3, 3, kAccent);
            }
    }
}

void Banner(Picture& p, int x) {
    p.Rect(x - 2, 0, 44, 6, kGold);
    p.Rect(x, 6, 40, 130, kLight);
    p.Rect(x + 6, 6, 4, 130, kDark);
    p.Ellipse(x + 20, 60, 10, 12, kGold);
    for (int i = 0; i < 20; ++i) p.Rect(x + i, 136 + i, 40 - 2 * i, 1, kLight);
}

void Castle(Picture& p) {
    Banner(p, 8);
    Banner(p, 208);
    p.Rect(60, 20, 136, 200, kAccent);  // the throne behind the king
    p.Rect(52, 12, 152, 10, kGold);
    p.Ellipse(128, 14, 20, 14, kGold);
}

void Dojo(Picture& p) {
    p.Rect(4, 40, 66, 6, kDark);  // the rack
    p.Rect(4, 150, 66, 6, kDark);
    for (int s = 0; s < 3; ++s) p.Rect(12 + s * 22, 30, 6, 136, kLight);
    p.Rect(196, 20, 50, 150, kAccent);  // a hanging scroll
    p.Rect(190, 14, 62, 8, kDark);
    p.Rect(190, 168, 62, 8, kDark);
    for (int line = 0; line < 3; ++line) p.Rect(212 + line * 8, 40, 4, 100 - line * 20, kDark);
}

void Academy(Picture& p) {
    for (int side = 0; side < 2; ++side) {
        const int left = side == 0 ? 4 : 186;
        Shelves(p, left, 66, kDark);
        for (int row = 0; row < 3; ++row)
            for (int b = 0; b < 6; ++b) {
                const int x = left + 4 + b * 10, y = 60 + row * 60;
                const int tall = 26 + (b * 7 + row * 3) % 12;
                p.Rect(x, y - tall, 8, tall, b % 3 == 0 ? kAccent : b % 3 == 1 ? kLight : kGold);
            }
    }
}

using Painter = void (*)(Picture&);
const Painter kPainters[8] = {WeaponShop, Wizard, MedicineShop, Temple, Elder, Castle, Dojo, Academy};

// The background's last four entries become the goods' colours: the wall keeps entries 0..11.
void FreeGoodsColours(std::vector<uint8_t>& bytes, int facility) {
    for (size_t i = 0; i < kPaletteAt; ++i) {
        if (bytes[i] > kLastBackground && bytes[i] < kFirst + 16) bytes[i] = kLastBackground;
    }
    const Wares& w = kWares[facility];
    const Colour colours[4] = {w.light, w.dark, w.gold, w.accent};
    for (int k = 0; k < 4; ++k) {
        uint8_t* entry = &bytes[kPaletteAt + (12 + k) * 4];
        entry[0] = colours[k].r;
        entry[1] = colours[k].g;
        entry[2] = colours[k].b;
    }
}

}  // namespace

bool AddFacilityDemoData(DemoFolder& demo) {
    for (int facility = 0; facility < 8; ++facility) {
        const std::string name = "B_SHOP" + std::to_string(facility) + "0.DAT";
        datakit::ArchiveMember* member = nullptr;
        for (datakit::ArchiveMember& m : demo.town) {
            if (m.name == name) member = &m;
        }
        if (member == nullptr || member->data.size() < kPaletteAt + 48 * 4) {
            std::cerr << "make-demo-data: " << name << ": the keeper picture is missing\n";
            return false;
        }
        FreeGoodsColours(member->data, facility);
        Picture picture(member->data, kFrameBoxes[facility]);
        kPainters[facility](picture);
    }
    return true;
}
