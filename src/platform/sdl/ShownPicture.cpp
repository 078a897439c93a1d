/*
 * Update marks each tile in dirty_ by comparing the page and the palette with the copies in
 * pixels_, used_ and table_, refreshes those copies, and lets CollectChanged turn the marks into
 * rectangles. The comparisons must come before the copies are overwritten, since a tile already
 * taken would look unchanged. Caller and object share no memory afterwards: the page is copied
 * tile by tile and only the rectangles go out.
 */
#include "platform/sdl/ShownPicture.h"

#include <cstddef>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr uint8_t kClean = 0;
constexpr uint8_t kPixelsMoved = 1;   // the tile's pixels differ: copy them and their indexes
constexpr uint8_t kColoursMoved = 2;  // same pixels, but an entry they use changed colour

// A row with more separate runs than this is sent as one run from its first changed tile to its
// last: each rectangle costs a request to the window system, which outweighs a few clean tiles.
constexpr int kMaxRunsPerRow = 4;

}  // namespace

ShownPicture::ShownPicture() : pixels_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

void ShownPicture::Update(const uint8_t* page, int pitch, const ArgbTable& table, bool pageMayDiffer,
                          std::vector<Rect>& changed) {
    changed.clear();
    if (!known_) {
        // Marking the whole grid as moved makes TakeTile refill pixels_ and used_ completely, so
        // their stale contents do not matter after Forget.
        dirty_.fill(kPixelsMoved);
    } else {
        dirty_.fill(kClean);
        if (pageMayDiffer) {
            for (int y = 0; y < kScreenHeight; ++y) {
                const uint8_t* now = page + static_cast<ptrdiff_t>(y) * pitch;
                const uint8_t* was = pixels_.data() + static_cast<ptrdiff_t>(y) * kScreenWidth;
                // Most of the saving is here: an equal row costs one comparison instead of one per
                // column.
                if (std::memcmp(now, was, kScreenWidth) == 0) continue;
                // Sixteen pixel rows share one row of marks: y 37 gives 37 / 16 = 2, so its marks
                // start at 2 * 40 = 80.
                uint8_t* rowTiles = dirty_.data() + (y / kTile) * kColumns;
                for (int c = 0; c < kColumns; ++c) {
                    if (rowTiles[c] == kClean && std::memcmp(now + c * kTile, was + c * kTile, kTile) != 0)
                        rowTiles[c] = kPixelsMoved;
                }
            }
        }
        // One bit for each palette index, laid out as in used_: index 200 is bit 8 of word 3.
        IndexSet moved{};
        bool anyMoved = false;
        for (size_t i = 0; i < table.size(); ++i) {
            if (table[i] != table_[i]) {
                moved[i / 64] |= uint64_t{1} << (i % 64);
                anyMoved = true;
            }
        }
        if (anyMoved) {
            for (size_t t = 0; t < dirty_.size(); ++t) {
                const IndexSet& used = used_[t];
                // Tiles with moved pixels are passed over: they are redrawn anyway, and their
                // used_ still describes the old pixels.
                if (dirty_[t] == kClean && ((used[0] & moved[0]) | (used[1] & moved[1]) |
                                            (used[2] & moved[2]) | (used[3] & moved[3])) != 0)
                    dirty_[t] = kColoursMoved;
            }
        }
    }
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            // A tile marked kColoursMoved keeps its pixels, so its copy and index set are still
            // right.
            if (dirty_[static_cast<size_t>(row * kColumns + column)] == kPixelsMoved)
                TakeTile(page, pitch, column, row);
        }
    }
    table_ = table;
    known_ = true;
    CollectChanged(changed);
}

void ShownPicture::TakeTile(const uint8_t* page, int pitch, int column, int row) {
    IndexSet used{};
    for (int line = 0; line < kTile; ++line) {
        const int y = row * kTile + line;
        const uint8_t* from = page + static_cast<ptrdiff_t>(y) * pitch + column * kTile;
        std::memcpy(pixels_.data() + static_cast<ptrdiff_t>(y) * kScreenWidth + column * kTile, from, kTile);
        for (int x = 0; x < kTile; ++x) used[from[x] / 64] |= uint64_t{1} << (from[x] % 64);
    }
    used_[static_cast<size_t>(row * kColumns + column)] = used;
}

void ShownPicture::CollectChanged(std::vector<Rect>& changed) const {
    // Rectangles that reach the top of the tile row being walked: a run of the same columns
    // below one of them makes it taller instead of starting another.
    std::array<size_t, kColumns> open{};
    size_t openCount = 0;
    for (int row = 0; row < kRows; ++row) {
        const uint8_t* tiles = dirty_.data() + row * kColumns;
        std::array<int, kColumns> starts{}, ends{};
        int runs = 0;
        for (int c = 0; c < kColumns;) {
            if (tiles[c] == kClean) {
                ++c;
                continue;
            }
            starts[static_cast<size_t>(runs)] = c;
            while (c < kColumns && tiles[c] != kClean) ++c;
            ends[static_cast<size_t>(runs)] = c;
            ++runs;
        }
        if (runs > kMaxRunsPerRow) {
            // Ends are exclusive. Five runs from columns 0, 5, 10, 20 and 30, the last ending at
            // 32, become the single run 0 to 32.
            ends[0] = ends[static_cast<size_t>(runs - 1)];
            runs = 1;
        }
        std::array<size_t, kColumns> nextOpen{};
        size_t nextCount = 0;
        for (int i = 0; i < runs; ++i) {
            const Rect run{starts[static_cast<size_t>(i)] * kTile, row * kTile,
                           (ends[static_cast<size_t>(i)] - starts[static_cast<size_t>(i)]) * kTile, kTile};
            size_t at = changed.size();
            for (size_t k = 0; k < openCount; ++k) {
                const Rect& above = changed[open[k]];
                // Both edges must match, or the taller rectangle would cover the wrong columns.
                // Columns 3 to 5 changed in rows 2 and 3 give {48, 32, 48, 16}, which then grows
                // to height 32.
                if (above.x == run.x && above.w == run.w) {
                    at = open[k];
                    break;
                }
            }
            if (at == changed.size()) {
                changed.push_back(run);
            } else {
                changed[at].h += kTile;
            }
            nextOpen[nextCount++] = at;
        }
        // A rectangle that found no matching run in this row drops out here, so it cannot grow
        // across a gap.
        open = nextOpen;
        openCount = nextCount;
    }
}

}  // namespace platform::sdl
