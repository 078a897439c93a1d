/*
 * Brings the global field state to a known start, builds a floor with a party on it, and moves
 * that party through simulated keys, so a test only holds keys and reads the leader's cell. SetUp
 * resets the globals, publishes its own input and party objects through GameInput and
 * GameFieldParty, and then places the party. Hold chooses the keys, Frame lets the input read them
 * and the party act on them, and Step and Steps repeat frames until a move has run out. The
 * fixture owns both objects, and TearDown withdraws the global pointers before deleting them.
 */
#pragma once
// A hand-made field map with a party standing on it, and frames that run the party's control
// and the frame steps in the scenario frame's order, with the keys held on the headless backend.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "engine/BlockLock.h"
#include "engine/GameGlobals.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "field/Actor.h"
#include "field/AreaParams.h"
#include "field/Doors.h"
#include "field/FieldCommandBar.h"
#include "field/FieldParty.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/FrameSteps.h"
#include "field/Wipes.h"
#include "gamedata/SavedState.h"
#include "platform/headless/Headless.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "FieldTestSupport.h"

namespace fieldtest {

namespace hl = platform::headless;
using platform::Key;

using Cells = std::vector<std::pair<int, int>>;

// The floor spans the whole map at row 20. Tests shape the rest with Floor, Wall and Open, and may
// call FormParty again for another party size or starting cell.
class WalkTest : public FieldTest {
protected:
    static constexpr int kGroundRow = 20;  // the floor's cells; the party stands on row 19
    static constexpr int kStandRow = kGroundRow - 1;
    static constexpr int kStartColumn = 10;

    void SetUp() override {
        FieldTest::SetUp();
        // Must come before FormParty, because it marks every actor free and clears the party.
        // FormParty in turn needs party_, whose follow trail it resets.
        ResetFieldState();
        input_ = new Input;
        GameInput = input_;
        party_ = new FieldParty;
        GameFieldParty = party_;
        Floor(0, kMapColumns - 1, kGroundRow);
        FormParty(1);
    }
    void TearDown() override {
        // Key states live in the headless backend and not in the fixture, so a key left down would
        // still be held in the next test.
        for (Key key : held_) hl::SetKeyDown(key, false);
        GameFieldParty = nullptr;
        delete party_;
        GameInput = nullptr;
        delete input_;
        FieldTest::TearDown();
    }

    // The field's state is global and outlasts a test, so every test begins by overwriting it. A
    // new global that affects walking needs its starting value here too.
    static void ResetFieldState() {
        Saved = SavedState{};
        ScriptRun = ScriptRunState{};
        NextMapRequest = NextMapRequestState{};
        MoveStep = MoveStepState{};
        BossGauge = BossGaugeState{};
        SceneCounters = SceneCounterState{};
        CurrentAreaParams = AreaParams{};
        CurrentAreaParams.width = 64;  // 128 cells
        // The rightmost scroll position that still fills the screen from a map 128 cells wide.
        LastScrollColumn = 128 - kScreenColumns;
        ScrollColumn = 0;
        ScrollPos = 0;
        FieldFlags = 0;
        AutoScroll = 0;
        AppActive = true;
        FieldMenuOpen = 0;
        CameraTarget = kNoCameraTarget;
        PartyLost = LeaveRequest = MapExitFlag = 0;
        FacingLock = 1;
        ViewFollowsLeader = 1;
        DoorRefused = 0;
        ArrivalGuard = 0;
        IdleTimer = SkillRegenTimer = 0;
        CastCooldown = SwordCooldown = 0;
        MpToggle = HpRegenOn = 0;
        TimedRegen = TransparencyTimer = 0;
        RunType = 0;
        DashFlag = 0;
        DashToggleRequest = 0;
        FrameSkip = 0;
        SwordFlag = 0;
        InputButtons = MouseInput = MouseButtons = 0;
        MouseMode = 0;
        for (Actor& actor : ActorTable) {
            actor = Actor{};
            actor.flags = kActorFree;
            actor.link = 0xFFFF;
        }
    }

