// Placeholder art for the town and the title intro, as members of TOWNDAT.BIN: the menu and town
// backgrounds with their colours, the eight keeper pictures with their frames, the status
// portraits with their normal and alternative colours, the stars, the title picture, its
// foreground and logo with the logo's reveal map, and the picture font of the story.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "engine/Palette.h"

namespace {

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr uint8_t kClear = 248;

// ---- drawing
struct Canvas {
    // Pixels are one palette index per byte, row after row without padding, so p can go straight
    // into an archive member.
    Canvas(int width, int height, uint8_t fill) : w(width), h(height), p(static_cast<size_t>(width) * height, fill) {}
    // Writes outside the canvas are dropped, so the shape methods built on Set may run over the
    // edges. At has no such check, and its callers must keep x and y inside.
    void Set(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) p[static_cast<size_t>(y) * w + x] = c;
    }
    uint8_t At(int x, int y) const { return p[static_cast<size_t>(y) * w + x]; }
    void Rect(int x, int y, int rw, int rh, uint8_t c) {
        for (int j = y; j < y + rh; ++j)
            for (int i = x; i < x + rw; ++i) Set(i, j, c);
    }
    void Ellipse(int cx, int cy, int rx, int ry, uint8_t c) {
        // The ellipse equation is multiplied out to stay in integers without a division, so a
        // radius of 0 also works: with both radii 0 just the centre pixel is set.
        for (int j = -ry; j <= ry; ++j)
            for (int i = -rx; i <= rx; ++i)
                if (i * i * ry * ry + j * j * rx * rx <= rx * rx * ry * ry) Set(cx + i, cy + j, c);
    }
    // A filled triangle with a flat base: apex (x, top), base from x - half to x + half at bottom.
    void Peak(int x, int top, int bottom, int half, uint8_t c) {
        for (int y = top; y <= bottom; ++y) {
            // The half-width grows linearly from 0 at the apex, and the test for equal rows avoids
            // a division by zero. With top 80, bottom 110 and half 18, row 95 spreads 18 * 15 / 30
            // = 9 pixels to each side.
            const int spread = bottom == top ? half : half * (y - top) / (bottom - top);
            for (int i = x - spread; i <= x + spread; ++i) Set(i, y, c);
        }
    }
    int w, h;
    std::vector<uint8_t> p;
};

// Gives a at t = 0 and b at t = of, channel by channel in signed integers so that a channel may
// also fall: from 230 to 80 at 1 of 3 is 230 - 50 = 180. The divisor is held at 1 or more for a
// Ramp with a single entry.
PaletteEntry Mix(PaletteEntry a, PaletteEntry b, int t, int of) {
    auto m = [t, of](int u, int v) { return static_cast<uint8_t>(u + (v - u) * t / std::max(of, 1)); };
    return PaletteEntry{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 0};
}

// Both end colours are included, since the last step is count - 1. The vector must already hold
// first + count entries, because nothing is grown here.
void Ramp(std::vector<PaletteEntry>& p, size_t first, size_t count, PaletteEntry from, PaletteEntry to) {
    for (size_t i = 0; i < count; ++i) p[first + i] = Mix(from, to, static_cast<int>(i), static_cast<int>(count - 1));
}

// Four bytes per colour in the order red, green, blue, flags, so a 16-colour palette takes 64
// bytes.
std::vector<uint8_t> Entries(const std::vector<PaletteEntry>& palette) {
    std::vector<uint8_t> bytes;
    for (const PaletteEntry& e : palette) bytes.insert(bytes.end(), {e.r, e.g, e.b, e.flags});
    return bytes;
}

void Append(std::vector<uint8_t>& to, const std::vector<uint8_t>& more) { to.insert(to.end(), more.begin(), more.end()); }

void Add(DemoFolder& demo, const std::string& name, std::vector<uint8_t> bytes, bool packed) {
    demo.town.push_back({name, std::move(bytes), packed, datakit::PackMethod::Flag});
}

// A small deterministic noise, so that the pictures are the same on every run.
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    return x ^ (x >> 16);
}

// ---- ASCII glyphs from Unifont, 8 x 16, for the logo and the picture font
using AsciiGlyphs = std::array<std::array<uint8_t, 16>, 128>;

