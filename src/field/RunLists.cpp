/*
 * Turns rectangles of a 256-wide sprite sheet into run lists in one shared store, and fades a
 * staged object sheet in through random pixel masks. A compile checks its rectangle, locks the
 * store, appends triples from RunListCursor on and moves the cursor only when the whole list
 * fitted. RunListBatch sits in front of the two sheet compilers and answers equal requests with
 * one list. The dissolve needs BuildDissolveMasks to have filled the mask block, and a sheet to be
 * staged, before DissolveObjectSheet runs.
 */
#include "field/RunLists.h"

#include <bit>
#include <cstring>

#include "engine/BlockLock.h"
#include "engine/Random.h"
#include "field/FieldMap.h"
#include "field/FieldPlay.h"
#include "field/Sheets.h"

uint32_t RunListCursor = 0;
uint32_t RunListMark = 0;

namespace {

// SpanEnd repeats this value in every byte of kKeys (0xF8), so the two must change together.
constexpr uint8_t kTransparent = 248;
constexpr uint32_t kWorkRow = 640;
constexpr size_t kRunBlockBytes = kRunListCapacity * sizeof(RunTriple);

// Writes the triples of one sprite from the cursor on; false when the store runs out.
class RunWriter {
public:
    // Counts on in next_ and leaves RunListCursor alone, so the triples of a list that ran out of
    // room are simply overwritten by the next compile.
    RunWriter(RunTriple* store, uint32_t start) : store_(store), next_(start) {}
    bool Push(const RunTriple& t) {
        if (next_ >= kRunListCapacity) return false;
        store_[next_++] = t;
        return true;
    }
    uint32_t Next() const { return next_; }

private:
    RunTriple* store_;
    uint32_t next_;
};

// The first x from `x` on (below w) whose pixel is transparent (`transparent`) or not, else w.
// Eight pixels a word: a map load compiles thousands of sprites, and a byte loop made it slow.
int SpanEnd(const uint8_t* row, int x, int w, bool transparent) {
    // The word test takes the lowest byte as the leftmost pixel, which holds only in little-endian
    // order; elsewhere the byte loop does all the work.
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kKeys = 0xF8F8F8F8F8F8F8F8ull;
        // Runs only while eight pixels are left, so no read passes w; the byte loop finishes the
        // rest.
        for (; x + 8 <= w; x += 8) {
            uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            // A key byte becomes 0. Adding 0x7F to a byte's low seven bits gives at most 0xFE, so
            // no carry reaches the next byte.
            const uint64_t v = word ^ kKeys;
            // The top bit of each byte that holds the key, and of no other.
            const uint64_t keyed = ~(((v & kLow7) + kLow7) | v | kLow7);
            const uint64_t stops = transparent ? keyed : ~keyed & ~kLow7;
            // The lowest set bit marks the leftmost hit: bit 15 gives 15 / 8 = 1, the second pixel
            // of the word.
            if (stops != 0) return x + std::countr_zero(stops) / 8;
        }
    }
    while (x < w && (row[x] == kTransparent) != transparent) ++x;
    return x;
}

