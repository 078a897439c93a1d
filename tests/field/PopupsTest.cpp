// Damage numbers and field effects: their hops over the frames they are drawn, their ageing,
// their full tables, and where their pictures land on the back page.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/ModelRenderer.h"
#include "field/FieldFrame.h"
#include "field/MessageWindow.h"
#include "ui/MenuItem.h"
#include "field/Popups.h"
#include "field/RenderFixture.h"

namespace fieldtest {
namespace {

// A strip pixel that tells where it came from (never the transparent colour).
uint8_t StripColour(int x, int y) { return static_cast<uint8_t>((x * 7 + y * 3) % 200 + 1); }

class PopupsTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        ResetPopupsAndEffects();
        platform::LockedSurface s;
        ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.BackLayerSurface, s));
        for (int y = 464; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) s.pixels[y * s.pitch + x] = StripColour(x, y);
        }
        platform::UnlockSurface(DisplaySurfaces.BackLayerSurface);
        FillSurface(DisplaySurfaces.BackSurface, 0);
    }
    static Popup& AddPopup(int32_t value, int32_t x, int32_t y, int32_t style) {
        const int i = FindFreePopup();
        EXPECT_GE(i, 0);
        Popups[i] = Popup{1, value, x, y, kPopupLife, style};
        return Popups[i];
    }
    // The page shows the strip's 6 x 8 piece from (sx, sy) at (x, y).
    static bool ShowsPiece(const std::vector<uint8_t>& page, int sx, int sy, int x, int y, int w = 6, int h = 8) {
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                if (page[(y + j) * 640 + x + i] != StripColour(sx + i, sy + j)) return false;
            }
        }
        return true;
    }
    static bool Blank(const std::vector<uint8_t>& page) {
        for (uint8_t p : page) {
            if (p != 0) return false;
        }
        return true;
    }
};

// The height of a number over its 64 drawn frames, relative to where it started.
std::vector<int> Heights(int style) {
    ResetPopupsAndEffects();
    Popups[0] = Popup{1, 5, 100, 200, kPopupLife, style};
    std::vector<int> heights;
    while (Popups[0].active != 0) {
        heights.push_back(200 - Popups[0].y);
        DrawPopups();
        AgePopups();
    }
    return heights;
}

TEST_F(PopupsTest, ANumberHopsThreeTimesRestsAndVanishes) {
    const std::vector<int> plain = Heights(0);
    ASSERT_EQ(plain.size(), 64u) << "64 frames from creation to its end";
    // Three hops, each landing back where it started: the first 15 pixels high.
    EXPECT_EQ(plain[0], 0);
    EXPECT_EQ(*std::max_element(plain.begin(), plain.begin() + 16), 15);
    EXPECT_EQ(plain[16], 0);
    EXPECT_EQ(*std::max_element(plain.begin() + 16, plain.begin() + 24), 6);
    EXPECT_EQ(plain[24], 0);
    EXPECT_EQ(*std::max_element(plain.begin() + 24, plain.begin() + 32), 3);
    for (size_t i = 32; i < 64; ++i) EXPECT_EQ(plain[i], 0) << "resting at frame " << i;
    const std::vector<int> critical = Heights(1);
    ASSERT_EQ(critical.size(), 64u);
    for (size_t i = 0; i < 64; ++i) EXPECT_EQ(critical[i], 2 * plain[i]) << "twice as high at frame " << i;

    // While the overlays are not drawn a number keeps its height but still runs out.
    ResetPopupsAndEffects();
    Popups[0] = Popup{1, 5, 100, 200, kPopupLife, 0};
    for (int i = 0; i < 63; ++i) AgePopups();
    EXPECT_EQ(Popups[0].y, 200);
    EXPECT_EQ(Popups[0].active, 1u);
    AgePopups();
    EXPECT_EQ(Popups[0].active, 0u);
}