// Tries each font file in turn and keeps the first that supplies enough ASCII glyphs. Each glyph
// ends up as 16 bytes, one per pixel row.
bool ReadAsciiGlyphs(AsciiGlyphs& glyphs) {
    for (const char* path : {"/usr/share/unifont/unifont.hex", "/usr/share/unifont/unifont_jp.hex"}) {
        std::ifstream in(path);
        if (!in) continue;
        // Starts empty for each file, so glyphs from a file that fell short do not mix with those
        // of the next.
        glyphs = {};
        int found = 0;
        std::string line;
        while (std::getline(in, line)) {
            const size_t colon = line.find(':');
            // Accepts only a four-digit code, a colon and 32 hex digits, which is 16 rows of 8
            // pixels. Glyphs 16 pixels wide have 64 digits and are skipped.
            if (colon != 4 || line.size() != 5 + 32) continue;
            const unsigned code = std::stoul(line.substr(0, 4), nullptr, 16);
            if (code >= 128) continue;
            for (int row = 0; row < 16; ++row) {
                glyphs[code][row] = static_cast<uint8_t>(std::stoul(line.substr(5 + 2 * row, 2), nullptr, 16));
            }
            ++found;
        }
        // Printable ASCII has 95 characters, so a count above 90 shows that the file really covers
        // it.
        if (found > 90) return true;
    }
    std::cerr << "make-demo-data: no Unifont with ASCII glyphs (install the unifont package)\n";
    return false;
}

bool GlyphLit(const AsciiGlyphs& glyphs, char c, int x, int y) {
    // The cast turns a negative char into a code of 128 or more, which the range test then
    // rejects. Positions outside the 8 x 16 cell count as unlit, and bit 0x80 is the leftmost
    // pixel.
    const auto code = static_cast<unsigned char>(c);
    return code < 128 && x >= 0 && x < 8 && y >= 0 && y < 16 && (glyphs[code][y] & (0x80 >> x)) != 0;
}

// =====================================================================
// The town backgrounds: entries 0..95 land on master 16..111.
std::vector<PaletteEntry> TownColours() {
    // The block starts here must agree with the bases in the helpers below, which add 16: grass
    // begins at entry 32, so Grass(0) is 48.
    std::vector<PaletteEntry> p(96);
    Ramp(p, 0, 32, {8, 14, 48, 0}, {150, 190, 240, 0});    // sky
    Ramp(p, 32, 16, {16, 48, 20, 0}, {130, 200, 100, 0});  // grass and trees
    Ramp(p, 48, 16, {44, 26, 14, 0}, {196, 156, 104, 0});  // earth and wood
    Ramp(p, 64, 16, {36, 36, 48, 0}, {214, 214, 224, 0});  // stone
    Ramp(p, 80, 16, {96, 18, 18, 0}, {252, 206, 120, 0});  // roofs and lights
    return p;
}

// The clamp keeps a shade inside its own block, so a caller that overshoots gets the lightest or
// darkest tone and not a colour of the next material.
uint8_t Sky(int i) { return static_cast<uint8_t>(16 + std::clamp(i, 0, 31)); }
uint8_t Grass(int i) { return static_cast<uint8_t>(48 + std::clamp(i, 0, 15)); }
uint8_t Earth(int i) { return static_cast<uint8_t>(64 + std::clamp(i, 0, 15)); }
uint8_t Stone(int i) { return static_cast<uint8_t>(80 + std::clamp(i, 0, 15)); }
uint8_t Warm(int i) { return static_cast<uint8_t>(96 + std::clamp(i, 0, 15)); }

// `ground` is the first row below the walls. The roof rises half the house's width and overhangs
// by 4 pixels on each side, and the wall shade depends on x so that neighbours can differ.
void House(Canvas& c, int x, int ground, int width, int height, int roofShade) {
    c.Rect(x, ground - height, width, height, Stone(9 + (x / 7) % 4));
    c.Peak(x + width / 2, ground - height - width / 2, ground - height, width / 2 + 4, Warm(roofShade));
    // Windows are 8 wide and start every 20 pixels, as long as one ends before the right wall: a
    // house 80 wide gets four, at offsets 8, 28, 48 and 68.
    for (int wx = x + 8; wx + 8 < x + width; wx += 20) c.Rect(wx, ground - height + 10, 8, 10, Warm(14));
    c.Rect(x + width / 2 - 6, ground - 20, 12, 20, Earth(3));
}

