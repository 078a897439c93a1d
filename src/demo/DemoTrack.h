#pragma once
// One layer of the opening: a span of frames, up to 100 cels (each a picture source that
// becomes a DemoObject while it is shown) and per-frame arrays that say where the picture
// stands, which clip rectangle limits it, how strongly it is drawn ("power") and which cel is
// shown. A track whose first cel is a palette cel draws nothing: it loads a range of colours and
// brightens or darkens that range frame by frame.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "demo/DemoObject.h"
#include "platform/Display.h"

constexpr int kTrackCels = 100;
constexpr uint16_t kNoFrame = 0xFFFF;
constexpr int kArraySpare = 10;  // frames the arrays hold beyond the span

enum CelType : uint8_t {
    kCelTiles = 0,         // BMP in tile surfaces
    kCelMemory = 1,        // BMP in memory (translucency table from the cel parameter)
    kCelSecondName = 2,    // what "Load" of type 2 turns into type 1
    kCelBlank = 3,         // blank 640x480 area
    kCelClearRect = 4,     // marks the track whose clip rectangle is the area cleared each frame
    kCelAnimation = 5,     // frame animation
    kCelAvi = 6,           // AVI video
    kCelGroup = 9,         // group marker of the text script's group moves
    kCelPalette = 10,      // palette range
    kCelNone = 0xFF,
};

// The colours palette tracks load and brighten: {R, G, B, flags}.
using OpeningPalette = std::array<platform::PaletteColour, 256>;

class DemoTrack {
public:
    // Arrays for frameCount + 10 frames with their defaults.
    DemoTrack(uint32_t frameCount, bool sound);

    // Makes the objects of cels that start at `frame`, deletes them at the span end and moves
    // animations and videos on. 10 when a palette cel started (the caller then loads it).
    int UpdateAtFrame(uint16_t frame, const std::array<std::string, 3>& directories);
    // The seek form: every cel wanted at `frame` gets its object or is positioned, the others
    // lose theirs. A palette cel that is wanted loads its colours into `palette`.
    void SeekToFrame(uint16_t frame, const std::array<std::string, 3>& directories, OpeningPalette& palette);
    void DrawAtFrame(uint16_t frame, platform::SurfaceId surface, bool freeBehind);
    // The power at the frame + 10 for a palette track inside its span, else 0.
    int PaletteLevelAt(uint16_t frame) const;
    // Shows the track's range of `colours` at the level on the display; false when the level
    // did not change.
    bool SetPaletteLevel(int level, const OpeningPalette& colours);
    void LoadBmpPalette(OpeningPalette& palette, const std::array<std::string, 3>& directories);

    bool IsPaletteTrack() const { return celTypes[0] == kCelPalette; }
    std::string CelPath(int cel, const std::array<std::string, 3>& directories) const;
    // The clip rectangle at a local frame; false when the arrays do not hold it.
    bool ClipAt(uint32_t local, platform::Rect& rect) const;

    std::vector<int16_t> x, y, clipTop, clipBottom, clipLeft, clipRight;
    std::vector<uint8_t> power, pictureNumber;
    uint32_t batch = 0;
    uint32_t sound = 0;
    uint8_t freeBehind = 0;
    int32_t celParameter = 0;
    std::array<uint16_t, kTrackCels> celStart{};
    uint16_t arrayLength = 0;
    uint16_t spanStart = kNoFrame, spanEnd = kNoFrame;
    uint16_t mode = 0;
    std::array<std::string, kTrackCels> celNames, secondNames;
    uint32_t displayMode = 2;
    std::array<std::unique_ptr<DemoObject>, kTrackCels> objects;
    uint32_t celCount = 0;
    std::array<uint8_t, kTrackCels> pathSlots{};
    std::array<uint8_t, kTrackCels> celTypes{};
    uint8_t keyed = 0;
    uint32_t reserved = 0;
    uint8_t keyIndex = 0;
    int32_t lastPaletteLevel = -1;

private:
    void MakeObject(int cel, int localFrame, bool seek, const std::array<std::string, 3>& directories);
};
