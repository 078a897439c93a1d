/*
 * Keeps one layer of the opening in step with the frame counter, holding a DemoObject in a cel's
 * slot of objects while the cel is needed. During play UpdateAtFrame fills and empties the slots
 * and moves animations on, and DrawAtFrame then draws the slot that pictureNumber names. A jump
 * goes through SeekToFrame instead, since UpdateAtFrame starts and ends cels on exact frame
 * numbers. Palette tracks take another path: LoadBmpPalette fills the shared colours and
 * SetPaletteLevel shades a copy of them for the display.
 */
#include "demo/DemoTrack.h"

#include <algorithm>

#include "engine/Log.h"

namespace {

// Brightness factors of a palette track's mode digits (red, green, blue).
constexpr double kChannelFactor[10] = {1.0, 0, 1.5, 2.5, 5, 7.5, 10, 0.75, 0.5, 0.25};
constexpr int kMaxPaletteLevel = 127;

// A digit outside 0 to 9, as a mode of 10000 or more gives for red, has factor 0, which leaves the
// channel unchanged in Shade.
double Factor(int digit) { return digit >= 0 && digit < 10 ? kChannelFactor[digit] : 0; }

// The colour range first..last of a cel parameter first x 1000 + last, kept inside the palette;
// false when it is empty.
bool PaletteRange(int32_t parameter, int& first, int& last) {
    if (parameter < 0) return false;
    first = parameter / 1000;
    // The parameter 16207 gives 16 to 207. A first colour above 255 ends up greater than the
    // capped last one, so it counts as an empty range.
    last = std::min(parameter % 1000, 255);
    return first <= last;
}

// Level 64 keeps the colour, lower levels darken it and higher ones brighten it. Method 0 mixes
// with black or white: 100 becomes 175 at level 96 and 50 at level 32. The other methods add or
// take away 4 x factor for each level away from 64, so with factor 1 the same 100 becomes 228 or,
// clamped, 0.
uint8_t Shade(int c, int level, int method, double factor) {
    if (level == 64) return static_cast<uint8_t>(c);
    if (method == 0) {
        return static_cast<uint8_t>(level > 64 ? (c * (127 - level) + 255 * (level - 64)) >> 6 : (c * level) >> 6);
    }
    const double v = level > 64 ? c + (level - 64) * factor * 4 : c - (64 - level) * factor * 4;
    return static_cast<uint8_t>(std::clamp(static_cast<int>(v), 0, 255));
}

}  // namespace

DemoTrack::DemoTrack(uint32_t frameCount, bool isSound) {
    const uint32_t n = frameCount + kArraySpare;
    arrayLength = static_cast<uint16_t>(n);
    x.assign(n, 0);
    y.assign(n, 0);
    clipTop.assign(n, 0);
    clipBottom.assign(n, platform::kScreenHeight);
    clipLeft.assign(n, 0);
    clipRight.assign(n, platform::kScreenWidth);
    power.assign(n, 64);
    pictureNumber.assign(n, 0);
    sound = isSound ? 1 : 0;
    celStart.fill(kNoFrame);
    celTypes.fill(kCelNone);
}

std::string DemoTrack::CelPath(int cel, const std::array<std::string, 3>& directories) const {
    return directories[pathSlots[static_cast<size_t>(cel)] % 3] + celNames[static_cast<size_t>(cel)];
}

bool DemoTrack::ClipAt(uint32_t local, platform::Rect& rect) const {
    if (local >= clipLeft.size()) return false;
    rect = {clipLeft[local], clipTop[local], clipRight[local] - clipLeft[local], clipBottom[local] - clipTop[local]};
    return true;
}

// The object is stored even for a cel type that loads nothing, so a filled slot means that the cel
// has started, not that it has a picture.
void DemoTrack::MakeObject(int cel, int localFrame, bool seek, const std::array<std::string, 3>& directories) {
    auto object = std::make_unique<DemoObject>();
    object->displayMode = displayMode;
    object->keyed = keyed;
    object->reserved = reserved;
    object->keyIndex = keyIndex;
    object->celParameter = celParameter;
    const std::string path = CelPath(cel, directories);
    switch (celTypes[static_cast<size_t>(cel)]) {
    case kCelTiles:
        object->LoadBmp(path, true);
        break;
    case kCelMemory:
        object->LoadBmp(path, false);
        break;
    case kCelBlank:
        object->InitBlankScreen();
        break;
    case kCelAnimation:
        // Play reads frame by frame unless the digit is 1; a seek holds any digit but 0 in memory.
        object->inMemory = seek ? (celParameter % 10 != 0) : (celParameter % 10 == 1);
        // The digits above the last are the delay: 251 gives a start delay of 25 and the digit 1.
        object->startDelay = celParameter / 10;
        object->OpenAnim(path, seek ? localFrame : 0);
        object->SeekAnimFrame(0);
        break;
    case kCelAvi:
        object->startDelay = celParameter / 10;
        object->OpenAvi(path, seek ? localFrame : 0);
        break;
    default:  // the clear-rectangle and group markers and the unused types: no picture
        break;
    }
    objects[static_cast<size_t>(cel)] = std::move(object);
}

