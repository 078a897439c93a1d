/*
 * Checks what the town screen puts into its pixel blocks, surfaces and palettes: backgrounds,
 * keeper pictures and their zoom, the help line, the scenario picture and the party portraits.
 * Test archives are filled with patterned pixels and tagged palettes, so a wrong source, offset or
 * colour set shows up as a wrong number. Data goes from the archive into a block, from there into
 * the work buffer or a layer, and finally to the back surface; the tests look at the stage they
 * are about. Mode variables such as PictureZoom and ScenarioPictureState decide whether a step
 * draws, and some steps change them.
 */
#include <memory>

#include "TownFixture.h"
#include "engine/ModelRenderer.h"
#include "engine/BlockLock.h"

namespace {

using namespace towntest;
using datakit::ArchiveMember;

class TownScreenTest : public TownTest {
protected:
    // A picture in the picture block whose pixels tell their place (never 0).
    void FillPicture() {
        uint8_t* picture = Block(screen.Picture());
        // Values run from 1 to 200, so a 0 in a cleared work buffer means that nothing was drawn
        // there. For x 10 and y 5 the value is 1 + 25 = 26. All 512 rows are filled, twice the
        // height of the visible picture.
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 256; ++x) picture[y * 256 + x] = static_cast<uint8_t>(1 + (x + 3 * y) % 200);
        screen.Picture()->Unlock();
    }
    // The block is 256 bytes wide, so a row further down is 256 bytes later.
    static uint8_t PictureAt(GlobalBlock* block, int x, int y) { return Block(block)[y * 256 + x]; }
};

TEST_F(TownScreenTest, TheBackgroundOfEachKindIsReadOnceAndItsColoursFollow) {
    // The four palettes have different tags: 1 and 3 belong to the pictures themselves, 2 and 4 to
    // the separate colour members. The tag found later tells which source was used.
    WriteTownArchive({{"B_MENU.DAT", BackgroundMember(0, 1), true}, {"S_MENU.RGB", PaletteBytes(datakit::TaggedPalette(96, 2))},
                      {"B_TOWN.DAT", BackgroundMember(40, 3), true}, {"S_TOWN.RGB", PaletteBytes(datakit::TaggedPalette(96, 4))}});
    BackgroundKind = kBackgroundMenu;
    ASSERT_EQ(screen.LoadBackground(), 1);
    EXPECT_EQ(std::memcmp(Block(BackgroundBlock), BackgroundMember(0, 1).data(), kScreenBytes), 0);
    // The colour member goes into the master palette, the picture's own colours are kept.
    EXPECT_TRUE(SameColours(MasterPalette + 16, datakit::TaggedPalette(96, 2)));
    EXPECT_TRUE(SameColours(BackgroundPalette, datakit::TaggedPalette(96, 1)));
    EXPECT_NE(screen.BackgroundPalette(), nullptr);

    // Loaded already: no read, and the picture's own colours go into the master palette.
    const int opens = platform::headless::OpenCount("TOWNDAT");
    ASSERT_EQ(screen.LoadBackground(), 1);
    EXPECT_EQ(platform::headless::OpenCount("TOWNDAT"), opens);
    EXPECT_TRUE(SameColours(MasterPalette + 16, datakit::TaggedPalette(96, 1)));

    BackgroundKind = kBackgroundTown;
    ASSERT_EQ(screen.LoadBackground(), 1);
    EXPECT_EQ(std::memcmp(Block(BackgroundBlock), BackgroundMember(40, 3).data(), kScreenBytes), 0);
    // Changing the kind makes the loaded picture stale, so both the picture and its colour member
    // are read again.
    EXPECT_TRUE(SameColours(MasterPalette + 16, datakit::TaggedPalette(96, 4)));
}

TEST_F(TownScreenTest, AMissingBackgroundLeavesPictureAndColoursAsTheyWere) {
    WriteTownArchive({{"B_MENU.DAT", BackgroundMember(0, 1), true}, {"S_MENU.RGB", PaletteBytes(datakit::TaggedPalette(96, 2))}});
    BackgroundKind = kBackgroundMenu;
    ASSERT_EQ(screen.LoadBackground(), 1);
    BackgroundKind = kBackgroundTown;
    // The archive has no town members, so the load reports 0. The old picture must survive,
    // because it is still the one on screen.
    EXPECT_EQ(screen.LoadBackground(), 0);
    EXPECT_EQ(std::memcmp(Block(BackgroundBlock), BackgroundMember(0, 1).data(), kScreenBytes), 0);
    EXPECT_TRUE(SameColours(MasterPalette + 16, datakit::TaggedPalette(96, 2)));
}