Canvas TownPicture() {
    Canvas c(kScreenW, kScreenH, Sky(0));
    // The scene is painted from back to front, each layer covering the one before, so the order of
    // these blocks matters. The sky runs from shade 4 to 29 over 300 rows.
    for (int y = 0; y < 300; ++y) c.Rect(0, y, kScreenW, 1, Sky(4 + y * 26 / 300));
    for (int k = 0; k < 40; ++k) {  // clouds
        // One hash gives both coordinates: the remainder by 640 is the column, and the quotient by
        // 640 sets the height, between rows 30 and 149.
        const uint32_t h = Hash(static_cast<uint32_t>(k) + 7);
        c.Ellipse(static_cast<int>(h % 640), 30 + static_cast<int>(h / 640 % 120), 30, 8, Sky(30));
    }
    for (int x = 0; x < kScreenW; ++x) {  // far hills
        // The two waves add up to less than 34, so the hills start between rows 216 and 284. That
        // is above row 300, where the sky gradient stops, and leaves no dark gap.
        const int top = 250 + static_cast<int>(22 * std::sin(x / 53.0) + 12 * std::sin(x / 19.0));
        c.Rect(x, top, 1, kScreenH - top, Grass(5 + (x / 40) % 3));
    }
    // The castle on the hill.
    c.Rect(260, 150, 120, 110, Stone(10));
    for (int t = 0; t < 3; ++t) {
        c.Rect(250 + 60 * t, 110, 28, 150, Stone(12));
        c.Peak(264 + 60 * t, 80, 110, 18, Warm(4));
    }
    c.Rect(306, 210, 28, 50, Earth(2));
    c.Rect(0, 330, kScreenW, 150, Earth(8));
    for (int y = 330; y < kScreenH; y += 6) c.Rect(0, y, kScreenW, 1, Earth(9 + (y / 6) % 2));
    const int xs[] = {10, 110, 200, 420, 520};
    // The remainders vary the row of houses: widths alternate between 80 and 90, heights go 60,
    // 68, 76, 60, 68 and roof shades 3, 5, 7, 9, 3.
    for (int i = 0; i < 5; ++i) House(c, xs[i], 360, 80 + 10 * (i % 2), 60 + 8 * (i % 3), 3 + 2 * (i % 4));
    c.Rect(280, 330, 80, 150, Earth(12));  // the road to the castle
    return c;
}

Canvas MenuPicture() {
    Canvas c(kScreenW, kScreenH, Sky(0));
    for (int y = 0; y < kScreenH; ++y) {
        for (int x = 0; x < kScreenW; ++x) {
            // Adding 480 keeps x - y positive. Without it the division would round toward zero on
            // both sides of the diagonal, making one band twice as wide, and the remainder could
            // turn negative.
            const int diamond = ((x + y) / 24 + (x - y + 480) / 24) % 2;
            c.Set(x, y, Sky(2 + y * 8 / kScreenH + diamond * 2));
        }
    }
    // A stone frame and a banner strip along the top.
    for (int b = 0; b < 12; ++b) {
        // The shade climbs from 4 to 9 over the outer six rings and falls back to 4 over the inner
        // six, which makes the frame look rounded.
        const uint8_t shade = Stone(4 + (b < 6 ? b : 11 - b));
        c.Rect(b, b, kScreenW - 2 * b, 1, shade);
        c.Rect(b, kScreenH - 1 - b, kScreenW - 2 * b, 1, shade);
        c.Rect(b, b, 1, kScreenH - 2 * b, shade);
        c.Rect(kScreenW - 1 - b, b, 1, kScreenH - 2 * b, shade);
    }
    c.Rect(12, 40, kScreenW - 24, 48, Warm(2));
    c.Rect(12, 44, kScreenW - 24, 40, Warm(5));
    for (int x = 24; x < kScreenW - 24; x += 32) c.Peak(x + 16, 88, 104, 12, Warm(3));
    return c;
}

// The member is the bare pixels followed by the colours: 640 x 480 = 307200 bytes, then 96 x 4 =
// 384.
std::vector<uint8_t> BackgroundMember(const Canvas& picture, const std::vector<PaletteEntry>& colours) {
    std::vector<uint8_t> bytes = picture.p;
    Append(bytes, Entries(colours));
    return bytes;
}

// =====================================================================
// The keepers: entries 0..47 land on master 112..159.
struct KeeperLayout {
    // The box of the moving face within the 256 x 256 picture, with x and y its top left corner.
    // KeeperMember puts two boxes side by side on a sheet 256 wide, so a width may not exceed 128.
    int width, height, x, y;
};
constexpr KeeperLayout kKeeperLayouts[8] = {
    {80, 96, 144, 32}, {64, 80, 96, 48}, {64, 96, 112, 32}, {64, 80, 96, 48},
    {96, 96, 80, 16},  {80, 96, 96, 32}, {80, 96, 112, 32}, {80, 80, 96, 32},
};
// Indexed by facility like the layouts above, so both arrays must keep the same order.
constexpr PaletteEntry kKeeperHues[8] = {
    {150, 60, 40, 0}, {90, 50, 170, 0}, {60, 140, 70, 0}, {210, 200, 160, 0},
    {120, 90, 60, 0}, {180, 40, 60, 0}, {60, 90, 160, 0}, {40, 130, 150, 0},
};

