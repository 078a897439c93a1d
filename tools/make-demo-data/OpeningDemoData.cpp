// The demo opening: twelve seconds (180 frames) of the movie player's every kind of track and
// picture effect, as loose files of the program folder: the text script op_scrWV.bin, the three
// picture archives op_data.bin, op_data2.bin and op_data3.bin, and the video OPENING.AVI.
//
//   frames   track  what
//   0-179    0, 1   palette tracks: colours 1..239 fade in and out, 240..254 flash by factors
//   0-179    2      a 1000x600 sky in four tiles, eased across, dissolving in and (high) out
//   15-120   3      hills repeated side by side (mode 1), dissolving in
//   30-110   4      a striped flag waving (mode 2)
//   20-100   5      a keyed sprite dissolving in over the sky (keyed tile)
//   60-135   6      a packed memory picture fading in and out by dither (high fade to fill)
//   85-150   7      a keyed memory picture blended through its colour table (translucent)
//   95-145   8      a memory picture through a screen door (translucent without a table)
//   0-179    9, 10  frame animations, one read frame by frame, one held in memory, delayed
//   45-170   11     the video, delayed
//   150-180  12     a blank area dithering the screen toward its fill colour
//   0-179    13     four pictures from a batch, their number looping
//   0-180    14     the clear rectangle: from frame 120 only the upper part is cleared
//   20-100   15     a group marker moving tracks 5 and 6 together
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "DemoFolder.h"
#include "datakit/AviWriter.h"
#include "datakit/OpeningWriter.h"

namespace {

using datakit::Bitmap;
using Bytes = std::vector<uint8_t>;

constexpr uint8_t kKey = 248;
constexpr int kFrames = 180;

// One palette for every picture: the palette track shows it, and the translucency mixes by it.
std::array<datakit::Rgb, 256> OpeningColours() {
    std::array<datakit::Rgb, 256> p{};
    auto u8 = [](int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); };
    for (int i = 1; i < 16; ++i) p[i] = {u8(i * 8), u8(i * 8), u8(i * 8)};
    p[15] = {31, 31, 31};  // the packed pictures' fill colour (its parts add up to 93)
    for (int i = 0; i < 64; ++i) {
        p[16 + i] = {u8(10 + i), u8(30 + 2 * i), u8(90 + 2 * i)};     // sky
        p[80 + i] = {u8(200 + i / 2), u8(80 + 2 * i), u8(20 + i)};    // sunset
        p[144 + i] = {u8(20 + i), u8(80 + 2 * i), u8(30 + i)};        // hills
    }
    for (int i = 0; i < 32; ++i) p[208 + i] = {u8(100 + 3 * i), u8(40 + 2 * i), u8(120 + 4 * i)};  // violet
    for (int i = 240; i < 256; ++i) p[i] = {u8(200 + (i - 240) * 3), u8(200 + (i - 240) * 3), u8(190 + (i - 240) * 4)};
    p[kKey] = {255, 0, 255};
    return p;
}

template <typename Pixel>
Bitmap Draw(int w, int h, Pixel pixel) {
    Bitmap b = datakit::MakeBitmap(w, h);
    b.palette = OpeningColours();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.At(x, y) = pixel(x, y);
    return b;
}

uint8_t Cycle(int base, int value, int span) { return static_cast<uint8_t>(base + ((value % span) + span) % span); }