// Alternates between a transparent and an opaque span along each row. For w = 16, a row of 4
// transparent and 12 opaque pixels gives {0, 4, 4} and then {12, 252, 636}: the second also steps
// over the 240 sheet bytes and 624 buffer bytes that lead to the next row.
bool Compile(const uint8_t* pixels, int w, int h, RunWriter& out) {
    const uint32_t rowSkipSource = kSheetWidth - static_cast<uint32_t>(w);
    const uint32_t rowSkipDest = kWorkRow - static_cast<uint32_t>(w);
    // A transparent span runs on over row ends and becomes one triple that copies nothing; an
    // opaque run never carries over into the next row.
    RunTriple skip{0, 0, 0};
    for (int row = 0; row < h; ++row) {
        const uint8_t* line = pixels + row * kSheetWidth;
        for (int x = 0; x < w;) {
            const int clear = SpanEnd(line, x, w, false);
            const auto passed = static_cast<uint32_t>(clear - x);
            skip.sourceAdvance += passed;
            skip.destinationAdvance += passed;
            x = clear;
            if (x == w) {
                skip.sourceAdvance += rowSkipSource;
                skip.destinationAdvance += rowSkipDest;
                if (row + 1 == h) {
                    // Ended in transparent pixels: the open triple becomes the end.
                    skip.count = kRunListEnd;
                    return out.Push(skip);
                }
                break;
            }
            // Nothing is open when a row starts opaque right after an opaque row end, so no empty
            // triple is written.
            if (skip.sourceAdvance != 0) {
                if (!out.Push(skip)) return false;
                skip = RunTriple{0, 0, 0};
            }
            const int opaque = SpanEnd(line, x, w, true);
            RunTriple run{static_cast<uint32_t>(opaque - x), static_cast<uint32_t>(opaque - x),
                          static_cast<uint32_t>(opaque - x)};
            x = opaque;
            if (x == w) {
                run.sourceAdvance += rowSkipSource;
                run.destinationAdvance += rowSkipDest;
                // There is no open skip to turn into the end here, so the end takes a triple of
                // its own.
                if (row + 1 == h) return out.Push(run) && out.Push(RunTriple{kRunListEnd, 0, 0});
            }
            if (!out.Push(run)) return false;
        }
    }
    return true;  // not reached: the last row always ends the list
}

uint32_t CompileOnBlock(FieldBlock sheetBlock, int sheetRows, uint32_t first, int width,
                        int height, uint32_t rowMask) {
    if (GameFieldMap == nullptr) return kNoRunList;
    BlockLock sheet(GameFieldMap->Block(sheetBlock),
                    static_cast<size_t>(kSheetWidth) * static_cast<size_t>(sheetRows));
    if (!sheet) return kNoRunList;
    return CompileSpriteRuns(sheet.Data(), sheetRows, first, width, height, rowMask);
}

}  // namespace

uint32_t CompileSpriteRuns(const uint8_t* sheet, int sheetRows, uint32_t first, int width,
                           int height, uint32_t rowMask) {
    if (sheet == nullptr || GameFieldMap == nullptr || width < 1 || height < 1) return kNoRunList;
    // With 16 cells a row, first = 0x425 gives left 80; the object mask drops bit 10 and gives top
    // 32, while the magic mask keeps it and gives top 1056.
    const int left = static_cast<int>(first % 16) * 16;
    const int top = static_cast<int>((first & rowMask) / 16) * 16;
    const int w = 16 * width, h = 16 * height;
    if (left + w > kSheetWidth || top + h > sheetRows) return kNoRunList;
    BlockLock store(GameFieldMap->Block(FieldBlock::RunLists), kRunBlockBytes);
    if (!store || RunListCursor >= kRunListCapacity) return kNoRunList;
    RunWriter out(store.As<RunTriple>(), RunListCursor);
    if (!Compile(sheet + top * kSheetWidth + left, w, h, out)) return kNoRunList;
    const uint32_t start = RunListCursor;
    RunListCursor = out.Next();
    return start;
}

uint32_t CompileSpriteRunsTall(const uint8_t* sheet, int sheetRows, uint32_t first, int width,
                               int height) {
    return CompileSpriteRuns(sheet, sheetRows, first, width, height, kMagicCellRowMask);
}

uint32_t CompileObjectSpriteRuns(uint32_t first, int width, int height) {
    return CompileOnBlock(FieldBlock::ObjectSheet, 2 * kSheetHalfRows, first, width, height,
                          kObjectCellRowMask);
}

uint32_t CompileMagicSpriteRuns(uint32_t first, int width, int height) {
    return CompileOnBlock(FieldBlock::MagicSheet, 2 * kMagicHalfRows, first, width, height,
                          kMagicCellRowMask);
}