int DemoTrack::UpdateAtFrame(uint16_t frame, const std::array<std::string, 3>& directories) {
    if (sound != 0) return 0;
    for (uint32_t c = 0; c < celCount; ++c) {
        std::unique_ptr<DemoObject>& object = objects[c];
        if (frame == celStart[c] && !object) {
            // Palette cels get no object. The return leaves the cels after this one untouched for
            // this frame.
            if (celTypes[c] == kCelPalette) return kCelPalette;
            MakeObject(static_cast<int>(c), frame - spanStart, false, directories);
        }
        if (frame == spanEnd) {
            object.reset();
        }
        if (object && spanStart <= frame && frame < spanEnd) {
            const int local = frame - spanStart;
            if (celTypes[c] == kCelAnimation) {
                object->localFrame = local;
                object->AdvanceAnimTo(local);
            } else if (celTypes[c] == kCelAvi) {
                object->localFrame = local;
                object->AdvanceAviTo(local);
            }
        }
    }
    return 0;
}

void DemoTrack::SeekToFrame(uint16_t frame, const std::array<std::string, 3>& directories, OpeningPalette& palette) {
    if (sound != 0) return;
    for (uint32_t c = 0; c < celCount; ++c) {
        std::unique_ptr<DemoObject>& object = objects[c];
        const bool wanted = celStart[c] <= frame && frame < spanEnd;
        if (!wanted) {
            object.reset();
        } else if (!object) {
            if (celNames[c].empty()) continue;
            if (celTypes[c] == kCelPalette) {
                LoadBmpPalette(palette, directories);
            } else {
                MakeObject(static_cast<int>(c), frame - spanStart, true, directories);
            }
        } else if (spanStart <= frame) {
            if (celTypes[c] == kCelAnimation) {
                object->SeekAnimFrame(frame - spanStart);
            } else if (celTypes[c] == kCelAvi) {
                object->ShowAviFrame(frame - spanStart);
            }
        }
    }
}

void DemoTrack::DrawAtFrame(uint16_t frame, platform::SurfaceId surface, bool allowFreeBehind) {
    if (sound != 0 || frame < spanStart || frame >= spanEnd || IsPaletteTrack()) return;
    const uint32_t k = frame - spanStart;
    if (k >= pictureNumber.size() || k >= x.size()) return;
    const uint32_t c = batch != 0 ? pictureNumber[k] : pictureNumber[0];
    if (c >= celCount || !objects[c]) return;
    DemoObject& object = *objects[c];
    object.clip = {clipLeft[k], clipTop[k], clipRight[k], clipBottom[k]};
    object.Draw(surface, x[k], y[k], nullptr, mode, power[k]);
    if (allowFreeBehind && freeBehind != 0) {
        // The cel shown and the one before it stay: cel 5 frees 0 to 3. Adding to i avoids c - 2,
        // which would wrap round for an unsigned c of 0 or 1.
        for (uint32_t i = 0; i + 2 <= c; ++i) {
            objects[i].reset();
        }
    }
}

int DemoTrack::PaletteLevelAt(uint16_t frame) const {
    if (!IsPaletteTrack() || frame < spanStart || frame >= spanEnd) return 0;
    const uint32_t k = frame - spanStart;
    // The 10 keeps a power of 0 apart from the answer 0 for no level; PlayFrame takes it off
    // again.
    return k < power.size() ? power[k] + 10 : 0;
}

bool DemoTrack::SetPaletteLevel(int level, const OpeningPalette& colours) {
    level = std::clamp(level, 0, kMaxPaletteLevel);
    if (level == lastPaletteLevel) return false;
    lastPaletteLevel = level;
    int first = 0, last = 0;
    if (!PaletteRange(celParameter, first, last)) return true;
    // Shading starts from the loaded colours each time; working on the result of the last level
    // would add up the changes.
    OpeningPalette work = colours;
    // Mode 1231 is method 1 with factors 0, 1.5 and 2.5: level 74 leaves red alone and adds 60 to
    // green and 100 to blue.
    const int method = mode % 10;
    const double red = Factor(mode / 1000), green = Factor(mode / 100 % 10), blue = Factor(mode / 10 % 10);
    for (int i = first; i <= last; ++i) {
        platform::PaletteColour& c = work[static_cast<size_t>(i)];
        c.r = Shade(c.r, level, method, red);
        c.g = Shade(c.g, level, method, green);
        c.b = Shade(c.b, level, method, blue);
    }
    // Entries 0 and 255 belong to the screen's black and white and never change.
    const int from = std::max(first, 1), to = std::min(last, 254);
    if (from <= to && platform::HasPalette()) {
        platform::SetPaletteEntries(from, to - from + 1, work.data() + from);
    }
    return true;
}

void DemoTrack::LoadBmpPalette(OpeningPalette& palette, const std::array<std::string, 3>& directories) {
    // No level counts as shown after a load, so the next SetPaletteLevel sends the new colours
    // even at the same level.
    lastPaletteLevel = -1;
    DemoBitmap bitmap;
    if (!LoadDemoBitmap(CelPath(0, directories), bitmap)) {
        return;
    }
    int first = 0, last = 0;
    if (!PaletteRange(celParameter, first, last)) return;
    // A 16-colour bitmap supplies at most entries 0 to 15; those past its table keep what palette
    // held.
    last = std::min(last, static_cast<int>(bitmap.colourCount) - 1);
    for (int i = first; i <= last; ++i) {
        const DemoRgb& c = bitmap.colours[static_cast<size_t>(i)];
        palette[static_cast<size_t>(i)] = {c.r, c.g, c.b, 0};
    }
}
