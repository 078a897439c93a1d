// The party under the player's keys on hand-made maps: steps and their pixels, walls, jumps,
// falls, platforms, turning, the followers' trail, swords, the party's order and the view.
#include "WalkFixture.h"

#include "engine/FieldLink.h"
#include "field/FieldPending.h"
#include "field/FieldPlay.h"

namespace fieldtest {
namespace {

TEST_F(WalkTest, AStepMovesOneCellWithThePixelsOfItsSpeedRow) {
    struct Case {
        uint8_t runType;
        uint32_t dash;
        std::vector<int> moves;
    };
    const Case cases[] = {
        {0, 0, {4, 4, 4, 4}}, {0, 1, {5, 6, 5}}, {1, 1, {8, 8}}, {2, 0, {5, 6, 5}},
        {7, 1, {8, 8}},  // a run type past the table dashes as the fastest pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.runType) * 10 + static_cast<int>(c.dash));
        ResetFieldState();
        Release();
        Floor(0, kMapColumns - 1, kGroundRow);
        FormParty(1);
        RunType = c.runType;
        DashFlag = c.dash ^ 1;
        DashToggleRequest = 1;
        Frame();  // the toggle waits for no step and flips the dash flag
        ASSERT_EQ(DashFlag, c.dash);
        Hold({Key::Right});
        std::vector<int> moves;
        int x = Leader().x;
        do {
            Frame();
            moves.push_back(Leader().x - x);
            x = Leader().x;
        } while (MoveStep.framesLeft != 0);
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(Leader().col, kStartColumn + 1);
        EXPECT_EQ(Leader().x, (kStartColumn + 1) * 16);
    }
}

TEST_F(WalkTest, WallsStopTheLeaderOrTurnAStepIntoAClimb) {
    // A one-cell rise is climbed diagonally.
    Wall(kStartColumn + 2, kStandRow, kStandRow);
    Hold({Key::Right});
    EXPECT_EQ(Steps(1), (Cells{{kStartColumn + 1, kStandRow - 1}}));

    // A tall wall: the leader never gets past it, whatever the keys.
    ResetFieldState();
    Floor(0, kMapColumns - 1, kGroundRow);
    Wall(kStartColumn + 2, 0, kStandRow);
    FormParty(1);
    Hold({Key::Right});
    for (const auto& cell : Steps(12)) EXPECT_LE(cell.first, kStartColumn);
    Release();
    Steps(6);
    EXPECT_EQ(Leader().row, kStandRow);

    // The map's edges: a straight step keeps a cell to the edge; the way around an obstacle
    // may reach the edge column, never beyond it.
    ResetFieldState();
    Floor(0, kMapColumns - 1, kGroundRow);
    FormParty(1, 2);
    Hold({Key::Left});
    for (const auto& cell : Steps(12)) EXPECT_GE(cell.first, 0);
    FormParty(1, 124);
    Hold({Key::Right});
    for (const auto& cell : Steps(12)) EXPECT_LE(cell.first + 2, 128);
}

TEST_F(WalkTest, AtTheMapsSideEdgesTheLeaderStandsOneCellInWithoutBouncing) {
    struct Case {
        int start;
        Key key;
        int edge;  // columns 1 .. 128 - 3
    };
    for (const Case& c : {Case{3, Key::Left, 1}, Case{122, Key::Right, 125}}) {
        SCOPED_TRACE(c.edge);
        ResetFieldState();
        Release();
        Floor(0, kMapColumns - 1, kGroundRow);
        FormParty(1, c.start);
        Saved.leader.facing = c.key == Key::Left ? 0 : 4;  // facing the edge: no turning step
        Hold({c.key});
        Frames(4 * std::abs(c.edge - c.start));
        ASSERT_EQ(MoveStep.framesLeft, 0);
        // Held on: every frame finds the leader on the same cell and pixels, nothing starts.
        for (int f = 0; f < 40; ++f) {
            Frame();
            ASSERT_EQ(std::make_pair(Leader().col, Leader().row), std::make_pair(c.edge, kStandRow)) << "frame " << f;
            ASSERT_EQ(std::make_pair(Leader().x, Leader().y), std::make_pair(c.edge * 16, (kStandRow - 2) * 16));
            ASSERT_EQ(MoveStep.framesLeft, 0);
        }
        // A jump toward the edge rises straight up and comes down where it left.
        Hold({c.key, Key::Up});
        const Cells jump = Steps(8);
        for (const auto& cell : jump) EXPECT_EQ(cell.first, c.edge);
        EXPECT_EQ(jump.front().second, kStandRow - 1);
        Release();
        Steps(6);
        EXPECT_EQ(std::make_pair(Leader().col, Leader().row), std::make_pair(c.edge, kStandRow));
    }
    // A leader put on the edge column itself by a door or a start does not climb out of the map.
    ResetFieldState();
    Release();
    Floor(0, kMapColumns - 1, kGroundRow);
    FormParty(1, 0);
    Saved.leader.facing = 0;
    Hold({Key::Left});
    for (int f = 0; f < 20; ++f) {
        Frame();
        ASSERT_EQ(std::make_pair(Leader().col, Leader().row), std::make_pair(0, kStandRow)) << "frame " << f;
    }
}

TEST_F(WalkTest, HoldingUpJumpsThreeCellsLevelsAndFallsAndHoldingAtTheTopJumpsThreeMore) {
    Hold({Key::Up});
    const Cells held = Steps(12);
    const int c = kStartColumn;
    const int r = kStandRow;
    EXPECT_EQ(held, (Cells{{c, r - 1}, {c, r - 2}, {c, r - 3}, {c, r - 4}, {c, r - 5}, {c, r - 6},
                           {c, r - 6}, {c, r - 5}, {c, r - 4}, {c, r - 3}, {c, r - 2}, {c, r - 1}}));
    Steps(1);
    EXPECT_EQ(Leader().row, r);
    EXPECT_EQ(Saved.leader.falling, 0);

    // Let go after the take-off: three cells, a level step, and down again.
    FormParty(1);
    Saved.leader = LeaderState{};
    Saved.leader.facing = 4;
    Hold({Key::Up});
    Steps(1);
    Release();
    EXPECT_EQ(Steps(6), (Cells{{c, r - 2}, {c, r - 3}, {c, r - 3}, {c, r - 2}, {c, r - 1}, {c, r}}));
}

// In mouse mode the pointer steers while the left button is held; at the top of a jump the
// pointer above the leader lengthens it without the button.
TEST_F(WalkTest, InMouseModeThePointerAboveTheLeaderLengthensAJumpWithoutTheButton) {
    InstallFieldLink();
    GameMode = kModeScenario;
    MouseMode = 1;
    auto frame = [&] {
        Frame();
        GameInput->PollMouse();  // where the scenario frame reads the pointer
    };
    auto step = [&] {
        frame();
        while (MoveStep.framesLeft != 0) frame();
        return std::make_pair(Leader().col, Leader().row);
    };
    const int c = kStartColumn;
    const int r = kStandRow;
    hl::SetPointer(c * 16 + 16, 8);  // straight above the leader
    MouseButtons = kMouseLeft;       // pressed: the pointer steers the leader up
    GameInput->PollMouse();
    Cells cells{step()};
    MouseButtons = 0;  // let go after the take-off, the pointer still above
    for (int i = 0; i < 11; ++i) cells.push_back(step());
    EXPECT_EQ(cells, (Cells{{c, r - 1}, {c, r - 2}, {c, r - 3}, {c, r - 4}, {c, r - 5}, {c, r - 6},
                            {c, r - 6}, {c, r - 5}, {c, r - 4}, {c, r - 3}, {c, r - 2}, {c, r - 1}}));
    // Below the leader, the pointer lets the jump end at its three cells.
    Steps(2);
    ASSERT_EQ(Leader().row, r);
    Saved.leader = LeaderState{};
    Saved.leader.facing = 4;
    MouseButtons = kMouseLeft;
    GameInput->PollMouse();
    step();
    MouseButtons = 0;
    hl::SetPointer(c * 16 + 16, 470);
    cells.clear();
    for (int i = 0; i < 6; ++i) cells.push_back(step());
    EXPECT_EQ(cells, (Cells{{c, r - 2}, {c, r - 3}, {c, r - 3}, {c, r - 2}, {c, r - 1}, {c, r}}));
    GameFieldLink = FieldLink{};
}

TEST_F(WalkTest, AGapIsJumpedAndALedgeFallenFrom) {
    // A pit two cells wide down to the bottom of the map right of the leader.
    const int gap = kStartColumn + 3;
    Open(gap, gap + 1, kGroundRow, kMapRows - 1);
    Hold({Key::Up, Key::Right});
    Steps(8);
    Release();
    Steps(8);
    EXPECT_GT(Leader().col, gap + 1);
    EXPECT_EQ(Leader().row, kStandRow);

    // Walking into it, the leader falls to the bottom row, which stands on the map's floor.
    Saved.leader = LeaderState{};
    FormParty(1);
    Hold({Key::Right});
    Steps(3);
    Release();
    Steps(12);
    EXPECT_EQ(Leader().row, kMapRows - 1);
    EXPECT_EQ(Saved.leader.falling, 0);

    // A ledge: walking off it falls one cell a step, keeping the sideways move, to the ground.
    ResetFieldState();
    Floor(0, kStartColumn + 1, kGroundRow - 4);
    Floor(0, kMapColumns - 1, kGroundRow);
    FormParty(1, kStartColumn, kStandRow - 4);
    Hold({Key::Right});
    const Cells fall = Steps(6);
    EXPECT_EQ(fall.front(), std::make_pair(kStartColumn + 1, kStandRow - 4));
    EXPECT_EQ(fall[1], std::make_pair(kStartColumn + 2, kStandRow - 4));  // nothing underfoot
    EXPECT_EQ(fall[2], std::make_pair(kStartColumn + 3, kStandRow - 3));
    EXPECT_EQ(fall.back().second, kStandRow);
}

TEST_F(WalkTest, APlatformHoldsTheLeaderUntilDownIsHeld) {
    ResetFieldState();
    SetCells(0, kMapColumns - 1, kGroundRow - 5, kGroundRow - 5, kCellPlatform);
    Floor(0, kMapColumns - 1, kGroundRow);
    FormParty(1, kStartColumn, kStandRow - 5);
    Steps(3);
    EXPECT_EQ(Leader().row, kStandRow - 5);
    Hold({Key::Down});
    Steps(1);
    Release();
    Steps(8);
    EXPECT_EQ(Leader().row, kStandRow);
    // From below, the leader jumps up through the platform and lands on it.
    Hold({Key::Up});
    Steps(6);
    Release();
    Steps(8);
    EXPECT_EQ(Leader().row, kStandRow - 5);
}

TEST_F(WalkTest, TurningAroundTakesAStepButADiagonalMovesAtOnce) {
    Hold({Key::Left});
    Steps(1);
    EXPECT_EQ(Leader().col, kStartColumn);
    EXPECT_EQ(Saved.leader.facing, 0);
    EXPECT_NE(Leader().pose & kPoseFacingLeft, 0);
    Steps(1);
    EXPECT_EQ(Leader().col, kStartColumn - 1);

    // Down-left while facing right: no turning step (the diagonal into the floor slides along).
    FormParty(1);
    Hold({Key::Down, Key::Left});
    Steps(1);
    EXPECT_EQ(Leader().col, kStartColumn - 1);
    EXPECT_EQ(Saved.leader.facing, 0);

    // A locked facing: the leader walks left facing right.
    FormParty(1);
    FacingLock = 2;
    Hold({Key::Left});
    Steps(2);
    EXPECT_EQ(Leader().col, kStartColumn - 2);
    EXPECT_EQ(Saved.leader.facing, 4);
    EXPECT_EQ(Leader().pose & kPoseFacingLeft, 0);
}

TEST_F(WalkTest, FollowersWalkTheTrailThreeRecordsApartAndKeepTheirFacingAfterTheLeaderTurns) {
    FormParty(3);
    Hold({Key::Right});
    Steps(5);
    Hold({Key::Left});
    Steps(3);  // one turn, two steps
    Release();
    Frame();
    const int c = kStartColumn;
    EXPECT_EQ(Leader().col, c + 3);
    EXPECT_EQ(ActorTable[1].col, c + 4);
    EXPECT_EQ(ActorTable[2].col, c + 1);
    EXPECT_EQ(ActorTable[1].pose & kPoseFacingLeft, 0);  // it stood there facing right
    EXPECT_NE(Leader().pose & kPoseFacingLeft, 0);
    for (int k = 1; k < 3; ++k) {
        EXPECT_EQ(ActorTable[k].x, ActorTable[k].col * 16) << k;
        EXPECT_EQ(ActorTable[k].y, (ActorTable[k].row - 2) * 16) << k;
    }
}

TEST_F(WalkTest, AFrozenFollowerDropsToTheGroundAndStaysOffTheTrail) {
    FormParty(2);
    CurrentActor = &ActorTable[1];
    SetActorCell(kStartColumn, kStandRow - 3);
    Saved.party[1].status = kStatusFrozen;
    Hold({Key::Right});
    Steps(5);
    EXPECT_EQ(ActorTable[1].col, kStartColumn);
    EXPECT_EQ(ActorTable[1].row, kStandRow);
}

TEST_F(WalkTest, TheTrailHangingInTheAirKeepsShiftingWhileTheLeaderStands) {
    FormParty(2);
    Hold({Key::Up});
    Steps(1);
    Release();
    Steps(8);  // the leader is down again
    ASSERT_EQ(Leader().row, kStandRow);
    Frames(30);
    EXPECT_EQ(ActorTable[1].row, kStandRow);
    for (const FollowPoint& point : Saved.followTrail) EXPECT_EQ(point.row, kStandRow);
}

TEST_F(WalkTest, TheSwordSwingsForFiveFramesBesideEachAbleMemberUnlessAWallIsThere) {
    FormParty(3);
    Saved.party[1].stats[kStatStr] = 0;
    Hold({Key::Space});
    std::vector<bool> out;
    for (int f = 0; f < 7; ++f) {
        Frame();
        out.push_back((ActorTable[4].flags & kActorFree) == 0);
    }
    EXPECT_EQ(out, (std::vector<bool>{true, true, true, true, true, false, true}));
    EXPECT_EQ(ActorTable[4].flags, kActorSword);
    EXPECT_EQ(ActorTable[4].col, Leader().col + 2);
    EXPECT_EQ(ActorTable[4].row, Leader().row - 1);
    EXPECT_EQ(ActorTable[4].x, Leader().x + 32);
    EXPECT_NE(Leader().pose & kPoseSwordOut, 0);
    EXPECT_EQ(ActorTable[5].flags, kActorFree);  // no strength
    EXPECT_EQ(ActorTable[6].flags, kActorSword);

    // A wall where the sword would be: it stays in.
    Release();
    Frames(8);
    Wall(kStartColumn + 2, kStandRow - 1, kStandRow - 1);
    Hold({Key::Space});
    Frame();
    EXPECT_EQ(ActorTable[4].flags, kActorFree);
    EXPECT_EQ(Leader().pose & kPoseSwordOut, 0);

    // With two frames skipped in three, a swing lasts one frame.
    Open(kStartColumn + 2, kStartColumn + 2, kStandRow - 1, kStandRow - 1);
    FrameSkip = 2;
    Release();
    Frames(8);
    Hold({Key::Space});
    Frame();
    EXPECT_EQ(ActorTable[4].flags, kActorSword);
    Frame();
    EXPECT_EQ(ActorTable[4].flags, kActorFree);
}

TEST_F(WalkTest, RotatingTheOrderKeepsThePlacesAndWaitsTenFrames) {
    FormParty(1);
    EXPECT_EQ(Party().RotateParty(), 0);
    FormParty(4);
    for (int i = 0; i < 4; ++i) {
        CurrentActor = &ActorTable[i];
        SetActorCell(kStartColumn - 2 * i, kStandRow);
        Saved.party[i].rosterIndex = static_cast<uint32_t>(i);
    }
    Saved.party[2].status = kStatusFrozen;
    EXPECT_EQ(Party().RotateParty(), 1);
    EXPECT_EQ(Saved.party[0].rosterIndex, 1u);
    EXPECT_EQ(Saved.party[1].rosterIndex, 0u);  // stops before the frozen member
    EXPECT_EQ(Saved.party[2].rosterIndex, 2u);
    EXPECT_EQ(ActorTable[0].col, kStartColumn);
    EXPECT_EQ(ActorTable[1].col, kStartColumn - 2);
    EXPECT_EQ(ActorTable[0].priority, 9);
    EXPECT_EQ(ActorTable[1].priority, 7);
    EXPECT_EQ(Party().RotateParty(), 0);
    for (int f = 0; f < 10; ++f) FieldRotationCooldownStep();
    EXPECT_EQ(Party().RotateParty(), 1);
}

TEST_F(WalkTest, TheViewScrollsWithTheLeaderNearItsEdgeOnTheStepsLastFrame) {
    FormParty(1, 23);
    Hold({Key::Right});
    Frame();  // 24 - 0 > 23: this step scrolls
    EXPECT_EQ(MoveStep.viewScrolls, 1u);
    Frames(2);
    EXPECT_EQ(ScrollColumn, 0);
    Frame();
    EXPECT_EQ(ScrollColumn, 1);
    EXPECT_EQ(ScrollPos, 16);

    // With the view held, the leader stays inside the visible columns.
    ResetFieldState();
    Floor(0, kMapColumns - 1, kGroundRow);
    FormParty(1, 36);
    ViewFollowsLeader = 0;
    Hold({Key::Right});
    Steps(6);
    EXPECT_EQ(Leader().col, 38);
    EXPECT_EQ(ScrollColumn, 0);
}

TEST_F(WalkTest, ACameraTargetScrollsTheViewWhileThePartyStandsAndDropsTheInputOnArrival) {
    CameraTarget = 48;
    Hold({Key::Right});
    Frames(3 * 4 + 1);
    EXPECT_EQ(ScrollPos, 48);
    EXPECT_EQ(CameraTarget, kNoCameraTarget);
    EXPECT_EQ(InputButtons, 0);
    EXPECT_EQ(Leader().col, kStartColumn);
    EXPECT_EQ(Leader().x, kStartColumn * 16);
}

TEST_F(WalkTest, ACameraTargetPastTheLastScrollColumnStopsThereAndGivesThePartyBack) {
    LastScrollColumn = 3;
    CameraTarget = 200 * 16;  // as a script asks for column 200 of a map that ends sooner
    Hold({Key::Right});
    std::vector<int> scrolls;
    for (int f = 0; f < 3 * 4 + 1; ++f) {
        Frame();
        scrolls.push_back(ScrollColumn);
    }
    EXPECT_EQ(scrolls, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3}));
    EXPECT_EQ(CameraTarget, kNoCameraTarget);
    EXPECT_EQ(MoveStep.cameraFlag, 0u);
    EXPECT_EQ(Leader().col, kStartColumn);
    // The keys steer the leader again.
    EXPECT_EQ(Steps(2), (Cells{{kStartColumn + 1, kStandRow}, {kStartColumn + 2, kStandRow}}));
    EXPECT_EQ(ScrollColumn, 3);
}