    // A party of `count` standing on the leader's cell, facing right.
    void FormParty(int count, int col = kStartColumn, int row = kStandRow) {
        Saved.partyCount = static_cast<uint32_t>(count);
        static const int32_t kPriorities[4] = {9, 7, 5, 3};
        // All four slots get a record and a body, whatever `count` is. Members beyond the count
        // are only marked free, and the sword actors in slots 4 to 7 are free for everyone.
        for (int i = 0; i < 4; ++i) {
            CharacterRecord& member = Saved.party[i];
            member = CharacterRecord{};
            member.rosterIndex = static_cast<uint32_t>(i);
            member.hp = member.maxHp = 200;
            member.mp = member.maxMp = 10;
            member.stats[kStatStr] = 10;
            member.stats[kStatVit] = 10;
            Actor& actor = ActorTable[i];
            actor.width = 2;
            actor.height = 3;
            actor.flags = i < count ? 0 : kActorFree;
            actor.image = i;
            actor.priority = kPriorities[i];
            actor.hitMask = 0x0CCC;
            Actor& sword = ActorTable[4 + i];
            sword.width = 1;
            sword.height = 1;
            sword.flags = kActorFree;
        }
        Saved.leader.facing = 4;
        // SetActorCell works on CurrentActor, so that must point at the leader first. The trail is
        // reset after the move, when the leader stands on his new cell.
        CurrentActor = &ActorTable[0];
        SetActorCell(col, row);
        party_->ResetFollowTrail();
    }

    // Both ranges include their last cell and must lie inside the map. The flags are replaced, not
    // added to, so a later call wins where areas overlap. If the lock fails, the assertion leaves
    // only this function and the calling test goes on.
    void SetCells(int firstCol, int lastCol, int firstRow, int lastRow, uint32_t flags) {
        BlockLock cells(Map().Block(FieldBlock::FrontCells), kMapColumns * kMapRows * sizeof(MapCell));
        ASSERT_TRUE(cells);
        for (int c = firstCol; c <= lastCol; ++c) {
            for (int r = firstRow; r <= lastRow; ++r) cells.As<MapCell>()[CellIndex(c, r)].flags = flags;
        }
    }
    void Floor(int firstCol, int lastCol, int row) { SetCells(firstCol, lastCol, row, row, kCellSolid); }
    void Wall(int col, int firstRow, int lastRow) { SetCells(col, col, firstRow, lastRow, kCellSolid); }
    void Open(int firstCol, int lastCol, int firstRow, int lastRow) {
        SetCells(firstCol, lastCol, firstRow, lastRow, 0);
    }

    // The new list replaces the old one. A key in both lists is released and pressed again without
    // a frame in between, so the input still sees it as held.
    void Hold(std::initializer_list<Key> keys) {
        for (Key key : held_) hl::SetKeyDown(key, false);
        held_.assign(keys.begin(), keys.end());
        for (Key key : held_) hl::SetKeyDown(key, true);
    }
    void Release() { Hold({}); }

    // One scenario frame's input and field motion, in the frame's order.
    void Frame() {
        // The input is read first so that the leader acts on this frame's keys. The buttons are
        // copied to PreviousButtons last, so the whole frame can still compare them with those of
        // the frame before.
        GameInput->UpdateInput();
        CopyPartyPositions();
        party_->UpdateLeader();
        party_->UpdateParty();
        FieldCameraStep();
        FieldPartyScrollStep();
        FieldSceneAnimationStep();
        FieldEndScrollStep();
        FieldDashToggleStep();
        PreviousButtons = InputButtons;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the leader's step (if one starts) has run out: one decision and its frames.
    void Step() {
        // At least one frame runs. If the leader cannot or does not move, framesLeft is 0 after it
        // and the call returns at once.
        Frame();
        while (MoveStep.framesLeft != 0) Frame();
    }
    // The leader's (col, row) after each of `n` steps.
    std::vector<std::pair<int, int>> Steps(int n) {
        // A step that is blocked still adds an entry, so standing at a wall shows as the same cell
        // repeated.
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < n; ++i) {
            Step();
            cells.emplace_back(Leader().col, Leader().row);
        }
        return cells;
    }

    static Actor& Leader() { return ActorTable[0]; }
    FieldParty& Party() { return *party_; }

private:
    Input* input_ = nullptr;
    FieldParty* party_ = nullptr;
    // Remembers what is down, so that the next Hold and TearDown can release it.
    std::vector<Key> held_;
};

}  // namespace fieldtest
