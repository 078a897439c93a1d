#pragma once
// What the field keeps between frames, gathered by how long it lives, and who puts it back.
// docs/state.md lists every edge of every layer. The old names stay as references into these
// structs, declared in the headers that declared them before (FieldParty.h, FieldView.h...).
// Bigger tables with types of their own (actors, field objects, spells, popups, windows, the
// scene's rows) stay in their files; the resets below put them back through their own functions.
#include <cstdint>

// What belongs to one map: a map load forgets it.
struct FieldMapState {
    // The visible actors of this frame, in priority order 10 down to 0 (rebuilt by the leader's
    // control); every contact search walks it.
    uint8_t VisibleActors[256] = {};
    int32_t VisibleActorCount = 0;
    // The party asked to leave the scenario (the return spell, a loss).
    uint32_t LeaveRequest = 0;
    // A scroll position a script asked the view to move to; 0xFFFF (kNoCameraTarget) none.
    uint16_t CameraTarget = 0xFFFF;
    // Nonzero: the view scrolls with the leader; 0 keeps the leader inside the visible columns.
    uint32_t ViewFollowsLeader = 1;
    // The self-scrolling view's speed, as the script gave it (halved while the game runs fast).
    int32_t AutoScrollSpeed = 0;
};
extern FieldMapState fieldMap;

// What belongs to one scenario: its start forgets it.
struct FieldScenarioState {
    // Set when a door is entered; cleared when the leader moves and when a scenario starts.
    uint32_t ArrivalGuard = 0;
    // 1 the leader turns freely; 0 always faces left; anything else always right.
    int32_t FacingLock = 1;
    // Nonzero while the view scrolls by itself (script-driven); not part of a save.
    uint32_t AutoScroll = 0;
};
extern FieldScenarioState fieldScenario;

// The party's play from frame to frame: counters and flags that run out or are cleared by the
// play itself; only the program start puts them back.
struct FieldPlayState {
    // The party was lost in this scenario; the main loop is to leave it.
    uint32_t PartyLost = 0;
    // The door test or a herb message printed a message this frame: the leader stays.
    uint32_t DoorRefused = 0;
    // Frames since a direction was held, counted down from 180; frames to the skill regeneration.
    int32_t IdleTimer = 0;
    int32_t SkillRegenTimer = 0;
    uint8_t CastCooldown = 0;
    uint8_t SwordCooldown = 0;
    uint32_t MpToggle = 0;
    uint32_t HpRegenOn = 0;
    int32_t TimedRegen = 0;
    int32_t TransparencyTimer = 0;
    // A field menu or screen holds the party.
    uint32_t FieldMenuOpen = 0;
    // The line of the top field window under the choice cursor; 0 is the first inside line.
    int32_t FieldChoiceLine = 0;
    // Frames before a held direction key acts again: 20 after a fresh press, 4 while held.
    uint32_t FieldKeyRepeat = 0;
    // Frames before Tab may switch the status layout again.
    uint32_t TabGuard = 0;
    // Set when the party takes a door or exit, until the next map has been wiped in.
    uint32_t MapExitFlag = 0;
};
extern FieldPlayState fieldPlay;

// As the program holds it before it starts: every struct above and the script layer's
// (ResetScriptForProgramStart) at their defaults, no visible actor known, no kind tracked for a
// reward, no boss gauge, no field window or screen open, no step under way.
void ResetFieldForProgramStart();
// A new game or the return to the title: the program-start state and what the last game's
// scenario left (actors, objects, message window, lit command button, the party's frame counters).
void ResetFieldForNewGame();

// A scenario starts (mode as StartScenario's): no arrival guard, the leader turning freely, the
// view not scrolling by itself; a new start forgets the party's sheet names.
void ResetFieldForScenarioStart(uint32_t mode);

// A map is loaded, before it is built: the old map's visible actors, leave request, camera
// target, windows, message window, actors and spells, popups and effects, boss gauge, spawn and
// kill counters, screen masks and scroll step are forgotten.
void ResetFieldForMapLoad();

// The field as the party leaves it for the town: no field window or field screen left open.
void ResetFieldForTownEntry();