namespace {

// The entry goes in as kNoRunList before compiling, so a sprite that failed is remembered too and
// not tried again by the same batch.
template <typename Compile>
uint32_t Reuse(std::unordered_map<uint64_t, uint32_t>& made, bool magic, uint32_t first, int width, int height,
               Compile compile) {
    // Sheet in bit 63, width from bit 48, height from bit 32, first below: an object sprite of 2 x
    // 3 cells at 0x25 has key 0x0002000300000025.
    const uint64_t key = (magic ? 1ull << 63 : 0) | (static_cast<uint64_t>(static_cast<uint16_t>(width)) << 48) |
                         (static_cast<uint64_t>(static_cast<uint16_t>(height)) << 32) | first;
    const auto [at, added] = made.try_emplace(key, kNoRunList);
    if (added) at->second = compile(first, width, height);
    return at->second;
}

}  // namespace

uint32_t RunListBatch::Object(uint32_t first, int width, int height) {
    return Reuse(made_, false, first, width, height, CompileObjectSpriteRuns);
}

uint32_t RunListBatch::Magic(uint32_t first, int width, int height) {
    return Reuse(made_, true, first, width, height, CompileMagicSpriteRuns);
}

const RunTriple* RunListAt(const uint8_t* runBlock, uint32_t index) {
    // kNoRunList lies above the capacity, so an actor without a list gets null here as well.
    if (runBlock == nullptr || index >= kRunListCapacity) return nullptr;
    return reinterpret_cast<const RunTriple*>(runBlock) + index;
}

// Each mask is a copy of the one before with one more grid cell set, so a pixel let through once
// stays let through.
bool FieldMap::BuildDissolveMasks() {
    BlockLock masks(Block(FieldBlock::DissolveMasks),
                    static_cast<size_t>(kDissolveMasks) * kDissolveMaskBytes);
    if (!masks) return false;
    uint8_t working[kDissolveMaskBytes] = {};
    for (int k = 0; k < kDissolveMasks;) {
        const int gx = Random() % 8;
        const int gy = Random() % 8;
        // A cell already set is drawn again without advancing k, which is what makes every mask
        // gain exactly one cell.
        if (working[gy * 16 + gx] != 0) continue;
        for (int dy = 0; dy <= 8; dy += 8) {
            // For gx = 3, gy = 2 this sets entries 35, 43, 163 and 171.
            for (int dx = 0; dx <= 8; dx += 8) working[(gy + dy) * 16 + gx + dx] = kMaskSet;
        }
        std::memcpy(masks.Data() + k * kDissolveMaskBytes, working, kDissolveMaskBytes);
        ++k;
    }
    return true;
}

uint8_t* FieldMap::LockDissolveMasks() {
    GlobalBlock* block = Block(FieldBlock::DissolveMasks);
    return block != nullptr ? static_cast<uint8_t*>(block->Lock()) : nullptr;
}

void FieldMap::UnlockDissolveMasks() {
    if (GlobalBlock* block = Block(FieldBlock::DissolveMasks)) block->Unlock();
}

// Copies the staged pixels through one mask a frame; mask 63 lets all of them through. If a block
// cannot be locked it stops with the sheet as far as it got.
void FieldMap::DissolveObjectSheet() {
    const uint8_t* staged = StagedObjectSheet();
    for (int k = 0; k < kDissolveMasks; ++k) {
        {
            BlockLock sheet(Block(FieldBlock::ObjectSheet), kStagedObjectSheetBytes);
            BlockLock masks(Block(FieldBlock::DissolveMasks),
                            static_cast<size_t>(kDissolveMasks) * kDissolveMaskBytes);
            if (!sheet || !masks) return;
            const uint8_t* mask = masks.Data() + k * kDissolveMaskBytes;
            uint8_t* pixels = sheet.Data();
            for (size_t i = 0; i < kStagedObjectSheetBytes; ++i) {
                const size_t x = i % kSheetWidth, y = i / kSheetWidth;
                // Transparent staged pixels leave the old ones standing, which is how a half with
                // nothing new stays unchanged.
                if (staged[i] != kTransparent && mask[(y % 16) * 16 + x % 16] != 0) {
                    pixels[i] = staged[i];
                }
            }
        }
        // Both locks end with the inner scope, so neither is held here while the frame is
        // finished.
        EndFrame();
    }
}
