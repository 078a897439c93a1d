#pragma once
// One picture of the opening while it is on screen: the object of a cel of a track. Its source
// is an 8-bit BMP (plain or packed) held in off-screen tiles or in memory, a frame animation, an
// AVI video, or nothing (a blank area that dithers the screen toward one colour). It is drawn at
// a position, inside its clip rectangle, with a draw mode and a level: 64 draws the picture as
// it is, 0 not at all, other levels dissolve, fade or blend it (DemoEffects.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demo/PackFile.h"
#include "platform/Avi.h"
#include "platform/Display.h"

struct DemoRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct DemoRgb {
    uint8_t r = 0, g = 0, b = 0;
};

// The draw modes of a picture track.
enum DemoDrawMode : int {
    kDrawPlain = 0,        // tiles and memory pictures
    kDrawRepeat = 1,       // tiles side by side across the screen
    kDrawWave = 2,         // tiles, rows shifted along a sine
    kDrawTranslucent = 4,  // memory pictures blended through the inverse colour table
};

constexpr int kDemoLevelPlain = 64;
constexpr int kDemoTileCount = 16;
constexpr int kDemoMaxWidth = 2560;   // 4 tiles across
constexpr int kDemoMaxHeight = 1920;  // 4 tiles down
constexpr int kInverseTableSize = 32768;

// The 4x4 ordered-dither thresholds of every dithered effect: a cell is shown at pattern level
// j when its threshold is at most j.
extern const uint8_t DitherThreshold[4][4];

class DemoObject {
public:
    DemoObject() = default;
    ~DemoObject();
    DemoObject(const DemoObject&) = delete;
    DemoObject& operator=(const DemoObject&) = delete;

    // ---- sources (a failure leaves the object without a picture; it then draws nothing)
    // With tiles: the picture in off-screen surfaces of up to 640x480 each; else in memory.
    void LoadBmp(const std::string& path, bool tiles);
    void InitBlankScreen();
    // A frame animation opened at local frame `frame` (start delay applies).
    void OpenAnim(const std::string& path, int frame);
    void SeekAnimFrame(int n);
    void AdvanceAnimTo(int n);
    void OpenAvi(const std::string& path, int frame);
    void ShowAviFrame(int n);
    void AdvanceAviTo(int n);

    // ---- drawing
    // Draws the source rectangle (the whole picture when null) at (x, y) with mode and level.
    void Draw(platform::SurfaceId surface, int x, int y, const DemoRect* source, int mode, int level);
    // Cuts the source rectangle and position to the clip rectangle (itself kept on the screen)
    // and the picture's size; false when nothing is left.
    bool ClipToObjectRect(int& x, int& y, DemoRect& source, int width, int height) const;

    // ---- effects on a memory picture (the object's own image) or a blank object
    void BlitOpaque(platform::SurfaceId dst, int x, int y, const DemoRect& src);
    void BlitKeyed(platform::SurfaceId dst, int x, int y, const DemoRect& src);
    void DitherFadeIn(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level);
    void DitherFadeHigh(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level);
    void DitherFill(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level);
    void BlitTranslucent(platform::SurfaceId dst, int x, int y, const DemoRect& src, int level);
    // ---- effects on a tile surface
    void SurfaceDissolve(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level);
    void SurfaceDissolveKeyed(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level);
    void SurfaceDissolveHigh(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level);

    // ---- state (set by the track before loading and drawing)
    uint32_t displayMode = 2;
    uint8_t keyed = 0;
    uint32_t reserved = 0;
    uint8_t keyIndex = 0;
    int32_t celParameter = 0;
    DemoRect clip{0, 0, platform::kScreenWidth, platform::kScreenHeight};
    int32_t localFrame = -1;

    // ---- what was loaded
    std::vector<uint8_t> image;  // memory pictures, rows top-down, `width` apart
    std::array<platform::SurfaceId, kDemoTileCount> tiles = FreshTiles();
    std::array<DemoRgb, 256> palette{};
    std::vector<uint8_t> inverseTable;  // kInverseTableSize entries, or empty
    uint32_t fillIndex = 255;
    uint32_t hasPicture = 0;
    uint32_t blank = 0;
    uint32_t width = 1, height = 1;
    int32_t startDelay = 0;
    int32_t currentFrame = 0;
    uint32_t inMemory = 0;
    uint32_t aviOpen = 0;
    uint32_t aviLength = 0;
    std::string sourcePath;  // for the log

private:
    static std::array<platform::SurfaceId, kDemoTileCount> FreshTiles();
    void ReleaseTiles();
    bool HasTiles() const;
    void DrawTiles(platform::SurfaceId surface, int x, int y, const DemoRect& source, int mode, int level, bool repeat);
    bool CreateTile0();
    void UploadFrame();
    bool ReadAnimRecord();
    void DecodeAnimFrame();
    void ShowAvi(uint32_t frame);
    void TileDissolve(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level, int key);

    // Frame animations.
    PackFile stream_;
    std::vector<uint8_t> codes_;   // the current record's codes
    std::vector<uint8_t> pixels_;  // the animation's picture, width x height, row after row
    uint32_t readOffset_ = 0;      // in `image`, for animations held in memory
    uint32_t recordsEnd_ = 0;      // where the records held in memory count as used up
    // AVI videos.
    std::unique_ptr<platform::AviReader> avi_;
};

// Copies the tile's rows to (x, y) of dst, row r of the source from column (c + offset) where
// offset follows a sine of the destination row plus the level's phase.
void SurfaceWave(platform::SurfaceId dst, int x, int y, platform::SurfaceId tile, const DemoRect& src, int level);

// The 5-bit nearest-colour table of a picture's colour range [first, last]; the packed form
// takes the first least sum of differences over first..last-1, the plain form the last least
// squared distance over first..last with black and white as fall-backs.
void BuildInverseTable(const std::array<DemoRgb, 256>& colours, int first, int last, bool packed,
                       std::vector<uint8_t>& table);

// A whole 8-bit BMP in memory, plain or packed ('Z', u32 unpacked size, u32 packed size, data).
struct DemoBitmap {
    int width = 0, height = 0;
    int stride = 0;                       // the width rounded up to a multiple of 4
    std::array<DemoRgb, 256> colours{};   // 8-bit {R, G, B}
    uint32_t colourCount = 0;             // entries in the file's colour table
    std::vector<uint8_t> pixels;          // rows top-down, `stride` apart, padding included
    bool packed = false;
};
// Reads a BMP through an open PackFile; false with the reason.
bool ReadDemoBitmap(PackFile& file, DemoBitmap& bitmap, std::string& error);
// Opens the path and reads the BMP in it; false (logged) when either fails.
bool LoadDemoBitmap(const std::string& path, DemoBitmap& bitmap);
// The same from bytes (for the palette loader and fuzzing).
bool ParseDemoBitmap(const std::vector<uint8_t>& bytes, DemoBitmap& bitmap, std::string& error);