Bitmap Sky() {
    return Draw(1000, 600, [](int x, int y) -> uint8_t {
        if ((x * 7919 + y * 104729) % 997 == 0) return 252;  // stars
        return Cycle(16, y * 64 / 600, 64);
    });
}
Bitmap Hills() {
    return Draw(160, 80, [](int x, int y) -> uint8_t {
        const int top = 40 + static_cast<int>(25 * std::sin(x * 6.2831853 / 160));
        return y < top ? Cycle(80, y, 64) : Cycle(144, x / 4 + y, 64);
    });
}
Bitmap Flag() {
    return Draw(200, 120, [](int x, int y) { return static_cast<uint8_t>(((x / 20 + y / 20) % 2) ? 240 + y / 20 : 208 + x / 8 % 32); });
}
Bitmap Sprite() {
    return Draw(96, 96, [](int x, int y) -> uint8_t {
        const int dx = x - 48, dy = y - 48, d = static_cast<int>(std::sqrt(dx * dx + dy * dy));
        if (d > 44) return kKey;
        return Cycle(80, d, 64);
    });
}
Bitmap Checker() {
    return Draw(128, 96, [](int x, int y) { return ((x / 16 + y / 16) % 2) ? Cycle(144, x / 2, 64) : Cycle(80, y / 2, 64); });
}
Bitmap Glass() {
    return Draw(160, 120, [](int x, int y) -> uint8_t {
        if (x < 8 && y < 8) return kKey;
        return Cycle(208, (x + y) / 9, 32);
    });
}
Bitmap Door() {
    return Draw(120, 80, [](int x, int y) { return Cycle(240, (x / 10 + y / 10), 8); });
}
Bitmap BatchPicture(int k) {
    return Draw(48, 48, [k](int x, int y) -> uint8_t {
        const bool frame = x < 4 || y < 4 || x >= 44 || y >= 44;
        return frame ? 250 : (x / 12 == k ? Cycle(80, y, 64) : Cycle(16, k * 12, 64));
    });
}

datakit::FrameAnimation Spinner(int frames) {
    datakit::FrameAnimation a;
    a.width = a.height = 64;
    a.palette = OpeningColours();
    for (int f = 0; f < frames; ++f) {
        Bytes p(64 * 64, 3);
        const double angle = f * 3.14159265 / frames;
        for (int r = -28; r <= 28; ++r) {
            const int x = 32 + static_cast<int>(r * std::cos(angle)), y = 32 + static_cast<int>(r * std::sin(angle));
            for (int t = -2; t <= 2; ++t) p[static_cast<size_t>(std::clamp(y + t, 0, 63)) * 64 + x] = Cycle(80, f * 4 + r, 64);
        }
        a.frames.push_back(p);
    }
    return a;
}

datakit::AviVideo Ball(int frames) {
    datakit::AviVideo v;
    v.width = 80;
    v.height = 60;
    v.codec = datakit::AviCodec::Rle8;
    v.palette = OpeningColours();
    for (int f = 0; f < frames; ++f) {
        Bytes p(80 * 60);
        const int cx = 10 + f * 60 / frames, cy = 30 + static_cast<int>(20 * std::sin(f * 0.3));
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) {
                const int dx = x - cx, dy = y - cy;
                p[static_cast<size_t>(y) * 80 + x] = dx * dx + dy * dy < 64 ? 252 : Cycle(16, y / 2, 64);
            }
        v.frames.push_back(p);
    }
    return v;
}

