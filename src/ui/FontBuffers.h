#pragma once
// The one long-lived object of the text subsystem: it owns the 16x16 font and the portrait
// picture. The menu-item, window, message and menu-input operations that draw read them
// through FontBuffers::Current().
#include <cstdint>

#include "engine/GlobalBlock.h"

constexpr uint32_t kPortraitWidth = 640;
constexpr uint32_t kPortraitHeight = 256;
constexpr uint32_t kPortraitBytes = kPortraitWidth * kPortraitHeight;

class FontBuffers {
public:
    FontBuffers() = default;
    ~FontBuffers();
    FontBuffers(const FontBuffers&) = delete;
    FontBuffers& operator=(const FontBuffers&) = delete;

    // Makes and allocates the font block (282,752 bytes) and then the portrait block
    // (640x256), both zero-filled. False when either cannot be had.
    bool Create();
    // Reads TEXTFONT.DAT from the current folder into the font block. False only when the
    // block is missing or cannot be locked; a missing or short file leaves blank glyphs.
    bool LoadTextFont();

    GlobalBlock* font = nullptr;
    GlobalBlock* portraits = nullptr;

    // The object the drawing operations use: the last one created, until it is deleted.
    static FontBuffers* Current();
};
