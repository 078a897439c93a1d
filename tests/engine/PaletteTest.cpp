// The palette service: brightness levels, fades, cross-fades, slot palettes and the tint and
// half-brightness tables.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/GameGlobals.h"
#include "engine/Palette.h"
#include "engine/DisplayFixture.h"

namespace {

using displaytest::DisplayTest;
using platform::PaletteColour;

// The counters behind Uploads() and Blanks() run on across calls, so tests take a value before the
// call and compare the difference. Shown() is what the display holds, which can differ from
// MasterPalette whenever the level or white mode changes it.
class PaletteTest : public DisplayTest {
protected:
    // Each call puts 0 into the fourth byte, so a test that needs flags must set them after this.
    static void SetEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
        PaletteEntry e{r, g, b, 0};
        SetMasterPalette(index, 1, &e);
    }
    static void SetAll(uint8_t r, uint8_t g, uint8_t b) {
        for (int i = 0; i < kPaletteEntries; ++i) {
            SetEntry(i, r, g, b);
        }
    }
    static PaletteColour Shown(int index) { return platform::headless::CurrentPalette()[index]; }
    static int Uploads() { return platform::headless::PaletteUploadCount(); }
    static uint32_t Blanks() { return platform::VerticalBlankCount(); }
};

// Flags are left out; a test that cares about them compares them itself.
void ExpectColour(const PaletteColour& c, int r, int g, int b) {
    EXPECT_EQ(c.r, r);
    EXPECT_EQ(c.g, g);
    EXPECT_EQ(c.b, b);
}

TEST_F(PaletteTest, LevelsDarkenOrWhitenEachComponent) {
    struct Case {
        uint32_t white;
        int32_t level;
        int r, g, b;
    };
    // With white 0 a component becomes component * level / 256, rounded down: 101 at 128 gives 50,
    // 3 at 255 gives 2. With white 1 it gains 256 - level and stops at 255: at 200 the gain is 56,
    // so 200 goes to 255, 101 to 157 and 3 to 59. Level 256 leaves the colours alone in both
    // modes.
    const Case cases[] = {
        {0, 256, 200, 101, 3},  {0, 128, 100, 50, 1},   {0, 0, 0, 0, 0},
        {0, 255, 199, 100, 2},  {1, 256, 200, 101, 3},  {1, 0, 255, 255, 255},
        {1, 200, 255, 157, 59}, {1, 128, 255, 229, 131},
    };
    SetEntry(7, 200, 101, 3);
    MasterPalette[7].flags = 5;  // the flags byte goes to the display unchanged
    for (const Case& c : cases) {
        PaletteWhiteMode = c.white;
        ApplyPalette(c.level);
        EXPECT_EQ(PaletteLevel, c.level);
        SCOPED_TRACE(testing::Message() << "white " << c.white << " level " << c.level);
        ExpectColour(Shown(7), c.r, c.g, c.b);
        EXPECT_EQ(Shown(7).flags, 5);
    }
    // -1 keeps the level.
    PaletteWhiteMode = 0;
    // 200, 101 and 3 at 64 / 256 give 50, 25 and 0. White mode goes back to 0 first because the
    // last case left it at 1.
    ApplyPalette(64);
    ApplyPalette(-1);
    EXPECT_EQ(PaletteLevel, 64);
    ExpectColour(Shown(7), 50, 25, 0);
}

TEST_F(PaletteTest, FadeOutBySixteenShowsSeventeenLevelsOnSeventeenBlanks) {
    SetAll(255, 255, 255);
    ApplyPalette(256);
    int uploads = Uploads();
    uint32_t blanks = Blanks();
    FadeOut(16, 0);
    // 256 down to 0 by 16 is sixteen steps, and both ends are shown: the starting level is applied
    // again although it is already on screen, which makes seventeen.
    EXPECT_EQ(Uploads() - uploads, 17);
    EXPECT_EQ(Blanks() - blanks, 17u);
    EXPECT_EQ(PaletteLevel, 0);
    ExpectColour(Shown(100), 0, 0, 0);
}