TEST_F(PopupsTest, FullTablesRefuseNewEntriesAndFreedRecordsAreReused) {
    for (int i = 0; i < kPopupCount; ++i) AddPopup(i, 0, 0, 0);
    EXPECT_EQ(FindFreePopup(), -1);
    Popups[9].life = 1;
    AgePopups();
    EXPECT_EQ(FindFreePopup(), 9);

    for (int i = 0; i < kFieldEffectCount; ++i) EXPECT_EQ(AllocFieldEffect(kEffectBonus, 0, 64 + i), i);
    EXPECT_EQ(AllocFieldEffect(kEffectBonus, 0, 64), -1);
    for (const FieldEffect& e : FieldEffects) EXPECT_EQ(e.type, kEffectBonus) << "nothing was overrun";
    // The record given out again is zeroed, whatever its last use left in it.
    FieldEffects[3].life = 1;
    FieldEffects[3].a = 77;
    FieldEffects[3].scale = 5.0f;
    UpdateFieldEffects();
    EXPECT_EQ(AllocFieldEffect(kEffectStyleChange, -1, 128), 3);
    EXPECT_EQ(FieldEffects[3].a, 0);
    EXPECT_EQ(FieldEffects[3].scale, 0.0f);
    EXPECT_EQ(FieldEffects[3].life, 128);
}

TEST_F(PopupsTest, DigitsFollowTheViewAndTheScrollingStep) {
    ScrollPos = 32;
    AddPopup(7, 100, 50, 0);
    AddPopup(42, 300, 80, 1);
    DrawPopups();
    std::vector<uint8_t> page = Page();
    // A plain 7 in digit set 4 (strip x 192, row 472) in the last of five 6-pixel places.
    EXPECT_TRUE(ShowsPiece(page, 192 + 6 * 7, 472, 100 - 32 + 24, 50));
    // A critical 42 in set 5 (strip x 128, row 472).
    EXPECT_TRUE(ShowsPiece(page, 128 + 6 * 4, 472, 300 - 32 + 18, 80));
    EXPECT_TRUE(ShowsPiece(page, 128 + 6 * 2, 472, 300 - 32 + 24, 80));

    // Two frames left of a walking step that scrolls the view right: 12 pixels covered.
    FillSurface(DisplaySurfaces.BackSurface, 0);
    ResetPopupsAndEffects();
    AddPopup(7, 100, 50, 0);
    MoveStep = MoveStepState{2, 1, 4, 0, 1, 0, 0, 0};
    DrawPopups();
    page = Page();
    EXPECT_TRUE(ShowsPiece(page, 192 + 6 * 7, 472, 100 - 32 - 12 + 24, 50));
}

TEST_F(PopupsTest, EffectsFollowTheirActorAndVanishWithIt) {
    Actor& member = PlaceObject(1, 200, 100, 0, 2, 3);
    member.draw[4] = 184;
    member.draw[5] = 100;
    Actor& leader = PlaceObject(0, 300, 200, 0, 2, 3);
    leader.draw[4] = 284;
    leader.draw[5] = 200;
    const int bonus = AllocFieldEffect(kEffectBonus, 1, 64);
    const int sword = AllocFieldEffect(kEffectSwordOn, 0, 32);
    ASSERT_GE(bonus, 0);
    ASSERT_GE(sword, 0);
    DrawFieldEffects();
    std::vector<uint8_t> page = Page();
    EXPECT_TRUE(ShowsPiece(page, 256, 464, 184 + 8, 100 - 16, 16, 16)) << "the bonus icon";
    // The sword-mode icon starts on piece 2, at strip x (2 + 24) x 16.
    EXPECT_TRUE(ShowsPiece(page, 416, 464, 284 + 8, 200 - 16, 16, 16));
    EXPECT_EQ(FieldEffects[bonus].y, -4) << "the bonus icon hops";
    // It settles on the sword-on icon (piece 1) for its last 18 frames.
    for (int i = 0; i < 14; ++i) UpdateFieldEffects();
    FillSurface(DisplaySurfaces.BackSurface, 0);
    DrawFieldEffects();
    EXPECT_TRUE(ShowsPiece(Page(), 400, 464, 284 + 8, 200 - 16, 16, 16));

    member.flags = kActorFree;
    leader.flags = kActorFree;
    FillSurface(DisplaySurfaces.BackSurface, 0);
    DrawFieldEffects();
    EXPECT_TRUE(Blank(Page()));
    EXPECT_EQ(FieldEffects[bonus].active, 0u);
    EXPECT_EQ(FieldEffects[sword].active, 0u);
}