// A redraw region redraws exactly the part of the keeper picture it meets (widened by one cell
// to the right and below), and nothing beside it.
TEST_F(TownScreenTest, TheKeeperPictureIsRedrawnWhereARegionMeetsIt) {
    struct Case {
        RedrawRegion region;
        bool drawn;
        int x0, y0, x1, y1;  // picture coordinates
    };
    // The picture covers 192 to 447 across and 64 to 319 down. Region 200, 100, 260, 150 starts at
    // 8, 36 and ends at 260 - 192 + 16 = 84 and 150 - 64 + 16 = 102. Edges are clamped to 0 and
    // 256. In the last row 176 + 16 = 192 only touches the left edge, which is not included, so
    // nothing is drawn.
    const Case cases[] = {
        {{200, 100, 260, 150}, true, 8, 36, 84, 102},
        {{100, 40, 200, 80}, true, 0, 0, 24, 32},
        {{400, 300, 500, 400}, true, 208, 236, 256, 256},
        {{0, 0, 640, 480}, true, 0, 0, 256, 256},
        {{500, 100, 600, 200}, false, 0, 0, 0, 0},
        {{100, 100, 176, 140}, false, 0, 0, 0, 0},
    };
    FillPicture();
    KeeperPictureShown = 1;
    CurrentFacility = kFacilityMedicineShop;
    for (const Case& c : cases) {
        std::memset(Block(WorkBuffer), 0, kScreenBytes);
        ResetRedrawRegions();
        // The only region sits in the fourth place, so the refresh must look past empty entries.
        RedrawRegions[3] = c.region;
        screen.RefreshPicture();
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const bool inside = c.drawn && x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                const uint8_t expected = inside ? PictureAt(screen.Picture(), x, y) : 0;
                ASSERT_EQ(WorkAt(192 + x, 64 + y), expected) << c.region.left << "," << c.region.top << " at " << x << "," << y;
            }
        }
    }
    // While the picture zooms nothing is redrawn.
    std::memset(Block(WorkBuffer), 0, kScreenBytes);
    // This region redrew the whole picture above, so the 0 found below can only be due to the
    // running zoom.
    RedrawRegions[3] = {0, 0, 640, 480};
    PictureZoom = kZoomOutRunning;
    screen.RefreshPicture();
    EXPECT_EQ(WorkAt(300, 150), 0);
}

TEST_F(TownScreenTest, KeeperFramesAreCutFromBelowThePictureIntoTheirPlace) {
    struct Layout {
        int w, h, x, y;
    };
    // One entry per facility: the size of the frame and the place in the picture where it belongs.
    const Layout layouts[8] = {{80, 96, 144, 32}, {64, 80, 96, 48}, {64, 96, 112, 32}, {64, 80, 96, 48},
                               {96, 96, 80, 16},  {80, 96, 96, 32}, {80, 96, 112, 32}, {80, 80, 96, 32}};
    std::vector<ArchiveMember> members;
    for (int f = 0; f < 8; ++f) members.push_back({"B_SHOP" + std::to_string(f) + "0.DAT", KeeperMember(250, 10), true});
    WriteTownArchive(members);
    const Bytes member = KeeperMember(250, 10);
    for (int facility = 0; facility < 8; ++facility) {
        for (uint32_t frame : {1u, 2u}) {
            ASSERT_EQ(screen.ShowShopKeeper(facility, frame), 1);
            const Layout& l = layouts[facility];
            // Checks a border of one pixel around the frame too, so that a copy one row or column
            // too large is noticed.
            for (int y = -1; y <= l.h; ++y) {
                for (int x = -1; x <= l.w; ++x) {
                    const bool inside = x >= 0 && y >= 0 && x < l.w && y < l.h;
                    // Frames lie side by side from row 256 on. For facility 0, frame 2 starts at
                    // column 80, and its first pixel lands at 144, 32. Outside the frame the plain
                    // picture value 250 must remain.
                    const uint8_t expected =
                        inside ? member[static_cast<size_t>(256 + y) * 256 + (frame - 1) * l.w + x] : 250;
                    ASSERT_EQ(PictureAt(screen.Picture(), l.x + x, l.y + y), expected) << facility << " frame " << frame;
                }
            }
        }
    }
    // The keeper's 48 colours begin at entry 112, directly after the background's 96, which begin
    // at 16, so neither overwrites the other.
    EXPECT_TRUE(SameColours(MasterPalette + 112, datakit::TaggedPalette(48, 10)));
    // Frame 0 is the plain picture; there is no ninth facility.
    ASSERT_EQ(screen.ShowShopKeeper(0, 0), 1);
    // This point lies inside the frame area of facility 0 and of facility 7, which was shown last,
    // so 250 proves that no frame is left over.
    EXPECT_EQ(PictureAt(screen.Picture(), 150, 40), 250);
    const int opens = platform::headless::OpenCount("TOWNDAT");
    EXPECT_EQ(screen.ShowShopKeeper(8, 1), 0);
    // An unknown facility is turned down before the archive is opened.
    EXPECT_EQ(platform::headless::OpenCount("TOWNDAT"), opens);
}

