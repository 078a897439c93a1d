#pragma once
// What the window shows: the front page and the palette it was converted through, kept so that
// the next present converts and sends only what differs. The page is watched in tiles of 16x16
// pixels; each tile remembers which palette indexes it holds, so a palette change redraws only
// the tiles that use a changed entry (a fade of the text colours redraws the text, not the sky).
// Pure bookkeeping, tested without a window.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/Display.h"
#include "platform/sdl/PaletteConvert.h"

namespace platform::sdl {

class ShownPicture {
public:
    static constexpr int kTile = 16;
    static constexpr int kColumns = kScreenWidth / kTile;
    static constexpr int kRows = kScreenHeight / kTile;

    ShownPicture();

    // Compares the 640x480 page (rows pitch bytes apart) and the table with what is shown, puts
    // the page rectangles that differ into changed (tiles joined into larger rectangles, in rows
    // from the top) and takes the page and the table as shown. pageMayDiffer false says that the
    // page is the one last taken (only the table may have moved), which skips the comparison.
    void Update(const uint8_t* page, int pitch, const ArgbTable& table, bool pageMayDiffer,
                std::vector<Rect>& changed);

    // The window lost its picture (or never had one): the next Update reports the whole page.
    void Forget() { known_ = false; }

private:
    using IndexSet = std::array<uint64_t, 4>;

    void TakeTile(const uint8_t* page, int pitch, int column, int row);
    void CollectChanged(std::vector<Rect>& changed) const;

    bool known_ = false;
    std::vector<uint8_t> pixels_;  // 640 x 480, no padding
    ArgbTable table_{};
    std::array<IndexSet, kColumns * kRows> used_{};
    std::array<uint8_t, kColumns * kRows> dirty_{};
};

}  // namespace platform::sdl