// There is no clamp here, so i must stay within 0..47, the entries that KeeperColours fills.
uint8_t KeeperColour(int i) { return static_cast<uint8_t>(112 + i); }

std::vector<PaletteEntry> KeeperColours(int facility) {
    std::vector<PaletteEntry> p(48);
    // The one hue tints the background and the clothes. The clothes run from a quarter of the
    // hue's brightness to halfway to white: a red of 150 goes from 38 to 202.
    const PaletteEntry hue = kKeeperHues[facility];
    Ramp(p, 0, 16, {16, 12, 24, 0}, Mix({16, 12, 24, 0}, hue, 1, 2));                  // background
    Ramp(p, 16, 8, {150, 100, 70, 0}, {255, 214, 180, 0});                             // skin
    Ramp(p, 24, 16, Mix(hue, {0, 0, 0, 0}, 3, 4), Mix(hue, {255, 255, 255, 0}, 1, 2));  // clothes
    Ramp(p, 40, 8, {20, 14, 10, 0}, {120, 90, 60, 0});                                 // hair, eyes
    return p;
}

// The keeper's face inside its frame box; `mouthOpen` and `eyesShut` make the frames.
void KeeperFace(Canvas& c, const KeeperLayout& f, bool mouthOpen, bool eyesShut) {
    // Every shape is opaque and the skin is laid down before the features, so calling this again
    // on a finished face wipes the old eyes and mouth. The radii keep the face inside the box: the
    // hair, the widest part, reaches only width / 2 - 4 from the centre.
    const int cx = f.x + f.width / 2, cy = f.y + f.height / 2;
    const int rx = f.width / 2 - 8, ry = f.height / 2 - 10;
    c.Ellipse(cx, cy - ry / 2, rx + 4, ry / 2 + 4, KeeperColour(42));  // hair
    c.Ellipse(cx, cy + 2, rx, ry, KeeperColour(21));
    c.Ellipse(cx - rx / 2 + 2, cy + ry / 2, rx / 4, ry / 5, KeeperColour(23));  // cheeks
    c.Ellipse(cx + rx / 2 - 2, cy + ry / 2, rx / 4, ry / 5, KeeperColour(23));
    for (int side = -1; side <= 1; side += 2) {
        const int ex = cx + side * rx / 2;
        if (eyesShut) c.Rect(ex - 5, cy - 2, 10, 2, KeeperColour(40));
        else c.Ellipse(ex, cy - 2, 4, 5, KeeperColour(40));
    }
    if (mouthOpen) c.Ellipse(cx, cy + ry / 2 + 4, 7, 5, KeeperColour(41));
    else c.Rect(cx - 8, cy + ry / 2 + 4, 16, 2, KeeperColour(41));
}

std::vector<uint8_t> KeeperMember(int facility) {
    const KeeperLayout& f = kKeeperLayouts[facility];
    // The sheet is 256 x 512: the picture fills the upper half, and the lower half takes the two
    // extra frames.
    Canvas c(256, 512, KeeperColour(0));
    for (int y = 0; y < 256; ++y) c.Rect(0, y, 256, 1, KeeperColour(y * 15 / 255));
    // Shoulders and body below the face, then the face itself.
    const int cx = f.x + f.width / 2;
    for (int y = f.y + f.height - 8; y < 256; ++y) {
        // The shoulders widen by 2 pixels a row on each side, from 30 up to 120. With a face
        // centred at x = 184 the right side passes the sheet's edge and is clipped by Set.
        const int half = std::min(120, 30 + (y - f.y - f.height + 8) * 2);
        c.Rect(cx - half, y, 2 * half, 1, KeeperColour(28 + (y / 12) % 6));
    }
    c.Rect(cx - 10, f.y + f.height - 12, 20, 10, KeeperColour(19));  // neck
    KeeperFace(c, f, false, false);
    // Frames below the picture: 1 mouth open, 2 eyes shut, each cut from the face's box.
    for (int frame = 1; frame <= 2; ++frame) {
        // Works on a copy so that the picture itself keeps its open eyes and closed mouth. Frame 1
        // is stored at x = 0 and frame 2 at x = width, both from row 256.
        Canvas face = c;
        KeeperFace(face, f, frame == 1, frame == 2);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                c.Set((frame - 1) * f.width + x, 256 + y, face.At(f.x + x, f.y + y));
    }
    std::vector<uint8_t> bytes = c.p;
    bytes.resize(131456, 0);  // 384 bytes that are never read
    // The padding puts the colours at byte 131456, after 131072 bytes of pixels, and their 192
    // bytes end the member at 131648.
    Append(bytes, Entries(KeeperColours(facility)));
    return bytes;
}

