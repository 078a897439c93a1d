/*
 * Keeps a 256-colour master palette, shows it on the display at a brightness level, and derives
 * from it tables that turn one palette index into another, tinted or at half brightness. Changing
 * the master and showing it are separate steps: the setter only stores, and ApplyPalette or its
 * partial form sends the scaled colours out. Fades, flashes and blends show temporary colours and
 * leave the master alone, while a cross-fade stores its new colours at the end. The tables are
 * snapshots, so they must be built after the master colours are loaded and built again when those
 * change.
 */
#include "engine/Palette.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/GameGlobals.h"
#include "platform/Display.h"

PaletteEntry MasterPalette[kPaletteEntries];
// The level last asked for; passing -1 to the apply functions shows the palette again at this
// level.
int32_t PaletteLevel = kFullBrightness;
// When not 0, levels below 256 brighten towards white instead of darkening. The partial form
// ignores it.
uint32_t PaletteWhiteMode = 0;
// Copied into the master as raw bytes, so entries must lie four bytes apart with r, g and b first.
PaletteEntry StatusPaletteVariants[kCharacterSlots][kPaletteVariants][16];
uint8_t TintTables[kTintTableCount][256];
// Byte offsets into TintTables by code: code 130 gives 512, the start of table 2.
uint32_t TintOffsets[256];
uint8_t HalfTable[256];

