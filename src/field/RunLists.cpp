#include "field/RunLists.h"

#include <cstring>

#include "engine/BlockLock.h"
#include "engine/Random.h"
#include "field/FieldMap.h"
#include "field/FieldPlay.h"
#include "field/Sheets.h"

uint32_t RunListCursor = 0;
uint32_t RunListMark = 0;

namespace {

constexpr uint8_t kTransparent = 248;
constexpr uint32_t kWorkRow = 640;
constexpr size_t kRunBlockBytes = kRunListCapacity * sizeof(RunTriple);

// Writes the triples of one sprite from the cursor on; false when the store runs out.
class RunWriter {
public:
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

bool Compile(const uint8_t* pixels, int w, int h, RunWriter& out) {
    const uint32_t rowSkipSource = kSheetWidth - static_cast<uint32_t>(w);
    const uint32_t rowSkipDest = kWorkRow - static_cast<uint32_t>(w);
    RunTriple t{0, 0, 0};
    int x = 0, row = 0;
    auto at = [&](int px, int py) { return pixels[py * kSheetWidth + px]; };
    for (;;) {
        if (at(x, row) == kTransparent) {
            while (at(x, row) == kTransparent) {
                ++t.sourceAdvance;
                ++t.destinationAdvance;
                if (++x == w) {
                    t.sourceAdvance += rowSkipSource;
                    t.destinationAdvance += rowSkipDest;
                    x = 0;
                    if (++row == h) {
                        // Ended in transparent pixels: the open triple becomes the end.
                        t.count = kRunListEnd;
                        return out.Push(t);
                    }
                }
            }
            if (!out.Push(t)) return false;
            t = RunTriple{0, 0, 0};
            continue;
        }
        while (at(x, row) != kTransparent) {
            ++t.count;
            ++t.sourceAdvance;
            ++t.destinationAdvance;
            if (++x == w) {
                t.sourceAdvance += rowSkipSource;
                t.destinationAdvance += rowSkipDest;
                x = 0;
                if (++row == h) {
                    return out.Push(t) && out.Push(RunTriple{kRunListEnd, 0, 0});
                }
                break;  // a run never carries over into the next row
            }
        }
        if (!out.Push(t)) return false;
        t = RunTriple{0, 0, 0};
    }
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

const RunTriple* RunListAt(const uint8_t* runBlock, uint32_t index) {
    if (runBlock == nullptr || index >= kRunListCapacity) return nullptr;
    return reinterpret_cast<const RunTriple*>(runBlock) + index;
}

bool FieldMap::BuildDissolveMasks() {
    BlockLock masks(Block(FieldBlock::DissolveMasks),
                    static_cast<size_t>(kDissolveMasks) * kDissolveMaskBytes);
    if (!masks) return false;
    uint8_t working[kDissolveMaskBytes] = {};
    for (int k = 0; k < kDissolveMasks;) {
        const int gx = Random() % 8;
        const int gy = Random() % 8;
        if (working[gy * 16 + gx] != 0) continue;
        for (int dy = 0; dy <= 8; dy += 8) {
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
                if (staged[i] != kTransparent && mask[(y % 16) * 16 + x % 16] != 0) {
                    pixels[i] = staged[i];
                }
            }
        }
        EndFrame();
    }
}