// =====================================================================
// The status portraits: a sheet per race, twelve 32 x 48 cells (sex x 6 + colour x 3 + age
// stage), pixels 0..15 stored as 16..31.
constexpr uint8_t P(int i) { return static_cast<uint8_t>(16 + i); }
// These numbers serve twice: through P as pixel values in Figure, and directly as palette
// positions in CellColours. The two stay matched as long as both use the names.
enum : int { kOutline = 1, kSkin = 2, kSkinShade = 3, kHair = 4, kHairShade = 5, kCloth = 6,
             kClothShade = 7, kEye = 8, kTrim = 9, kMetal = 10 };

void Figure(Canvas& c, int left, int top, int race, int sex, int colour, int age) {
    const int cx = left + 16;
    const int short_ = race == 2 ? 6 : 0;  // dwarves stand lower
    const int headY = top + 12 + short_;
    // Body and arms.
    for (int y = headY + 10; y < top + 47; ++y) {
        const int half = std::min(13, 5 + (y - headY - 10) / 2 + (race == 2 ? 2 : 0));
        c.Rect(cx - half, y, 2 * half + 1, 1, P((y / 3) % 2 ? kCloth : kClothShade));
    }
    c.Rect(cx - 10, headY + 22, 21, 2, P(race == 0 ? kMetal : kTrim));  // belt
    c.Ellipse(cx, headY, 7, 8, P(kSkin));
    c.Rect(cx - 7, headY + 5, 15, 2, P(kSkinShade));
    // Hair by sex and age; a beard for old men and every dwarf man.
    const int hair = age == 2 ? kHairShade : kHair;
    c.Ellipse(cx, headY - 5, 8, 4, P(hair));
    if (sex == 1) {
        c.Rect(cx - 9, headY - 4, 3, 14 + 2 * colour, P(hair));
        c.Rect(cx + 7, headY - 4, 3, 14 + 2 * colour, P(hair));
    }
    if (sex == 0 && (race == 2 || age == 2)) c.Ellipse(cx, headY + 8, 6, 4, P(kHairShade));
    c.Set(cx - 3, headY, P(kEye));
    c.Set(cx + 3, headY, P(kEye));
    if (race == 1) c.Peak(cx, headY - 20, headY - 6, 9, P(kClothShade));  // a wizard's hat
    if (race == 3) {                                                     // elven ears
        c.Rect(cx - 10, headY - 2, 3, 2, P(kSkin));
        c.Rect(cx + 8, headY - 2, 3, 2, P(kSkin));
    }
    if (race == 0) c.Rect(cx - 8, headY - 9, 17, 3, P(kMetal));  // a fighter's helm
    if (age == 0) c.Rect(cx - 12, top + 44, 25, 3, kClear);       // the young are a little smaller
    // A dark outline around everything drawn.
    Canvas copy = c;
    for (int y = top; y < top + 48; ++y)
        for (int x = left; x < left + 32; ++x) {
            // Only background pixels can become outline. They are judged on the copy, so pixels
            // outlined during this pass do not affect later ones.
            if (copy.At(x, y) != kClear) continue;
            for (int d = 0; d < 4; ++d) {
                // The four values of d look right, left, down and up. Neighbours outside the cell
                // are ignored, so the portrait next door does not cause an outline here.
                const int nx = x + (d == 0) - (d == 1), ny = y + (d == 2) - (d == 3);
                if (nx >= left && nx < left + 32 && ny >= top && ny < top + 48 && copy.At(nx, ny) != kClear &&
                    copy.At(nx, ny) != P(kOutline)) {
                    c.Set(x, y, P(kOutline));
                    break;
                }
            }
        }
}

constexpr PaletteEntry kClothHues[4][2] = {
    {{170, 40, 40, 0}, {60, 80, 170, 0}}, {{90, 40, 150, 0}, {30, 120, 110, 0}},
    {{130, 90, 40, 0}, {70, 110, 40, 0}}, {{40, 140, 60, 0}, {190, 170, 60, 0}},
};