namespace {

// The target colour and factor of each tint table; tables 16..24 take their target from the
// master palette (entries 224..232) when the tables are built.
struct TintParams {
    uint8_t target;  // 0 black, 255 white
    // The share of the target in the mix; the source keeps the rest. With target 255 and factor
    // 0.5, a component of 100 becomes 177.
    double factor;
};
constexpr TintParams kDarkLightTints[16] = {
    {0, 0.8}, {0, 0.7}, {0, 0.6}, {0, 0.5}, {0, 0.4}, {0, 0.3}, {0, 0.2}, {0, 0.1},
    {255, 0.1}, {255, 0.2}, {255, 0.4}, {255, 0.4}, {255, 0.5}, {255, 0.6}, {255, 0.7}, {255, 0.8},
};
constexpr double kColourTintFactor = 0.1;
constexpr int kFirstColourTint = 16;
constexpr int kColourTintBase = 224;
// The range open to every colour leaves out the character slots (16..79), so a change of one
// slot's colours cannot alter the tints of entries outside it.
constexpr int kTintSearchFirst = 80;
constexpr int kTintSearchLast = 245;
// The largest possible distance, 3 * 255. Since a candidate must be strictly nearer, one that far
// off never wins.
constexpr int kNoMatchDistance = 765;

constexpr int kPartialFirst = 16;
constexpr int kPartialCount = 96;

// Clamps a range to the palette so that no caller can reach outside its 256 entries.
bool ClampRange(int& first, int& count) {
    // A negative start also shortens the count: first -4 with count 10 becomes 0 with count 6.
    // Callers must then move their source pointer by the same number of entries.
    if (first < 0) {
        count += first;
        first = 0;
    }
    count = std::min(count, kPaletteEntries - first);
    return count > 0;
}

uint8_t Component(const PaletteEntry& e, int k) { return k == 0 ? e.r : (k == 1 ? e.g : e.b); }

// The casts keep only the low eight bits, so callers must bring components already within 0..255.
platform::PaletteColour ToDisplay(int r, int g, int b, uint8_t flags) {
    return platform::PaletteColour{static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                   static_cast<uint8_t>(b), flags};
}

// Level 256 leaves a colour as it is in both modes. At 128, a component of 200 becomes 100, or 255
// in white mode; the level is expected to lie within 0..256.
platform::PaletteColour AtLevel(const PaletteEntry& e, int32_t level, bool white) {
    if (white) {
        auto whiten = [level](int c) { return std::min(255, c - level + 256); };
        return ToDisplay(whiten(e.r), whiten(e.g), whiten(e.b), e.flags);
    }
    auto darken = [level](int c) { return c * level / 256; };
    return ToDisplay(darken(e.r), darken(e.g), darken(e.b), e.flags);
}

// Without a display palette this does nothing, but the callers' changes to the master and the
// level still stand.
void ShowRange(int first, int count, const platform::PaletteColour* colours) {
    if (platform::HasPalette()) {
        platform::SetPaletteEntries(first, count, colours);
    }
}

// Moves the level from the current one to the target, one vertical blank per level, with
// `apply` doing the showing. A step of 0 or less would never arrive, so it goes at once.
template <typename Apply>
void Fade(int32_t step, int32_t target, bool down, Apply apply) {
    if (step > 0) {
        // The starting level is shown first and the exact target last, whatever the step: from 256
        // down to 0 by 100 shows 256, 156, 56, 0. A level already at or past the target skips the
        // loop.
        int32_t level = PaletteLevel;
        while (down ? level > target : level < target) {
            apply(level);
            WaitVerticalBlank();
            level += down ? -step : step;
        }
    }
    apply(target);
    WaitVerticalBlank();
}

int Distance(const int a[3], const PaletteEntry& e) {
    return std::abs(a[0] - e.r) + std::abs(a[1] - e.g) + std::abs(a[2] - e.b);
}

// The nearest master entry in [first, last] to the colour; the first of equal candidates wins
// and a candidate must be strictly nearer than the best so far.
void Nearest(const int colour[3], int first, int last, int& best, int& bestDistance) {
    // The best index and distance are carried in and out, so searches of several ranges can be
    // chained; on a tie the earlier range keeps its winner.
    for (int i = first; i <= last; ++i) {
        int d = Distance(colour, MasterPalette[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
}

// The colour that tint `t` makes of entry `c`, before the nearest entry is looked for.
void TintedColour(int t, int c, int tinted[3]) {
    // The transparent index has no colour of its own; it tints as black.
    PaletteEntry source = c == kTransparentIndex ? PaletteEntry{} : MasterPalette[c];
    for (int k = 0; k < 3; ++k) {
        int s = Component(source, k);
        double value;
        if (t < kFirstColourTint) {
            const TintParams& p = kDarkLightTints[t];
            value = s * (1.0 - p.factor) + p.target * p.factor;
        } else {
            int g = Component(MasterPalette[kColourTintBase + (t - kFirstColourTint)], k);
            int m = s * g / 255;
            // A screen blend with the tint colour, less a tenth of what the source adds. For s =
            // 100 and g = 200, m is 78, the blend 222 and the result 219. A black source gives the
            // tint colour itself.
            value = (g + s - m) - (s - m) * kColourTintFactor;
        }
        // Truncates. Both ways of building a table go through here, so they round alike.
        tinted[k] = static_cast<int>(value);
    }
}

bool InCharacterSlot(int c) { return c >= 16 && c <= 79; }

uint8_t TintIndex(int t, int c) {
    if (t == kIdentityTint) {
        return static_cast<uint8_t>(c);
    }
    int tinted[3];
    TintedColour(t, c, tinted);
    // The entry itself is the fallback when no candidate is nearer than the limit.
    int best = c;
    int bestDistance = kNoMatchDistance;
    Nearest(tinted, kTintSearchFirst, kTintSearchLast, best, bestDistance);
    // A character's colours may stay within its own slot when one of them is nearer.
    if (InCharacterSlot(c)) {
        // The slot's 16 entries start at the multiple of 16 below: 37 searches 32..47.
        int slotFirst = c / 16 * 16;
        Nearest(tinted, slotFirst, slotFirst + 15, best, bestDistance);
    }
    return static_cast<uint8_t>(best);
}

// A whole table as TintIndex makes it colour by colour, but searched entry by entry over all 256
// colours at once: the inner step waits on nothing before it and runs eight colours at a time in
// 16-bit lanes (distances stay below 766), written out for the compiler's portable vectors so that
// -O2 is as quick as -O3. Every map load builds 25 tables; one colour at a time took most of it.
void BuildTintTable(int t, uint8_t table[256]) {
    // One array per component, so that eight neighbouring colours load as one vector.
    int16_t r[256], g[256], b[256], best[256], bestDistance[256];
    for (int c = 0; c < 256; ++c) {
        int tinted[3];
        TintedColour(t, c, tinted);
        r[c] = static_cast<int16_t>(tinted[0]);
        g[c] = static_cast<int16_t>(tinted[1]);
        b[c] = static_cast<int16_t>(tinted[2]);
        best[c] = static_cast<int16_t>(c);
        bestDistance[c] = kNoMatchDistance;
    }
#if defined(__GNUC__)
    using Shorts = int16_t __attribute__((vector_size(16)));
    constexpr int kLanes = 8;
    // Copying through memcpy asks no 16-byte alignment of the arrays.
    auto load = [](const int16_t* p) {
        Shorts v;
        std::memcpy(&v, p, sizeof v);
        return v;
    };
    auto absolute = [](Shorts v) {
        // A vector comparison gives all ones or all zeros in each lane, which serves as a mask to
        // choose between two values without a branch.
        const Shorts negative = (Shorts)(v < 0);
        return ((Shorts{} - v) & negative) | (v & ~negative);
    };
    // Entries go upwards and must be strictly nearer, so the lowest of equal candidates wins, as
    // in Nearest.
    for (int i = kTintSearchFirst; i <= kTintSearchLast; ++i) {
        const Shorts er = Shorts{} + static_cast<int16_t>(MasterPalette[i].r);
        const Shorts eg = Shorts{} + static_cast<int16_t>(MasterPalette[i].g);
        const Shorts eb = Shorts{} + static_cast<int16_t>(MasterPalette[i].b);
        const Shorts at = Shorts{} + static_cast<int16_t>(i);
        // 256 divides evenly by the eight lanes, so no colours are left over.
        for (int c = 0; c < 256; c += kLanes) {
            const Shorts d = absolute(load(r + c) - er) + absolute(load(g + c) - eg) + absolute(load(b + c) - eb);
            const Shorts old = load(bestDistance + c);
            const Shorts nearer = (Shorts)(d < old);
            const Shorts distance = (d & nearer) | (old & ~nearer);
            const Shorts index = (at & nearer) | (load(best + c) & ~nearer);
            std::memcpy(bestDistance + c, &distance, sizeof distance);
            std::memcpy(best + c, &index, sizeof index);
        }
    }
#else
    for (int i = kTintSearchFirst; i <= kTintSearchLast; ++i) {
        const int er = MasterPalette[i].r, eg = MasterPalette[i].g, eb = MasterPalette[i].b;
        for (int c = 0; c < 256; ++c) {
            const int d = std::abs(r[c] - er) + std::abs(g[c] - eg) + std::abs(b[c] - eb);
            if (d < bestDistance[c]) {
                bestDistance[c] = static_cast<int16_t>(d);
                best[c] = static_cast<int16_t>(i);
            }
        }
    }
#endif
    // The slot search comes second and starts from the common result, as in TintIndex. The two
    // must agree, because RebuildTintSlot overwrites parts of these tables with TintIndex results.
    for (int c = 0; c < 256; ++c) {
        if (InCharacterSlot(c)) {
            const int tinted[3] = {r[c], g[c], b[c]};
            int slotFirst = c / 16 * 16;
            int slotBest = best[c], slotDistance = bestDistance[c];
            Nearest(tinted, slotFirst, slotFirst + 15, slotBest, slotDistance);
            best[c] = static_cast<int16_t>(slotBest);
        }
        table[c] = static_cast<uint8_t>(best[c]);
    }
}

void FillTintOffsets() {
    // Codes without a tint keep offset 0, which is also the offset of code 128, so the offset
    // alone does not tell them apart.
    std::memset(TintOffsets, 0, sizeof(TintOffsets));
    for (int code = 128; code <= 152; ++code) {
        TintOffsets[code] = static_cast<uint32_t>((code - 128) * 256);
    }
    // Written last, so that the transparent index gets the unchanged table whatever its code.
    TintOffsets[kTransparentIndex] = kIdentityTint * 256;
}

}  // namespace

void CreateDisplayPalette() {
    if (platform::HasPalette()) {
        return;
    }
    // Reached only while no display palette exists, so a second call cannot wipe loaded colours.
    // The master is cleared even if the creation then fails.
    std::fill(std::begin(MasterPalette), std::end(MasterPalette), PaletteEntry{});
    if (!platform::CreatePalette()) {
        return;
    }
    ApplyPalette(kFullBrightness);
}

// Stores without showing. The source holds four bytes per entry, its first belonging to `first` as
// passed; the fourth byte is skipped and the entry's flags stay.
void SetMasterPalette(int first, int count, const void* source) {
    int from = first;
    if (!ClampRange(first, count)) {
        return;
    }
    // Skips the entries cut off at the front: first -2 becomes 0, so reading starts 8 bytes in.
    const auto* bytes = static_cast<const uint8_t*>(source) + (first - from) * 4;
    for (int i = 0; i < count; ++i) {
        PaletteEntry& e = MasterPalette[first + i];
        e.r = bytes[i * 4];
        e.g = bytes[i * 4 + 1];
        e.b = bytes[i * 4 + 2];
    }
}

// The fourth byte of each destination entry is left untouched.
void GetMasterPalette(int first, int count, void* destination) {
    int from = first;
    if (!ClampRange(first, count)) {
        return;
    }
    auto* bytes = static_cast<uint8_t*>(destination) + (first - from) * 4;
    for (int i = 0; i < count; ++i) {
        const PaletteEntry& e = MasterPalette[first + i];
        bytes[i * 4] = e.r;
        bytes[i * 4 + 1] = e.g;
        bytes[i * 4 + 2] = e.b;
    }
}

void ApplyPalette(int32_t level) {
    if (level != -1) {
        PaletteLevel = level;
    }
    platform::PaletteColour shown[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i) {
        shown[i] = AtLevel(MasterPalette[i], PaletteLevel, PaletteWhiteMode != 0);
    }
    ShowRange(0, kPaletteEntries, shown);
}

// Shows entries 16..111 only, but stores the shared level, so a later ApplyPalette(-1) brings the
// whole palette to it.
void ApplyPalettePartial(int32_t level) {
    if (level != -1) {
        PaletteLevel = level;
    }
    platform::PaletteColour shown[kPartialCount];
    for (int i = 0; i < kPartialCount; ++i) {
        shown[i] = AtLevel(MasterPalette[kPartialFirst + i], PaletteLevel, false);
    }
    ShowRange(kPartialFirst, kPartialCount, shown);
}

// These four block until the target is shown, waiting one vertical blank per step.
void FadeOut(int32_t step, int32_t target) { Fade(step, target, true, ApplyPalette); }
void FadeIn(int32_t step, int32_t target) { Fade(step, target, false, ApplyPalette); }
void FadeOutPartial(int32_t step, int32_t target) { Fade(step, target, true, ApplyPalettePartial); }
void FadeInPartial(int32_t step, int32_t target) { Fade(step, target, false, ApplyPalettePartial); }

void WaitVerticalBlank() { platform::WaitVerticalBlank(); }

void SetSlotPalette(int slot, int variant) {
    if (slot < 0 || slot >= kCharacterSlots || variant < 0 || variant >= kPaletteVariants) {
        return;
    }
    int first = CharacterSlotPaletteFirst(slot);
    SetMasterPalette(first, 16, StatusPaletteVariants[slot][variant]);
    // Outside scenario mode the new colours stay in the master until the next apply.
    if (GameMode != kModeScenario) {
        return;
    }
    platform::PaletteColour shown[16];
    for (int i = 0; i < 16; ++i) {
        const PaletteEntry& e = MasterPalette[first + i];
        // Shown as stored, without the brightness level. The slot's tints are renewed separately,
        // by RebuildTintSlot.
        shown[i] = ToDisplay(e.r, e.g, e.b, e.flags);
    }
    ShowRange(first, 16, shown);
}

void CrossFadePalette(int32_t step, int first, int count, const void* colours) {
    int from = first;
    if (count < 1 || !ClampRange(first, count)) {
        // An empty range still shows the current palette again, but without waiting.
        ApplyPalette(-1);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(colours) + (first - from) * 4;
    // A step of 0 or less would never reach the new colours; they are taken at once.
    for (int k = 0; step > 0 && 255 - k * step >= 0; ++k) {
        // The weights add up to 255: step 100 shows 0, 100 and 200 parts of the new colours, and
        // the code after the loop completes the change. The master stays unchanged meanwhile, so
        // every mix starts from the same old colours.
        int toNew = k * step;
        platform::PaletteColour shown[kPaletteEntries];
        for (int i = 0; i < count; ++i) {
            const PaletteEntry& m = MasterPalette[first + i];
            const uint8_t* n = bytes + i * 4;
            auto mix = [toNew](int newC, int oldC) { return (newC * toNew + oldC * (255 - toNew)) / 255; };
            shown[i] = ToDisplay(mix(n[0], m.r), mix(n[1], m.g), mix(n[2], m.b), m.flags);
        }
        ShowRange(first, count, shown);
        WaitVerticalBlank();
    }
    // Both `first` and `bytes` are already clamped here, so nothing is shifted twice.
    SetMasterPalette(first, count, bytes);
    ApplyPalette(-1);
    WaitVerticalBlank();
}

// Shows one stage of a blend, t = 0 being the master and 255 the new colours. Nothing is stored,
// so the next ApplyPalette undoes it.
void BlendPaletteRange(int t, int first, int count, const void* colours) {
    int from = first;
    if (!ClampRange(first, count)) {
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(colours) + (first - from) * 4;
    platform::PaletteColour shown[kPaletteEntries];
    for (int i = 0; i < count; ++i) {
        const PaletteEntry& m = MasterPalette[first + i];
        const uint8_t* c = bytes + i * 4;
        auto mix = [t](int oldC, int newC) { return (oldC * (255 - t) + newC * t) / 255; };
        shown[i] = ToDisplay(mix(m.r, c[0]), mix(m.g, c[1]), mix(m.b, c[2]), m.flags);
    }
    ShowRange(first, count, shown);
}

void FlashWhite(int n) {
    platform::PaletteColour white[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i) {
        white[i] = ToDisplay(255, 255, 255, MasterPalette[i].flags);
    }
    // Each flash takes four vertical blanks, two white and two at the current level.
    for (int i = 0; i < n; ++i) {
        ShowRange(0, kPaletteEntries, white);
        WaitVerticalBlank();
        WaitVerticalBlank();
        ApplyPalette(-1);
        WaitVerticalBlank();
        WaitVerticalBlank();
    }
}

// Clears the colours but keeps each entry's flags and the brightness level.
void ResetPalette() {
    platform::PaletteColour shown[kPaletteEntries];
    for (int i = 0; i < kPaletteEntries; ++i) {
        PaletteEntry& e = MasterPalette[i];
        e.r = e.g = e.b = 0;
        shown[i] = ToDisplay(0, 0, 0, e.flags);
    }
    ShowRange(0, kPaletteEntries, shown);
}

void BuildTintTables() {
    for (int t = 0; t < kTintTableCount; ++t) {
        // The identity table is filled here because TintedColour has no case for it and would look
        // up a wrong colour.
        if (t == kIdentityTint) {
            for (int c = 0; c < 256; ++c) {
                TintTables[t][c] = static_cast<uint8_t>(c);
            }
        } else {
            BuildTintTable(t, TintTables[t]);
        }
    }
    FillTintOffsets();
}

void RebuildTintSlot(int slot) {
    if (slot < 0 || slot >= kCharacterSlots) {
        return;
    }
    int first = CharacterSlotPaletteFirst(slot);
    for (int t = 0; t < kTintTableCount; ++t) {
        // Only these 16 columns need work, since other entries never take a candidate from this
        // slot. The tint colours at 224..232 must be unchanged since the full build.
        for (int c = first; c < first + 16; ++c) {
            TintTables[t][c] = TintIndex(t, c);
        }
    }
}

void BuildHalfTable() {
    // Entries outside 16..111 keep their own index.
    for (int i = 0; i < 256; ++i) {
        HalfTable[i] = static_cast<uint8_t>(i);
    }
    for (int i = 16; i <= 111; ++i) {
        const PaletteEntry& e = MasterPalette[i];
        int half[3] = {e.r / 2, e.g / 2, e.b / 2};
        int best = i;
        int bestDistance = kNoMatchDistance;
        // Entries 96..111 are mapped too, but the search covers only 16..95. A colour of (200,
        // 100, 50) looks for the entry nearest to (100, 50, 25).
        Nearest(half, 16, 95, best, bestDistance);
        HalfTable[i] = static_cast<uint8_t>(best);
    }
}

// The getters hand out the live tables, so a rebuild shows through pointers already taken. An
// offset from GetTintAux plus a palette index selects a byte here.
const uint8_t* GetTintTables() { return &TintTables[0][0]; }
const uint32_t* GetTintAux() { return TintOffsets; }
const uint8_t* GetHalfTable() { return HalfTable; }
