/*
 * Allocates, fills and frees the two pixel blocks that text drawing reads, and publishes their
 * owner as the current object only once both exist.
 */
#include "ui/FontBuffers.h"

#include <new>

#include "engine/BlockLock.h"
#include "engine/File.h"
#include "ui/Glyphs.h"

namespace {
FontBuffers* current = nullptr;
}

FontBuffers* FontBuffers::Current() { return current; }

FontBuffers::~FontBuffers() {
    for (GlobalBlock** block : {&font, &portraits}) {
        if (*block != nullptr) {
            (*block)->Free();
            delete *block;
            *block = nullptr;
        }
    }
    if (current == this) {
        current = nullptr;
    }
}

bool FontBuffers::Create() {
    font = new (std::nothrow) GlobalBlock;
    portraits = new (std::nothrow) GlobalBlock;
    // On either failure, whatever was already made stays in the members for the destructor to
    // release, and an object that was current before remains current.
    if (font == nullptr || portraits == nullptr) {
        return false;
    }
    if (!font->Allocate(kFontBytes) || !portraits->Allocate(kPortraitBytes)) {
        return false;
    }
    current = this;
    return true;
}

bool FontBuffers::LoadTextFont() {
    BlockLock pixels(font, kFontBytes);
    if (!pixels) {
        return false;
    }
    // A missing or short font is not an error: the glyphs it lacks stay blank.
    File file;
    if (file.OpenRead("TEXTFONT.DAT")) {
        file.Read(pixels.Data(), kFontBytes);
    }
    return true;
}
