#pragma once
// The four screen-cell masks that the windows write, locked together for one operation. Every
// write is clipped to the 40 x 30 screen; with any mask missing nothing is written.
#include <cstdint>

#include "engine/BlockLock.h"
#include "field/FieldMap.h"

class ScreenMasks {
public:
    ScreenMasks();
    explicit operator bool() const { return owner_ != nullptr; }
    // The cell is drawn again (both shown masks and the window redraw mask).
    void Redraw(int column, int row);
    // The cell is drawn again and forgotten by the windows (owner none).
    void Erase(int column, int row);
    void SetOwner(int column, int row, uint16_t owner);
    uint16_t Owner(int column, int row) const;

private:
    static bool OnScreen(int column, int row) {
        return column >= 0 && column < kScreenColumns && row >= 0 && row < kScreenRows;
    }
    static int Index(int column, int row) { return column * kScreenRows + row; }
    BlockLock ownerLock_, frontLock_, backLock_, redrawLock_;
    uint16_t* owner_ = nullptr;
    uint16_t* front_ = nullptr;
    uint16_t* back_ = nullptr;
    uint16_t* redraw_ = nullptr;
};