std::vector<PaletteEntry> CellColours(int race, int sex, int colour, int age, bool cursed) {
    std::vector<PaletteEntry> p(16);
    // The exclusive or gives the two sexes different clothes at the same hair colour: sex 0 with
    // colour 1 and sex 1 with colour 0 both take the second hue.
    const PaletteEntry cloth = kClothHues[race][colour ^ sex];
    p[kOutline] = {20, 16, 24, 0};
    p[kSkin] = race == 3 ? PaletteEntry{236, 214, 190, 0} : PaletteEntry{230, 180, 140, 0};
    p[kSkinShade] = Mix(p[kSkin], {80, 40, 30, 0}, 1, 3);
    const PaletteEntry hairs[3] = {{110, 70, 30, 0}, {60, 40, 20, 0}, {200, 200, 200, 0}};
    p[kHair] = colour == 0 ? hairs[0] : PaletteEntry{220, 190, 90, 0};
    // At ages 0 and 1 this is the dark brown of beards, and at age 2 the grey that Figure uses for
    // the hair as well.
    p[kHairShade] = age == 2 ? hairs[2] : hairs[1];
    p[kCloth] = cloth;
    p[kClothShade] = Mix(cloth, {0, 0, 0, 0}, 1, 3);
    p[kEye] = {20, 20, 40, 0};
    p[kTrim] = {200, 170, 80, 0};
    p[kMetal] = {170, 180, 190, 0};
    if (cursed) {
        // Each colour moves halfway to purple, so the same pixels can be shown in either palette.
        for (PaletteEntry& e : p) e = Mix(e, {90, 20, 120, 0}, 1, 2);
    }
    return p;
}

std::vector<uint8_t> PortraitSheet(int race, bool cursedColours, std::vector<uint8_t>* colours) {
    Canvas c(256, 96, kClear);
    std::vector<PaletteEntry> palettes;
    for (int k = 0; k < 12; ++k) {
        // Cell 10, for example, is sex 1, colour 1, age 1, drawn at x = 128, y = 48. The palettes
        // are appended in this same cell order, 16 entries each.
        const int sex = k / 6, colour = (k % 6) / 3, age = k % 3;
        Figure(c, 32 * (k % 6), 48 * (k / 6), race, sex, colour, age);
        const std::vector<PaletteEntry> cell = CellColours(race, sex, colour, age, cursedColours);
        palettes.insert(palettes.end(), cell.begin(), cell.end());
    }
    // The colours are 12 x 16 x 4 = 768 bytes and are returned only when a target is given.
    if (colours != nullptr) *colours = Entries(palettes);
    return c.p;
}

// =====================================================================
// The stars: twelve 8 x 8 images a sheet (layer x 4 + twinkle phase), colours 16..31.
std::vector<uint8_t> StarSheet() {
    Canvas c(256, 16, kClear);
    for (int layer = 0; layer < 3; ++layer) {
        for (int phase = 0; phase < 4; ++phase) {
            // The images are 8 pixels wide but start every 16, so the last one, layer 2 with phase
            // 3, begins at x = 176.
            const int x0 = 16 * (phase + 4 * layer);
            const int reach = 3 - layer;             // near stars are larger
            // Farther layers are dimmer and odd phases drop three more steps: the nearest star
            // alternates between 15 and 12, the farthest between 9 and 6.
            const int bright = 15 - 3 * layer - (phase % 2) * 3;
            for (int d = -reach; d <= reach; ++d) {
                // Each arm loses four steps per pixel from the centre, so a star of 15 fades
                // through 11 and 7 to 3.
                const int fade = std::max(0, bright - 4 * std::abs(d));
                c.Set(x0 + 3 + d, 3, P(fade));
                c.Set(x0 + 3, 3 + d, P(fade));
            }
            if (phase == 2 && layer == 0) {  // a sparkle on the nearest stars
                for (int d = 1; d <= 2; ++d) {
                    c.Set(x0 + 3 + d, 3 + d, P(bright - 6));
                    c.Set(x0 + 3 - d, 3 - d, P(bright - 6));
                }
            }
            c.Set(x0 + 3, 3, P(bright));
        }
    }
    return c.p;
}

std::vector<PaletteEntry> StarColours(PaletteEntry tint) {
    std::vector<PaletteEntry> p(16);
    Ramp(p, 0, 16, {0, 0, 0, 0}, tint);
    return p;
}

std::vector<uint8_t> StarMember() {
    // The order fixes the offsets in the member: two sheets of 4096 bytes, then five palettes of
    // 64 bytes from byte 8192 on, 8512 bytes in all.
    std::vector<uint8_t> bytes = StarSheet();  // the ending's sheet
    Append(bytes, StarSheet());               // the title's sheet
    Append(bytes, Entries(StarColours({220, 220, 255, 0})));
    const PaletteEntry tints[4] = {{150, 160, 220, 0}, {210, 215, 255, 0}, {255, 230, 190, 0}, {255, 255, 255, 0}};
    for (const PaletteEntry& t : tints) Append(bytes, Entries(StarColours(t)));
    return bytes;
}

