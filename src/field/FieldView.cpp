/*
 * Binds the field's scroll and scene names to members of the saved game, so that a write through
 * one of them changes the saved state itself, and holds the speed values of field play with the
 * function that sets them.
 */
#include "field/FieldView.h"

#include "gamedata/SavedState.h"

uint16_t& ScrollPos = Saved.scrollPos;
uint8_t& ScrollColumn = Saved.scrollColumn;
uint8_t& LastScrollColumn = Saved.lastScrollColumn;
uint16_t& SceneFrame = Saved.sceneFrame;
uint16_t& SceneFrameLimit = Saved.sceneFrameLimit;
uint16_t& SceneKind = Saved.sceneKind;
uint16_t& SceneVariant = Saved.sceneVariant;
uint16_t& FieldFlags = Saved.fieldFlags;

uint32_t FrameTime = 1;
uint32_t StepMultiplier = 1;
uint32_t SpeedIndex = 2;

namespace {

// Bits 7 to 10 of FieldFlags: the speed value that field timing scales by.
constexpr uint16_t kSpeedBitsShift = 7;
constexpr uint16_t kSpeedBitsMask = 0x0F << kSpeedBitsShift;

}  // namespace

void InitFrameSpeed() {
    FrameTime = 1;
    StepMultiplier = 1;
    SpeedIndex = 2;
    // Only bits 7 to 10 are replaced: index 2 becomes 2 << 7 = 0x100, and the other flags stay as
    // they are.
    FieldFlags = static_cast<uint16_t>((FieldFlags & ~kSpeedBitsMask) |
                                       ((SpeedIndex << kSpeedBitsShift) & kSpeedBitsMask));
}