TEST_F(TownScreenTest, TheZoomTakesTwentySevenFramesEachWayAndGivesTheScreenBack) {
    auto renderer = std::make_unique<ModelRenderer>();
    // The global only borrows the renderer, which the unique_ptr owns; it is cleared at the end so
    // that it does not outlive the object.
    GameModelRenderer = renderer.get();
    FillPicture();
    uint8_t* work = Block(WorkBuffer);
    std::memset(work, 7, kScreenBytes);
    PictureZoom = kZoomInRunning;
    int frames = 0;
    // The zoom ends itself by setting PictureZoom to 0; the limit of 100 keeps the test from
    // hanging if it does not.
    while (PictureZoom != 0 && frames < 100) {
        screen.ZoomInPicture();
        ++frames;
    }
    EXPECT_EQ(frames, 27);
    // The two opposite corners, 192, 64 and 447, 319, show that the picture has reached its full
    // 256 by 256 pixels.
    EXPECT_EQ(WorkAt(192, 64), PictureAt(screen.Picture(), 0, 0));
    EXPECT_EQ(WorkAt(447, 319), PictureAt(screen.Picture(), 255, 255));
    // The zoom-out puts back what the zoom-in found there.
    PictureZoom = kZoomOutRunning;
    frames = 0;
    while (PictureZoom != 0 && frames < 100) {
        screen.ZoomOutPicture();
        ++frames;
    }
    EXPECT_EQ(frames, 27);
    // The zoom-out depends on the zoom-in before it, which kept the screen contents. Each pixel
    // under the picture must have its 7 back.
    for (int y = 64; y < 320; ++y)
        for (int x = 192; x < 448; ++x) ASSERT_EQ(WorkAt(x, y), 7) << x << "," << y;
    GameModelRenderer = nullptr;
}

TEST_F(TownScreenTest, TheHelpLineFollowsTheTopWindow) {
    struct Case {
        WindowId top;
        uint32_t command;
        int32_t facility;
        uint32_t action, roster, expected;
    };
    // No row expects 33 as a real result, so finding it again means that the selection left the
    // index alone.
    constexpr uint32_t kept = 33;  // the index before each case
    // The main menu tells an empty roster from a filled one, the character list and the talk
    // window go by the pending command, and the dead and item lists go by the facility. At the
    // elder the action also counts: 0 gives 28 and 1 gives 29.
    const Case cases[] = {
        {kWindowMainMenu, kCommandDepart, kNoFacility, 0, 0, 0},
        {kWindowMainMenu, kCommandDepart, kNoFacility, 0, 1, 21},
        {kWindowCharacters, kCommandTown, kNoFacility, 0, 1, 2},
        {kWindowCharacters, kCommandDelete, kNoFacility, 0, 1, 14},
        {kWindowCharacters, kCommandSave, kNoFacility, 0, 1, kept},
        {kWindowDeadList, kCommandDepart, kFacilityTemple, 0, 1, 30},
        {kWindowDeadList, kCommandDepart, kFacilityWizard, 0, 1, 30},
        {kWindowDeadList, kCommandDepart, kFacilityWeaponShop, 0, 1, kept},
        {kWindowWeaponShop, kCommandDepart, kFacilityWeaponShop, 0, 1, 25},
        {kWindowAcademy, kCommandDepart, kFacilityAcademy, 0, 1, 25},
        {kWindowTalk, kCommandDissolveParty, kNoFacility, 0, 1, 6},
        {kWindowTalk, kCommandQuit, kNoFacility, 0, 1, 16},
        {kWindowTalk, kCommandLoad, kNoFacility, 0, 1, kept},
        {kWindowItemList, kCommandDepart, kFacilityWeaponShop, 0, 1, 26},
        {kWindowItemList, kCommandDepart, kFacilityAcademy, 0, 1, 27},
        {kWindowItemList, kCommandDepart, kFacilityElder, 0, 1, 28},
        {kWindowItemList, kCommandDepart, kFacilityElder, 1, 1, 29},
        {kWindowHerbMix, kCommandDepart, kFacilityMedicineShop, 1, 1, 32},
        {kWindowHerbMix, kCommandDepart, kFacilityMedicineShop, 2, 1, kept},
        {kWindowScenarios, kCommandDepart, kNoFacility, 0, 1, 1},
        {kWindowQuit, kCommandQuit, kNoFacility, 0, 1, 16},
        {kWindowCharacterInfo, kCommandDepart, kNoFacility, 0, 1, kept},
        {kWindowLuxuryGoods, kCommandDepart, kFacilityWeaponShop, 0, 1, 36},
    };
    for (const Case& c : cases) {
        HelpIndex = kept;
        TownWindowId = c.top;
        PendingCommand = c.command;
        CurrentFacility = c.facility;
        FacilityAction = c.action;
        Saved.rosterCount = c.roster;
        SelectHelpLine();
        EXPECT_EQ(HelpIndex, c.expected) << "window " << c.top;
        // The drawn index follows in the rows that keep the old line as well.
        EXPECT_EQ(HelpIndexDrawn, static_cast<int32_t>(c.expected));
    }
}