std::string Script() {
    datakit::OpeningScriptWriter s;
    s.Last(kFrames).Play(0, 0, 0, 1, "opening");
    // Palette tracks: the first fades 1..239 in from black and out at the end; the second
    // raises 240..254 by its mode's factors in the middle.
    s.Object(0).View(0).Delete(kFrames).Load(0, 1239, 0, 10, "00000.").PowerTo2(0, 20, 0, 64, 0, 0).PowerTo(150, 179, 64, 16);
    s.Object(1).View(0).Delete(kFrames).Mode(3331).Load(0, 240254, 0, 10, "00000.").PowerTo(0, 60, 64, 64).PowerTo(60, 90, 64, 90)
        .PowerTo(90, 120, 90, 64).PowerTo(120, 179, 64, 50);
    s.Object(2).View(0).Delete(kFrames).Load(0, 0, 0, 0, "00001.").MoveTo2(0, 179, 0, 0, -360, -220, 0, 0)
        .PowerTo(0, 16, 1, 64).PowerTo(17, 159, 64, 64).PowerTo(160, 179, 65, 127);
    s.Object(3).View(15).Delete(120).Mode(1).Load(15, 0, 0, 0, "10000.").MoveTo(0, 105, 0, 360, -320, 360).PowerTo(0, 20, 4, 64);
    s.Object(4).View(30).Delete(110).Mode(2).Load(30, 0, 0, 0, "20000.").MoveTo(0, 80, 420, 60, 420, 60).PowerTo(0, 80, 0, 127);
    s.Object(5).View(20).ColorKey(1, 0, kKey).Delete(100).Load(20, 0, 0, 0, "00002.").MoveTo(0, 80, 40, 200, 40, 200)
        .PowerTo(0, 30, 4, 64);
    s.Object(6).View(60).Delete(135).Load(60, 0, 0, 1, "00003.").MoveTo(0, 75, 200, 260, 200, 260).PowerTo(0, 30, 0, 64)
        .PowerTo(31, 50, 64, 64).PowerTo(51, 75, 65, 127);
    s.Object(7).View(85).ColorKey(1, 0, kKey).Delete(150).Mode(4).Load(85, 16239, 0, 1, "00004.").Load(85, 16239, 0, 2, "glass")
        .MoveTo(0, 65, 300, 120, 420, 200).PowerTo(0, 40, 4, 60);
    s.Object(8).View(95).Delete(145).Mode(4).Load(95, 0, 0, 1, "00005.").MoveTo(0, 50, 480, 360, 480, 360).PowerTo(0, 50, 8, 56);
    s.Object(9).View(0).Delete(kFrames).Load(0, 100, 0, 5, "00006.").MoveTo(0, 179, 560, 16, 560, 16);
    s.Object(10).View(0).Delete(kFrames).Load(0, 31, 0, 5, "00006.").MoveTo(0, 179, 16, 400, 300, 400);
    s.Object(11).View(45).Delete(170).Load(45, 50, 0, 6, "OPENING.AVI").MoveTo(0, 125, 540, 280, 540, 280);
    s.Object(12).View(150).Delete(kFrames).Load(150, 0, 0, 3, "blank").PowerTo(0, 29, 0, 40);
    s.Object(13).View(0).Loop(1).Delete(kFrames).LoadBat2(0, 0, "00010", "0%04d.", 10, 13, 1).NumberTo2(0, 39, 10, 13, 100, 100)
        .MoveTo(0, 179, 580, 420, 580, 420);
    s.Object(14).View(0).Delete(kFrames).Load(0, 0, 0, 4, "clear").ClipTo(120, 121, 0, 0, 640, 480, 0, 0, 640, 300)
        .ClipTo(122, 179, 0, 0, 640, 300, 0, 0, 640, 300);
    s.Object(15).Matome({5, 6}).View(20).Delete(100).Load(20, 0, 0, 9, "group").MoveTo(40, 80, 0, 0, 120, -40);
    return s.Text();
}

}  // namespace

bool AddOpeningDemoData(DemoFolder& demo) {
    std::vector<Bytes> slot0 = {
        datakit::WriteBmp(Draw(4, 4, [](int, int) { return uint8_t{0}; })),
        datakit::WriteBmp(Sky()),
        datakit::WriteBmp(Sprite()),
        datakit::MakePackedBmp(Checker()),
        datakit::WriteBmp(Glass()),
        datakit::MakePackedBmp(Door()),
        datakit::WriteFrameAnimation(Spinner(24)),
    };
    slot0.resize(10);
    for (int k = 0; k < 4; ++k) slot0.push_back(datakit::WriteBmp(BatchPicture(k)));
    const std::string script = Script();
    return demo.WriteFile("op_scrWV.bin", Bytes(script.begin(), script.end())) &&
           demo.WriteFile("op_data.bin", datakit::MakeOpeningArchive(slot0)) &&
           demo.WriteFile("op_data2.bin", datakit::MakeOpeningArchive({datakit::WriteBmp(Hills())})) &&
           demo.WriteFile("op_data3.bin", datakit::MakeOpeningArchive({datakit::WriteBmp(Flag())})) &&
           demo.WriteFile("OPENING.AVI", datakit::WriteAvi(Ball(60)));
}