TEST_F(WalkTest, TheBossGaugeSlidesInFillsToItsTargetAndSlidesOut) {
    struct Case {
        int32_t target;
        int32_t filled;
    };
    for (const Case& c : {Case{0, 250}, Case{120, 120}, Case{7, 7}}) {
        SCOPED_TRACE(c.target);
        BossGauge = BossGaugeState{kGaugeSlidingIn, 640, 0, c.target};
        int frames = 0;
        while (BossGauge.state == kGaugeSlidingIn && frames < 1000) {
            FieldBossGaugeStep();
            ++frames;
        }
        EXPECT_EQ(BossGauge.panelX, 288);
        EXPECT_EQ(BossGauge.value, c.filled);
        EXPECT_EQ(BossGauge.state, kGaugeShown);
    }
    BossGauge.state = kGaugeSlidingOut;
    for (int f = 0; f < 45; ++f) FieldBossGaugeStep();  // 44 slides and the frame that finds it out
    EXPECT_EQ(BossGauge.panelX, 640);
    EXPECT_EQ(BossGauge.state, kGaugeHidden);
}

TEST_F(WalkTest, TheSceneAnimatesByKindAndFreezesUnderAMenu) {
    SceneKind = 1;
    SceneVariant = 3;
    SceneFrameLimit = 7;
    SceneFrame = 0;
    std::vector<int> frames;
    for (int f = 0; f < 4; ++f) {
        FieldSceneAnimationStep();
        frames.push_back(SceneFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{3, 6, 0, 3}));
    SceneKind = 2;
    SceneFrame = 4;
    frames.clear();
    for (int f = 0; f < 3; ++f) {
        FieldSceneAnimationStep();
        frames.push_back(SceneFrame);
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 7, 4}));
    EXPECT_EQ(SceneCounters.tick, 7);
    EXPECT_EQ(SceneCounters.step, 1);
    FieldMenuOpen = 1;
    FieldSceneAnimationStep();
    EXPECT_EQ(SceneFrame, 4);
    EXPECT_EQ(SceneCounters.tick, 7);
}