TEST_F(PaletteTest, FadeThatOvershootsStillEndsAtItsTarget) {
    SetAll(200, 200, 200);
    ApplyPalette(0);
    int uploads = Uploads();
    FadeIn(100, 256);  // 0, 100, 200, then 256
    EXPECT_EQ(Uploads() - uploads, 4);
    // The step after 200 would be 300. The level must finish on the target itself, not on the last
    // multiple of the step.
    EXPECT_EQ(PaletteLevel, 256);
    ExpectColour(Shown(3), 200, 200, 200);
}

// With no distance to cover, the closing application of the target still happens, so even an empty
// fade costs one upload and one blank.
TEST_F(PaletteTest, FadeAlreadyAtTargetAppliesOnce) {
    ApplyPalette(256);
    int uploads = Uploads();
    uint32_t blanks = Blanks();
    FadeIn(16, 256);
    EXPECT_EQ(Uploads() - uploads, 1);
    EXPECT_EQ(Blanks() - blanks, 1u);
}

TEST_F(PaletteTest, FadesWithoutAPositiveStepEndAtOnceAtTheirTarget) {
    struct Case {
        const char* name;
        std::function<void()> fade;
        int32_t start, target;
    };
    // A step of 0 would leave the level where it is and a negative one would move it away from the
    // target, so a loop waiting for the target would not end. Each case starts at another level
    // than its target, so the fade itself has to do the move.
    const Case cases[] = {
        {"out 0", [] { FadeOut(0, 0); }, 256, 0},
        {"in -4", [] { FadeIn(-4, 256); }, 0, 256},
        {"out partial 0", [] { FadeOutPartial(0, 32); }, 256, 32},
        {"in partial -1", [] { FadeInPartial(-1, 200); }, 0, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyPalette(c.start);
        int uploads = Uploads();
        uint32_t blanks = Blanks();
        c.fade();
        EXPECT_EQ(PaletteLevel, c.target);
        EXPECT_EQ(Uploads() - uploads, 1);
        EXPECT_EQ(Blanks() - blanks, 1u);
    }
}

TEST_F(PaletteTest, PartialApplyTouchesOnlyTheTownPictureRange) {
    SetAll(200, 200, 200);
    // At level 256 white mode adds nothing, so 200 is shown as it is. At level 0 the whitening
    // rule would give 255; the 0 expected below can come only from the darkening rule.
    PaletteWhiteMode = 1;  // the partial rule is always the darkening one
    ApplyPalette(256);
    ApplyPalettePartial(0);
    EXPECT_EQ(PaletteLevel, 0);
    // 15 and 112 are the neighbours just outside the range 16 to 111, whose two ends are checked
    // in the next loop.
    for (int i : {0, 15, 112, 255}) {
        ExpectColour(Shown(i), 200, 200, 200);
    }
    for (int i : {16, 60, 111}) {
        ExpectColour(Shown(i), 0, 0, 0);
    }
}

TEST_F(PaletteTest, CrossFadeStepsToTheNewColoursAndStoresThem) {
    SetAll(0, 0, 0);
    ApplyPalette(128);
    std::vector<PaletteEntry> fresh(10, PaletteEntry{250, 100, 50, 0});
    uint32_t blanks = Blanks();
    CrossFadePalette(64, 40, 10, fresh.data());  // k = 0..3, then the stored colours
    // A step of 64 out of 256 gives four mixes, and the final colours take a fifth blank.
    EXPECT_EQ(Blanks() - blanks, 5u);
    ExpectColour(PaletteColour{MasterPalette[45].r, MasterPalette[45].g, MasterPalette[45].b, 0}, 250,
                 100, 50);
    // The stored colours are the full ones; the display gets them at level 128, so 250, 100 and 50
    // are halved to 125, 50 and 25.
    ExpectColour(Shown(45), 125, 50, 25);  // at the current level
    // Ten colours from 40 end at 49, so 39 and 50 must keep their black.
    EXPECT_EQ(MasterPalette[39].r, 0);
    EXPECT_EQ(MasterPalette[50].r, 0);
}

TEST_F(PaletteTest, CrossFadeWithoutAPositiveStepTakesTheColoursAtOnce) {
    SetAll(0, 0, 0);
    ApplyPalette(256);
    std::vector<PaletteEntry> fresh(4, PaletteEntry{90, 80, 70, 0});
    uint32_t blanks = Blanks();
    // A step of 0 skips the mixes: one blank, with the new colours already in place.
    CrossFadePalette(0, 16, 4, fresh.data());
    EXPECT_EQ(Blanks() - blanks, 1u);
    ExpectColour(Shown(17), 90, 80, 70);
}

TEST_F(PaletteTest, BlendShowsTheMixAndKeepsTheMaster) {
    SetEntry(30, 255, 0, 100);
    ApplyPalette(256);
    PaletteEntry target{0, 255, 100, 0};
    // 51 of 255 is 0.2: red is 255 * 0.8 = 204, green 255 * 0.2 = 51, and blue stays 100 because
    // both sides have it. The master still holds the unmixed colour, so the mix lives on the
    // display alone.
    BlendPaletteRange(51, 30, 1, &target);  // a fifth of the way
    ExpectColour(Shown(30), 204, 51, 100);
    EXPECT_EQ(MasterPalette[30].r, 255);
    EXPECT_EQ(MasterPalette[30].g, 0);
}

TEST_F(PaletteTest, SlotPaletteShowsAtOnceOnlyInFieldPlay) {
    // Green carries the index, so a shifted or reversed copy would show up in the checks.
    for (int i = 0; i < 16; ++i) {
        StatusPaletteVariants[2][kVariantPoisoned][i] = PaletteEntry{10, static_cast<uint8_t>(i), 200, 0};
    }
    SetAll(1, 1, 1);
    ApplyPalette(0);  // black screen: a fade is in progress
    GameMode = kModeTown;
    SetSlotPalette(2, kVariantPoisoned);
    // Slot 2 covers sixteen entries, 48 to 63; 47 and 64 belong to its neighbours and keep their
    // 1. In town mode the master changes while the display stays black, so a fade in progress is
    // not broken by a lit slot.
    EXPECT_EQ(MasterPalette[48].b, 200);
    EXPECT_EQ(MasterPalette[63].g, 15);
    EXPECT_EQ(MasterPalette[47].b, 1);
    EXPECT_EQ(MasterPalette[64].b, 1);
    ExpectColour(Shown(48), 0, 0, 0);

    // The same call again, with only the mode changed. Entry 47 staying black shows that just the
    // slot's own entries are sent, not the whole palette.
    GameMode = kModeScenario;
    SetSlotPalette(2, kVariantPoisoned);
    ExpectColour(Shown(48), 10, 0, 200);  // full brightness whatever the level
    ExpectColour(Shown(47), 0, 0, 0);
}

TEST_F(PaletteTest, FlashWhiteReturnsToTheCurrentLevel) {
    SetAll(100, 100, 100);
    ApplyPalette(128);
    uint32_t blanks = Blanks();
    // The flash takes eight blanks for an argument of 2, and then 100 is shown at 128 / 256 as 50,
    // not at full brightness.
    FlashWhite(2);
    EXPECT_EQ(Blanks() - blanks, 8u);
    ExpectColour(Shown(9), 50, 50, 50);
}

TEST_F(PaletteTest, ResetMakesEverythingBlackWhateverTheLevel) {
    SetAll(100, 100, 100);
    ApplyPalette(256);
    // The master is cleared too, so a later ApplyPalette at any level cannot bring the old colours
    // back in dark mode.
    ResetPalette();
    ExpectColour(Shown(200), 0, 0, 0);
    EXPECT_EQ(MasterPalette[200].r, 0);
}

TEST_F(PaletteTest, WithoutADisplayPaletteNothingReachesTheDisplay) {
    ReleaseDirectDraw();
    platform::headless::Reset();
    ASSERT_TRUE(InitDirectDraw());  // no palette created
    SetAll(50, 50, 50);
    ApplyPalette(256);
    FadeOut(64, 0);
    FlashWhite(1);
    SetSlotPalette(0, 0);
    // Compared with 0 itself rather than with an earlier count, so this relies on the Reset above.
    // The level still follows the fade to 0: the engine's own state must move on without a
    // display.
    EXPECT_EQ(Uploads(), 0);
    EXPECT_EQ(PaletteLevel, 0);
}

TEST_F(PaletteTest, MasterRangesStayInsideThePalette) {
    std::vector<PaletteEntry> colours(20, PaletteEntry{7, 8, 9, 0});
    // 250 + 20 would run to 269, so only 250 to 255 are written. Likewise -5 with ten colours
    // reaches entries 0 to 4, and reading three from 254 has just two real entries, the second
    // being 255.
    SetMasterPalette(250, 20, colours.data());
    EXPECT_EQ(MasterPalette[255].r, 7);
    SetMasterPalette(-5, 10, colours.data());
    EXPECT_EQ(MasterPalette[4].b, 9);
    std::vector<PaletteEntry> out(3);
    GetMasterPalette(254, 3, out.data());
    EXPECT_EQ(out[1].g, 8);
}

// ---- tint and half tables

class TintTest : public PaletteTest {
protected:
    // White everywhere makes the few entries a test sets stand out. The white ones are still
    // candidates in the searches, only usually distant ones.
    void SetUp() override {
        PaletteTest::SetUp();
        SetAll(255, 255, 255);
    }
};

TEST_F(TintTest, OffsetsSelectTablesByTintCode) {
    BuildTintTables();
    const uint32_t* offsets = GetTintAux();
    // Codes 128 to 152 give (code - 128) * 256, so 140 gives 3072; 248 leads to the identity
    // table. The other codes give 0, which is also the offset of table 0.
    EXPECT_EQ(offsets[128], 0u);
    EXPECT_EQ(offsets[140], 12u * 256);
    EXPECT_EQ(offsets[152], 24u * 256);
    EXPECT_EQ(offsets[248], 25u * 256);
    for (int code : {0, 127, 153, 247, 249, 255}) {
        EXPECT_EQ(offsets[code], 0u) << code;
    }
    for (int c = 0; c < 256; ++c) {
        EXPECT_EQ(TintTables[kIdentityTint][c], c);
    }
    EXPECT_EQ(GetTintTables(), &TintTables[0][0]);
}

TEST_F(TintTest, TransparentIndexDarkensLikeBlack) {
    SetEntry(kTransparentIndex, 255, 255, 255);  // its own colour does not count
    SetEntry(90, 20, 20, 20);
    // Distance is the sum of the component differences. From black, entry 100 is 1 away and entry
    // 90 is 60 away; entry 8 would match exactly but is not searched.
    SetEntry(100, 0, 0, 1);
    SetEntry(8, 0, 0, 0);  // outside the shared range: never a candidate
    BuildTintTables();
    for (int t = 0; t < 8; ++t) {
        EXPECT_EQ(TintTables[t][kTransparentIndex], 100) << t;
    }
}

TEST_F(TintTest, NearestSearchTakesTheFirstOfEqualCandidates) {
    // Table 3 halves toward black: (200, 100, 50) becomes (100, 50, 25).
    SetEntry(5, 200, 100, 50);
    // 80 comes first but is 1 away, so 85 at distance 0 replaces it. 95 is equally near and does
    // not, because only a strictly nearer entry wins.
    SetEntry(85, 100, 50, 25);
    SetEntry(95, 100, 50, 25);
    SetEntry(80, 101, 50, 25);
    SetEntry(30, 100, 50, 25);  // another slot's colour: outside the shared range
    BuildTintTables();
    EXPECT_EQ(TintTables[3][5], 85);
}

TEST_F(TintTest, NothingNearerThanTheWorstDistanceKeepsTheIndex) {
    // 765 is 3 * 255, the greatest distance there is. The search starts from that value and needs
    // something strictly smaller, so no candidate is taken and the colour maps to itself.
    SetEntry(5, 0, 0, 0);  // black darkens to black; every candidate is white: distance 765
    BuildTintTables();
    EXPECT_EQ(TintTables[0][5], 5);
    EXPECT_EQ(TintTables[7][5], 5);
}

TEST_F(TintTest, CharacterColoursStayInTheirSlotOnlyWhenStrictlyNearer) {
    // Table 12 mixes halfway toward white: (100, 0, 0) becomes (177, 127, 127).
    SetEntry(20, 100, 0, 0);
    SetEntry(150, 177, 127, 130);  // shared range, distance 3
    SetEntry(25, 177, 127, 128);   // own slot, distance 1
    SetEntry(40, 177, 127, 127);   // another slot: never searched
    SetEntry(60, 100, 0, 0);       // a colour of the last slot with a candidate at distance 3 only
    SetEntry(70, 177, 127, 130);
    BuildTintTables();
    EXPECT_EQ(TintTables[12][20], 25);
    EXPECT_EQ(TintTables[12][60], 150);  // equal distance: the shared entry found first stays
}

TEST_F(TintTest, ColourTintsMixTowardTheirMasterColour) {
    // Table 16 tints toward entry 224 with factor 0.1: s = 100, g = (200, 0, 0) gives
    // (219, 90, 90).
    SetEntry(224, 200, 0, 0);
    SetEntry(3, 100, 100, 100);
    SetEntry(150, 219, 90, 90);
    BuildTintTables();
    EXPECT_EQ(TintTables[16][3], 150);
}

TEST_F(TintTest, SlotRebuildChangesOnlyThatSlot) {
    SetEntry(33, 0, 0, 0);
    SetEntry(3, 0, 0, 0);
    SetEntry(100, 0, 0, 0);
    BuildTintTables();
    // Entry 33 is black itself, but an own-slot colour must be strictly nearer than the shared
    // one, so the shared black at 100 holds the place.
    ASSERT_EQ(TintTables[0][33], 100);
    ASSERT_EQ(TintTables[0][3], 100);
    SetEntry(110, 0, 0, 0);
    SetEntry(100, 255, 255, 255);
    // Slot 1 is 32 to 47. Black has moved from 100 to 110: colour 33 follows it, while colour 3
    // keeps its old answer although 100 is now white.
    RebuildTintSlot(1);
    EXPECT_EQ(TintTables[0][33], 110);
    EXPECT_EQ(TintTables[0][3], 100);  // outside the slot: as built before
}

// The whole tables are built all colours at a time; a slot's rebuild looks colour by colour. On
// palettes full of equal candidates (few distinct levels) both must pick the same entries.
TEST_F(TintTest, WholeTablesPickWhatTheColourByColourSearchPicks) {
    // A fixed seed makes each run use the same palettes. The high half of the state is returned
    // because the low bits of such a generator repeat after short periods.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 16;
    };
    for (int levels : {2, 5, 256}) {
        for (int i = 0; i < kPaletteEntries; ++i) {
            // Two levels give 0 and 255, five give 0, 63, 126, 189 and 252, and 256 give each
            // value, so the first rounds are full of ties.
            const auto level = [&] { return static_cast<uint8_t>(next() % levels * (255 / (levels - 1))); };
            SetEntry(i, level(), level(), level());
        }
        BuildTintTables();
        uint8_t built[kTintTableCount][256];
        std::memcpy(built, TintTables, sizeof built);
        // Cleared so that a slot rebuild that wrote nothing could not pass on the old contents.
        // Only colours 16 to 79 are compared, since the slot rebuilds leave the others at 0.
        std::memset(TintTables, 0, sizeof TintTables);
        for (int slot = 0; slot < kCharacterSlots; ++slot) RebuildTintSlot(slot);
        for (int t = 0; t < kTintTableCount; ++t) {
            for (int c = 16; c < 80; ++c) {
                ASSERT_EQ(built[t][c], TintTables[t][c]) << "levels " << levels << " table " << t << " colour " << c;
            }
        }
    }
}

TEST_F(TintTest, HalfTableFindsHalfBrightnessAmongTheTownColours) {
    SetEntry(50, 200, 100, 50);
    SetEntry(70, 100, 50, 25);
    SetEntry(100, 100, 50, 25);  // beyond 95: not a candidate
    BuildHalfTable();
    EXPECT_EQ(HalfTable[50], 70);
    // From (127, 127, 127), entry 50 is 73 + 27 + 77 = 177 away, entry 70 is 206 and white is 384.
    // Colours 5 and 200 lie outside the town range and map to themselves.
    EXPECT_EQ(HalfTable[20], 50);  // white halves to (127, 127, 127): 50 is the nearest
    EXPECT_EQ(HalfTable[5], 5);
    EXPECT_EQ(HalfTable[200], 200);
    EXPECT_EQ(GetHalfTable(), HalfTable);
}

}  // namespace