// =====================================================================
// The title: entries 0..79 on master 16..95 (night sky and land), 80..111 on 96..127 (the moon,
// shown from the start), 112..159 on 128..175 (the dawn glow and the logo's gold).
std::vector<PaletteEntry> TitleColours() {
    // As with the town, the helpers below add 16 to these block starts: land at entry 40 gives 56,
    // the moon at 80 gives 96, and gold at 128 gives 144.
    std::vector<PaletteEntry> p(160);
    Ramp(p, 0, 40, {4, 6, 24, 0}, {70, 60, 120, 0});       // sky down to the horizon
    Ramp(p, 40, 40, {10, 10, 20, 0}, {90, 80, 110, 0});    // mountains and the castle
    Ramp(p, 80, 32, {40, 40, 60, 0}, {255, 250, 220, 0});  // the moon
    Ramp(p, 112, 16, {80, 30, 40, 0}, {250, 150, 90, 0});  // dawn glow
    Ramp(p, 128, 32, {120, 70, 10, 0}, {255, 240, 160, 0});  // gold
    return p;
}

uint8_t TitleSky(int i) { return static_cast<uint8_t>(16 + std::clamp(i, 0, 39)); }
uint8_t TitleLand(int i) { return static_cast<uint8_t>(56 + std::clamp(i, 0, 39)); }
uint8_t TitleMoon(int i) { return static_cast<uint8_t>(96 + std::clamp(i, 0, 31)); }
uint8_t TitleGlow(int i) { return static_cast<uint8_t>(128 + std::clamp(i, 0, 15)); }
uint8_t TitleGold(int i) { return static_cast<uint8_t>(144 + std::clamp(i, 0, 31)); }

// The land in front of the sky: distant mountains, the castle, the near hills.
void TitleLandscape(Canvas& c) {
    // Both the title picture and its foreground are drawn by this one routine, so the land in
    // front matches the land behind pixel for pixel.
    for (int x = 0; x < kScreenW; ++x) {
        const int far = 250 + static_cast<int>(40 * std::sin(x / 70.0) + 18 * std::sin(x / 23.0));
        c.Rect(x, far, 1, kScreenH - far, TitleLand(8 + (x / 30) % 3));
    }
    c.Rect(470, 230, 90, 120, TitleLand(14));
    for (int t = 0; t < 3; ++t) {
        c.Rect(462 + 40 * t, 190 - 20 * (t % 2), 22, 160, TitleLand(16));
        c.Peak(473 + 40 * t, 160 - 20 * (t % 2), 190 - 20 * (t % 2), 14, TitleLand(12));
    }
    for (int x = 0; x < kScreenW; ++x) {
        const int near = 380 + static_cast<int>(20 * std::sin(x / 90.0 + 1.0));
        c.Rect(x, near, 1, kScreenH - near, TitleLand(2));
    }
}

Canvas TitlePicture() {
    Canvas c(kScreenW, kScreenH, TitleSky(0));
    for (int y = 0; y < 330; ++y) c.Rect(0, y, kScreenW, 1, TitleSky(y * 39 / 330));
    for (int y = 300; y < 360; ++y) c.Rect(0, y, kScreenW, 1, TitleGlow((y - 300) * 15 / 60));
    // The discs shrink as they get lighter, each leaving a ring of the one before: shade 0 at the
    // rim and 31 in the centre. Drawn the other way round, the largest disc would hide the rest.
    for (int r = 44; r >= 0; --r) c.Ellipse(130, 110, r, r, TitleMoon(31 - r * 31 / 44));
    TitleLandscape(c);
    return c;
}

// The foreground: the land passes in front of the stars; the logo's source lies in rows 0..95.
Canvas TitleForeground(const AsciiGlyphs& glyphs) {
    Canvas land(kScreenW, kScreenH, kClear);
    TitleLandscape(land);
    Canvas c(kScreenW, 432, kClear);
    // Land is copied from row 112 only, which keeps the rows above free for the logo. Nothing is
    // cut off, as the highest tower's tip is at row 140.
    for (int y = 112; y < 432; ++y)
        for (int x = 0; x < kScreenW; ++x) c.Set(x, y, land.At(x, y));
    const char* logo = "VELMORAND";
    for (int k = 0; logo[k] != '\0'; ++k) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 32; ++x)
                if (GlyphLit(glyphs, logo[k], x / 4, y / 4)) c.Set(152 + 32 * k + x, 16 + y, TitleGold(8 + y * 23 / 63));
    }
    return c;
}