TEST_F(WalkTest, HazardsHurtByTheHundredthAndAFloatingMemberByOne) {
    SetCells(kStartColumn, kStartColumn, kStandRow - 2, kStandRow - 2, kCellHazard);
    Saved.party[0].maxHp = Saved.party[0].hp = 450;
    CurrentActor = &ActorTable[0];
    EXPECT_EQ(HazardDamage(0), 1);
    EXPECT_EQ(Saved.party[0].hp, 446u);
    Saved.party[0].flags |= kSkillFloat;
    EXPECT_EQ(HazardDamage(0), 1);
    EXPECT_EQ(Saved.party[0].hp, 445u);
    // A platform under the hazard's cell shields it, except in the row under the feet.
    SetCells(kStartColumn, kStartColumn, kStandRow - 1, kStandRow - 1, kCellPlatform);
    EXPECT_EQ(HazardDamage(0), 0);
    SetCells(kStartColumn + 1, kStartColumn + 1, kGroundRow, kGroundRow, kCellSolid | kCellHazard);
    EXPECT_EQ(HazardDamage(0), 1);
}

TEST_F(WalkTest, AFrozenLeaderLosesTheScenario) {
    FormParty(2);
    Saved.party[0].status = kStatusFrozen;
    Frame();
    EXPECT_EQ(PartyLost, 1u);
    EXPECT_TRUE(PartyAskedToLeave());
    Hold({Key::Right});
    Steps(2);
    EXPECT_EQ(Leader().col, kStartColumn);
}

