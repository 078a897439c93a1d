#include "field/FieldState.h"

#include <cstring>

#include "field/Actor.h"
#include "field/Combat.h"
#include "field/FieldCommandBar.h"
#include "field/FieldMap.h"
#include "field/FieldParty.h"
#include "field/FieldScene.h"
#include "field/FieldWindowStack.h"
#include "field/FrameSteps.h"
#include "field/MapLoadPending.h"
#include "field/ObjectBank.h"
#include "field/MessageWindow.h"
#include "field/Popups.h"
#include "field/Sheets.h"
#include "script/ScenarioLoader.h"
#include "script/ScenarioState.h"

FieldMapState fieldMap{};
FieldScenarioState fieldScenario{};
FieldPlayState fieldPlay{};

void ResetFieldForProgramStart() {
    fieldMap = FieldMapState{};
    fieldScenario = FieldScenarioState{};
    fieldPlay = FieldPlayState{};
    ResetSpawnAndKillCounters();
    ResetBossGauge();
    MoveStep = MoveStepState{};
    for (ScriptedWalkState& walk : ScriptedWalks) walk = ScriptedWalkState{};
    ResetFieldWindowStack();
    ResetMessageWindow();
    ResetScriptForProgramStart();
}

void ResetFieldForScenarioStart(uint32_t mode) {
    fieldScenario = FieldScenarioState{};
    fieldMap.AutoScrollSpeed = 0;
    // The sheets are loaded again by name: a new departure loads every member's afresh.
    if (mode == kStartNew) std::memset(PartySheetNames, 0, sizeof PartySheetNames);
}

void ResetFieldForMapLoad() {
    fieldMap = FieldMapState{};
    for (Actor& actor : ActorTable) {
        actor.flags = kActorFree;
        actor.link = 0xFFFF;
        actor.state = 0;
        actor.stateTimer = 0;
        actor.hitStun = 0;
    }
    ResetSpellInstances();
    ResetFieldWindowStack();
    ResetMessageWindow();
    if (GameFieldMap != nullptr) GameFieldMap->ResetScreenMasks();
    ResetFieldScrollStep();
    ResetPopupsAndEffects();
    ResetBossGauge();
    ResetSpawnAndKillCounters();
}

void ResetFieldForTownEntry() {
    // A window still open when the party leaves (a loss over a message) belongs to the field.
    ResetFieldWindowStack();
    ResetMessageWindow();
}

// The field: the program-start state (with it the party's frame counters: the frame that regains
// magic points alternates, and must not carry the last game's phase into the next), and the map
// contents the last scenario left (its actors, objects, message window and lit command button),
// which a scenario start replaces but the title and the town would see.
void ResetFieldForNewGame() {
    ResetFieldForProgramStart();
    for (Actor& actor : ActorTable) actor = Actor{};
    ResetFieldObjects();
    MessageWindow = MessageWindowState{};
    for (uint32_t& lit : CommandBarHighlight) lit = 0;
}