TEST_F(TownScreenTest, TheHelpBandShowsTheTextOverTheHalfBrightPictureWhenHelpIsOn) {
    WriteTownArchive({{"B_MENU.DAT", BackgroundMember(0, 1), true}, {"S_MENU.RGB", PaletteBytes(datakit::TaggedPalette(96, 2))}});
    BackgroundKind = kBackgroundMenu;
    ASSERT_EQ(screen.LoadBackground(), 1);
    DrawHelpLine(0, kAttrNormal);
    const Bytes layer = Pixels(DisplaySurfaces.FrontLayerSurface);
    const Bytes background(Block(BackgroundBlock), Block(BackgroundBlock) + kScreenBytes);
    EXPECT_EQ(GlyphIn(layer, 16, 448, kAttrNormal), FirstGlyph("は"));
    // Column 636 lies far to the right of the sampled glyph, so only the darkened background is
    // expected there.
    EXPECT_EQ(layer[static_cast<size_t>(455) * kW + 636], HalfTable[background[static_cast<size_t>(455) * kW + 636]]);

    // The value 3 stands for the plain picture, so the band's source can be told from the back
    // surface.
    std::memset(Block(WorkBuffer), 3, kScreenBytes);
    HelpFlag = 1;
    BlitHelpLine();
    Bytes back = Pixels(DisplaySurfaces.BackSurface);
    // The band is 16 rows high, from 448 to 463, and is copied unchanged from the layer.
    EXPECT_TRUE(std::equal(layer.begin() + 448 * kW, layer.begin() + 464 * kW, back.begin() + 448 * kW));
    // Without help the band shows the plain picture of the work buffer.
    HelpFlag = 0;
    BlitHelpLine();
    back = Pixels(DisplaySurfaces.BackSurface);
    EXPECT_EQ(back[static_cast<size_t>(450) * kW + 20], 3);
    EXPECT_EQ(back[static_cast<size_t>(463) * kW + 639], 3);
}

TEST_F(TownScreenTest, TheScenarioPictureStaysUntilItIsTakenAwayOnce) {
    platform::LockedSurface layer;
    ASSERT_TRUE(platform::LockSurface(DisplaySurfaces.FrontLayerSurface, layer));
    // The rows are filled one at a time, because a surface's pitch can be larger than the width of
    // the picture.
    for (int y = 0; y < 256; ++y) std::memset(layer.pixels + y * layer.pitch, 9, 256);
    platform::UnlockSurface(DisplaySurfaces.FrontLayerSurface);
    std::memset(Block(WorkBuffer), 5, kScreenBytes);
    ScenarioPictureState = kScenarioPictureShown;
    BlitTownPicture();
    // The picture's corners on the back surface: 48 + 255 = 303 and 96 + 255 = 351.
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 48, 96), 9);
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 303, 351), 9);
    EXPECT_EQ(ScenarioPictureState, kScenarioPictureShown);
    ScenarioPictureState = kScenarioPictureLeaving;
    BlitTownPicture();
    // A single blit in the leaving state puts the work buffer's 5 back and then ends the state, so
    // the restoring is done only once.
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 48, 96), 5);
    EXPECT_EQ(ScenarioPictureState, kScenarioPictureNone);
}