TEST_F(PopupsTest, TheStyleIconWaitsOutItsFirstSixtyFourFrames) {
    Actor& member = PlaceObject(2, 100, 200, 0, 2, 3);
    member.draw[4] = 100;
    member.draw[5] = 200;
    const int icon = AllocFieldEffect(kEffectStyleChange, 2, 128);
    FieldEffects[icon].a = 1;
    for (int frame = 0; frame < 64; ++frame) {
        DrawFieldEffects();
        UpdateFieldEffects();
    }
    EXPECT_TRUE(Blank(Page())) << "nothing for 64 frames";
    EXPECT_EQ(FieldEffects[icon].life, 64);
    DrawFieldEffects();
    // Icon 1 of the two 24-pixel icons, 4 pixels right of the member and 16 above it.
    EXPECT_TRUE(ShowsPiece(Page(), 296, 464, 104, 184, 24, 16));
    EXPECT_EQ(FieldEffects[icon].y, -4);
}

TEST_F(PopupsTest, NumbersShowAndHopOnlyInFramesThatDrawThePanel) {
    StatusPanelShown = 1;
    Saved.partyCount = 1;
    CharacterRecord& member = Saved.party[0];
    member = CharacterRecord{};
    member.hp = 150000;  // more than its maximum, and more than five digits
    member.maxHp = 100;
    member.mp = 5;
    member.maxMp = 10;
    PlaceObject(0, 64, 400, 0, 2, 3);
    AddPopup(7, 200, 300, 0);
    Map().DrawFieldFrame();
    std::vector<uint8_t> page = Page();
    EXPECT_TRUE(ShowsPiece(page, 192 + 6 * 7, 472, 200 + 24, 300));
    EXPECT_EQ(Popups[0].y, 296);
    // The panel's HP shows as 99999 in digit set 3 and its bar is full, not past its frame.
    for (int place = 0; place < 5; ++place) EXPECT_TRUE(ShowsPiece(page, 192 + 6 * 9, 464, 48 + 6 * place, 22));
    EXPECT_EQ(page[30 * 640 + 49 + 45], 245);
    EXPECT_EQ(page[30 * 640 + 49 + 46], 251);

    // A field screen hides the panel: the number is neither drawn nor moved on.
    MenuItem item{};
    SetEndItem(item);
    MessageWindow.items = &item;
    MessageWindow.type = 1;
    FillSurface(DisplaySurfaces.BackSurface, 0);
    Map().DrawFieldFrame();
    EXPECT_FALSE(ShowsPiece(Page(), 192 + 6 * 7, 472, 200 + 24, 296));
    EXPECT_EQ(Popups[0].y, 296);
}

TEST_F(PopupsTest, SparksSpinEveryFrameButFlyOnlyWhenDrawn) {
    PlaceObject(2, 0, 0, 0, 2, 3);
    const int spark = AllocFieldEffect(kEffectDodgeSpark, 2, 32);
    FieldEffect& e = FieldEffects[spark];
    e.a = 256;
    e.b = -512;
    e.scale = 1.0f;
    UpdateFieldEffects();
    UpdateFieldEffects();
    EXPECT_EQ(e.angleX, 16);
    EXPECT_EQ(e.angleY, 8);
    EXPECT_EQ(e.angleZ, 4);
    EXPECT_EQ(e.x, 0) << "it stands still while not drawn";
    EXPECT_EQ(e.life, 30);
    DrawFieldEffects();
    EXPECT_EQ(e.x, 256);
    EXPECT_EQ(e.y, -512);
    EXPECT_EQ(e.a, 240) << "a sixteenth of its speed is lost";
    EXPECT_EQ(e.b, -480);
    // The critical flash turns and grows as it ages.
    const int flash = AllocFieldEffect(kEffectCriticalFlash, kNoEffectTarget, 8);
    FieldEffects[flash].scale = 1.0f;
    UpdateFieldEffects();
    EXPECT_EQ(FieldEffects[flash].angleZ, 3);
    EXPECT_FLOAT_EQ(FieldEffects[flash].scale, 1.04f);
}

}  // namespace
}  // namespace fieldtest