// Each logo pixel's reveal step, 16..82: the logo dissolves in from the left with some noise.
std::vector<uint8_t> RevealMap(const Canvas& foreground) {
    // Pixels outside the letters keep 0, which no letter pixel can get because their steps start
    // at 16.
    std::vector<uint8_t> map(304 * 96, 0);
    for (int j = 0; j < 96; ++j)
        for (int i = 0; i < 304; ++i) {
            if (foreground.At(144 + i, j) == kClear) continue;
            const int noise = static_cast<int>(Hash(static_cast<uint32_t>(j * 304 + i)) % 24);
            // The column adds 0 to 41 and the noise 0 to 23: in the middle, at i = 152, a noise of
            // 10 gives 16 + 21 + 10 = 47.
            map[static_cast<size_t>(j) * 304 + i] = static_cast<uint8_t>(16 + std::min(66, i * 42 / 304 + noise));
        }
    return map;
}

// The picture font: glyph c (32..159) at (16 ((c - 32) mod 16), 32 ((c - 32) / 16)), 16 x 24,
// colours 16..31 from top to bottom.
std::vector<uint8_t> PictureFont(const AsciiGlyphs& glyphs) {
    Canvas c(256, 256, kClear);
    // Stops at 127, the last code the ASCII glyphs cover. 'A', code 65, is 33 places after the
    // blank and lands in column 1 of row 2, at (16, 64).
    for (int code = 32; code < 128; ++code) {
        const int x0 = 16 * ((code - 32) % 16), y0 = 32 * ((code - 32) / 16);
        // The 8 x 16 glyph is doubled in width and stretched by half in height, so y * 2 / 3 shows
        // font rows 0, 0, 1, 2, 2, 3 and so on. The colour falls from 15 at the top to 5 at the
        // bottom.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 16; ++x)
                if (GlyphLit(glyphs, static_cast<char>(code), x / 2, y * 2 / 3)) c.Set(x0 + x, y0 + y, P(15 - y * 10 / 23));
    }
    return c.p;
}

}  // namespace

bool AddTownDemoData(DemoFolder& demo) {
    AsciiGlyphs glyphs;
    // The font is read before anything is added, so a failure here leaves demo.town as it was.
    if (!ReadAsciiGlyphs(glyphs)) {
        return false;
    }
    const std::vector<PaletteEntry> town = TownColours();
    Add(demo, "B_MENU.DAT", BackgroundMember(MenuPicture(), town), true);
    Add(demo, "B_TOWN.DAT", BackgroundMember(TownPicture(), town), true);
    Add(demo, "S_MENU.RGB", Entries(town), false);
    Add(demo, "S_TOWN.RGB", Entries(town), false);
    for (int facility = 0; facility < 8; ++facility) {
        Add(demo, "B_SHOP" + std::to_string(facility) + "0.DAT", KeeperMember(facility), true);
    }
    for (int race = 0; race < 4; ++race) {
        std::vector<uint8_t> normal, cursed;
        std::vector<uint8_t> sheet = PortraitSheet(race, false, &normal);
        // Only the colours of this second call are kept, since the pixels are the same in both.
        // The normal colours follow the sheet inside its member, and the cursed ones get a member
        // of their own.
        PortraitSheet(race, true, &cursed);
        Append(sheet, normal);
        Add(demo, "C_STATP" + std::to_string(race) + ".DAT", sheet, true);
        Add(demo, "C_STAP" + std::to_string(race) + "_.RGB", cursed, false);
    }
    Add(demo, "STAR.DAT", StarMember(), true);
    Add(demo, "BGTITLE.RGB", Entries(TitleColours()), false);
    Add(demo, "BGTITLE.DAT", TitlePicture().p, true);
    // The reveal map is computed from this same canvas, so its steps fit the logo's pixels
    // exactly. If the logo moves, the area read in RevealMap must move with it.
    const Canvas foreground = TitleForeground(glyphs);
    Add(demo, "SPTITLE.DAT", foreground.p, true);
    Add(demo, "KESTRYN.DAT", RevealMap(foreground), true);
    Add(demo, "SFONTM1.DAT", PictureFont(glyphs), true);
    std::vector<PaletteEntry> story(16);
    Ramp(story, 0, 16, {120, 110, 90, 0}, {255, 250, 235, 0});
    Add(demo, "SFONTM1.RGB", Entries(story), false);
    return true;
}