// A portrait sheet: cell k's pixels are 16 + (k + x) mod 16, with a transparent corner.
Bytes PortraitSheet(uint8_t tag) {
    // Two rows of six cells, 32 by 48 pixels each, take up 192 of the 256 columns; the rest stays
    // transparent at 248.
    Bytes sheet(256 * 96, 248);
    for (int k = 0; k < 12; ++k) {
        const int left = 32 * (k % 6), top = 48 * (k / 6);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 32; ++x)
                sheet[static_cast<size_t>(top + y) * 256 + left + x] = (x < 4 && y < 4) ? 248 : static_cast<uint8_t>(16 + (k + x) % 16);
    }
    // Twelve cells with 16 colours each make 192 entries, which follow directly after the pixels.
    const Bytes colours = PaletteBytes(datakit::TaggedPalette(192, tag));
    sheet.insert(sheet.end(), colours.begin(), colours.end());
    return sheet;
}

TEST_F(TownScreenTest, PortraitSetsLandInTheirRowsAndAPartySlotShowsItsCellInItsColours) {
    std::vector<ArchiveMember> members;
    for (int n = 0; n < 4; ++n) {
        // The tags tell the sets and their colours apart: 20 to 23 are the colours inside the
        // sheets, 30 to 33 the alternative ones.
        members.push_back({"C_STATP" + std::to_string(n) + ".DAT", PortraitSheet(static_cast<uint8_t>(20 + n)), true});
        members.push_back({"C_STAP" + std::to_string(n) + "_.RGB", PaletteBytes(datakit::TaggedPalette(192, static_cast<uint8_t>(30 + n)))});
    }
    WriteTownArchive(members);
    ASSERT_TRUE(LoadStatusPictures());
    // The block is 640 pixels wide, and set 1 begins at row 48. Column 10 of cell 13 was 16 + 11 =
    // 27 in the sheet and is 11 here. The same column of the set's seventh cell gives (6 + 10) %
    // 16 = 0.
    const uint8_t* picture = Block(fonts.portraits);
    // Cell 13 is set 1's second cell: row 48, column 32; its pixels keep their low four bits.
    EXPECT_EQ(picture[48 * 640 + 32 + 10], (13 % 12 + 10) % 16);
    // A transparent pixel keeps its full value of 248; cut to four bits it would become 8 and look
    // like a colour.
    EXPECT_EQ(picture[48 * 640 + 32], 248);
    // Set 1's lower strip lies right of its upper strip.
    EXPECT_EQ(picture[48 * 640 + 192 + 10], (6 + 10) % 16);
    const std::vector<PaletteEntry> normal = datakit::TaggedPalette(192, 21), alternative = datakit::TaggedPalette(192, 31);
    // Cell 13 is the second cell of its set, so its colours are entries 16 to 31 of that set's
    // palette.
    EXPECT_TRUE(SameColours(PortraitPalettes[0][13], {normal.begin() + 16, normal.begin() + 32}));
    EXPECT_TRUE(SameColours(PortraitPalettes[1][13], {alternative.begin() + 16, alternative.begin() + 32}));

    fonts.portraits->Unlock();
    std::memset(Block(fonts.portraits) + 80 * 640, 77, 160 * 640);  // slots 2 and 3 only
    fonts.portraits->Unlock();
    DrawSpriteCell(13, 384, 80, 2);
    picture = Block(fonts.portraits);
    // The figure starts 16 pixels right of and below the given 384, 80. Slot 2 adds (2 + 10) * 16
    // = 192 to the pixel's 11, giving 203, so each slot draws from its own 16 colours.
    EXPECT_EQ(picture[(96 + 10) * 640 + 400 + 10], (2 + 10) * 16 + (1 + 10) % 16);
    EXPECT_EQ(picture[96 * 640 + 400], 77) << "transparent pixels are skipped";
    fonts.portraits->Unlock();

    PalettePending = 0;
    DrawMemberPortrait(13, 2, true);
    // Slot 2 owns the master entries from 192 on, the same base its pixels were drawn with; the
    // last argument selects the alternative colours.
    EXPECT_TRUE(SameColours(MasterPalette + 192, {alternative.begin() + 16, alternative.begin() + 32}));
    EXPECT_EQ(PalettePending, 1u);
    // The guest's cell lies outside the four sets: its colours and figure are not touched.
    PalettePending = 0;
    // Four sets of twelve cells cover 0 to 47, so 128 has no portrait colours to copy and the
    // palette is not marked as changed.
    DrawMemberPortrait(128, 3, false);
    EXPECT_EQ(PalettePending, 0u);
}

}  // namespace