TEST_F(WalkTest, ActorsTouchByTheirMasksWithinFourCells) {
    Actor a{};
    Actor b{};
    a.col = 10;
    a.row = 10;
    struct Case {
        int dx, dy;
        uint16_t tester, candidate;
        bool touch;
    };
    const Case cases[] = {
        {0, 0, 0x8000, 0x8000, true},  {1, 0, 0xC000, 0x8000, true},  {1, 0, 0x8000, 0x8000, false},
        {-1, 0, 0x4000, 0x8000, false}, {-1, 0, 0x8000, 0x4000, true}, {0, 1, 0x0800, 0x8000, true},
        {0, -1, 0x8000, 0x0800, true},  {4, 0, 0xFFFF, 0xFFFF, false}, {0, -4, 0xFFFF, 0xFFFF, false},
    };
    for (const Case& c : cases) {
        b.col = a.col + c.dx;
        b.row = a.row + c.dy;
        EXPECT_EQ(ActorsTouch(a, b, c.tester, c.candidate), c.touch) << c.dx << "," << c.dy;
    }
}

TEST_F(WalkTest, FindFreeOffsetPrefersDownThenStraightThenUpThenStraightUp) {
    CurrentActor = &Leader();
    Open(0, kMapColumns - 1, kGroundRow, kGroundRow);
    int dx = 1;
    int dy = 0;
    EXPECT_EQ(FindFreeOffset(Leader(), dx, dy), 1);
    EXPECT_EQ(dy, 1);  // nothing below: diagonally down first
    Floor(0, kMapColumns - 1, kGroundRow);
    dy = 0;
    EXPECT_EQ(FindFreeOffset(Leader(), dx, dy), 1);
    EXPECT_EQ(dy, 0);
    Wall(kStartColumn + 2, kStandRow, kStandRow);
    EXPECT_EQ(FindFreeOffset(Leader(), dx, dy), 1);
    EXPECT_EQ(dy, -1);
    Wall(kStartColumn + 2, 0, kStandRow);
    dx = 1;
    dy = 0;
    EXPECT_EQ(FindFreeOffset(Leader(), dx, dy), 1);
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -1);
    Wall(kStartColumn, kStandRow - 1, kStandRow - 1);
    dx = 1;
    dy = 0;
    EXPECT_EQ(FindFreeOffset(Leader(), dx, dy), 0);
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 0);
}

}  // namespace
}  // namespace fieldtest

namespace fieldtest {
namespace {

TEST_F(WalkTest, ThePartyWalksOutAfterTheLeaderAndTheWipeRunsToTheLoadRequest) {
    FormParty(3);
    Hold({Key::Right});
    Steps(8);
    Release();
    // As a door leaves it: the leader hidden below the map, the party walking out.
    Leader().flags |= kActorHidden;
    CurrentActor = &Leader();
    SetActorCell(0, 40);
    MapExitFlag = 1;
    int frames = 0;
    while (NextMapRequest.transition != kTransitionLoadRequested && frames < 200) {
        Frame();
        if (FieldWipeOutRequested()) FieldWipeOutStep();
        ++frames;
    }
    EXPECT_EQ(NextMapRequest.transition, kTransitionLoadRequested);
    EXPECT_NE(ActorTable[1].flags & kActorHidden, 0);
    EXPECT_NE(ActorTable[2].flags & kActorHidden, 0);
    EXPECT_LT(frames, 80);  // the followers' walk, then the wipe's 19 frames
}

}  // namespace
}  // namespace fieldtest
