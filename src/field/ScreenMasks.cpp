/*
 * Locks the four window masks as one set and changes single cells in them. The constructor sets
 * the pointers only when all four locks succeeded, so the test of owner_ in each method answers
 * for the other three masks too.
 */
#include "field/ScreenMasks.h"

namespace {

constexpr size_t kMaskBytes = kScreenCells * sizeof(uint16_t);

// Null without a field map; the locks are then built on a null block.
GlobalBlock* MaskBlock(FieldBlock which) {
    return GameFieldMap != nullptr ? GameFieldMap->Block(which) : nullptr;
}

}  // namespace

ScreenMasks::ScreenMasks()
    : ownerLock_(MaskBlock(FieldBlock::WindowOwnerMask), kMaskBytes),
      frontLock_(MaskBlock(FieldBlock::FrontShownMask), kMaskBytes),
      backLock_(MaskBlock(FieldBlock::BackShownMask), kMaskBytes),
      redrawLock_(MaskBlock(FieldBlock::WindowRedrawMask), kMaskBytes) {
    if (ownerLock_ && frontLock_ && backLock_ && redrawLock_) {
        owner_ = ownerLock_.As<uint16_t>();
        front_ = frontLock_.As<uint16_t>();
        back_ = backLock_.As<uint16_t>();
        redraw_ = redrawLock_.As<uint16_t>();
    }
}

// Marks both shown masks, front and back, and leaves the owner as it is.
void ScreenMasks::Redraw(int column, int row) {
    if (owner_ == nullptr || !OnScreen(column, row)) return;
    const int i = Index(column, row);
    front_[i] = kShownRedraw;
    back_[i] = kShownRedraw;
    redraw_[i] = kRedrawWindow;
}

void ScreenMasks::Erase(int column, int row) {
    if (owner_ == nullptr || !OnScreen(column, row)) return;
    owner_[Index(column, row)] = kNoWindow;
    Redraw(column, row);
}

void ScreenMasks::SetOwner(int column, int row, uint16_t owner) {
    if (owner_ == nullptr || !OnScreen(column, row)) return;
    owner_[Index(column, row)] = owner;
}

// Off the screen, or without the locks, a cell counts as owned by no window.
uint16_t ScreenMasks::Owner(int column, int row) const {
    return owner_ != nullptr && OnScreen(column, row) ? owner_[Index(column, row)] : kNoWindow;
}
