#pragma once
// Sprite run lists and dissolve masks. A sprite frame of the object or magic sheet is compiled
// once, when its sheet is loaded, into triples that say how many opaque pixels to copy and how
// far to move in the sheet and in the 640-wide work buffer, so drawing a whole sprite skips its
// transparent pixels without testing them. The 64 dissolve masks fade sprites in and out pixel
// by pixel and bring a newly staged object sheet in over 64 frames.
#include <cstdint>
#include <unordered_map>

class FieldMap;

struct RunTriple {
    uint32_t count;              // pixels to copy; kRunListEnd ends the list
    uint32_t sourceAdvance;      // bytes to move in the 256-wide sheet, copied pixels included
    uint32_t destinationAdvance; // bytes to move in the 640-wide buffer
};
static_assert(sizeof(RunTriple) == 12);

constexpr uint32_t kRunListEnd = 0xFFFFFFFF;
// An actor without a run list (drawn pixel by pixel), and what a compile that found no room or
// a rectangle outside its sheet returns.
constexpr uint32_t kNoRunList = 0xFFFFFFFF;
constexpr uint32_t kRunListCapacity = 100768;

// Triples in use: a compiled list starts at the cursor and the cursor moves past its end.
extern uint32_t RunListCursor;
// The cursor after the spell graphics were compiled; each map's object lists start here.
extern uint32_t RunListMark;

// Row masks of a cell number's row part: 64 rows of cells (object sheet), 128 (magic sheet).
constexpr uint32_t kObjectCellRowMask = 0x3F0;
constexpr uint32_t kMagicCellRowMask = 0x7F0;

// Compiles the sprite of width x height cells whose top-left cell is `first` (16 cells a row) of
// a 256-wide sheet of sheetRows rows. Returns the index of its first triple, or kNoRunList when
// the rectangle leaves the sheet or the list would not fit (that sprite is then drawn pixel by
// pixel).
uint32_t CompileSpriteRuns(const uint8_t* sheet, int sheetRows, uint32_t first, int width,
                           int height, uint32_t rowMask = kObjectCellRowMask);
uint32_t CompileSpriteRunsTall(const uint8_t* sheet, int sheetRows, uint32_t first, int width,
                               int height);
// The same on the field map's object sheet and magic sheet.
uint32_t CompileObjectSpriteRuns(uint32_t first, int width, int height);
uint32_t CompileMagicSpriteRuns(uint32_t first, int width, int height);

// One load's sprites from a sheet that stays as it is meanwhile: a sprite asked for again takes
// the list made for it the first time. The frame tables name the same picture on many frames,
// and compiling each copy anew filled the store and took most of a departure's frame.
class RunListBatch {
public:
    uint32_t Object(uint32_t first, int width, int height);
    uint32_t Magic(uint32_t first, int width, int height);

private:
    std::unordered_map<uint64_t, uint32_t> made_;
};

// The triples of the list starting at `index`, or null when the index lies outside the store.
// The caller holds the run-list block locked.
const RunTriple* RunListAt(const uint8_t* runBlock, uint32_t index);

// Dissolve masks: 64 masks of 16 x 16 entries, 248 set or 0 clear; mask k has k + 1 of the 64
// cells of an 8 x 8 grid set (a grid cell stands for the four entries (gx, gy), (gx + 8, gy),
// (gx, gy + 8), (gx + 8, gy + 8)); mask 63 is all set. A pixel at (x, y) looks up entry
// (y mod 16) x 16 + (x mod 16).
constexpr int kDissolveMasks = 64;
constexpr int kDissolveMaskBytes = 256;
constexpr uint8_t kMaskSet = 248;
