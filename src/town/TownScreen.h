#pragma once
// The town screen: the background, its windows and the per-frame update.
#include <cstdint>

class TownScreen {
public:
    // PENDING: the town screen is not built yet; it draws nothing.
    bool Init() { return true; }
    void Release() {}
    void Frame() {}
    void Redraw() {}
    void RestoreBackgroundRect(int /*x*/, int /*y*/, int /*w*/, int /*h*/) {}
    void MarkPlayAreaDirty() {}
    // PENDING: the town background's 96 colours from index 16; null until the town is built.
    const void* BackgroundPalette() const { return nullptr; }
};

extern TownScreen* GameTownScreen;

// PENDING: false until the town screen is built; the main loop then waits in the town mode
// instead of running empty frames.
bool TownFrameBuilt();
