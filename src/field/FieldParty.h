#pragma once
// The party on the field: the leader's control, the followers on their trail, the swords, the
// walk out through a door and the scripted walks. The class holds no data: the party's state
// lives in its character records, actors 0..7 and the field state of the saved game.
#include <cstdint>

#include "field/FieldState.h"

// Where a party member's scripted walk stands, by party slot.
struct ScriptedWalkState {
    uint32_t active;   // set by the walk opcode
    uint32_t started;  // the first frame snapped the actor onto its cell
    uint8_t stepsLeft;
    int32_t moveX;     // pixels a frame
    int32_t moveY;
    int32_t pathIndex; // into the map's path points
};
constexpr int kPartySlots = 4;
extern ScriptedWalkState ScriptedWalks[kPartySlots];

// The party was lost in this scenario; the main loop is to leave it.
inline auto& PartyLost = fieldPlay.PartyLost;
inline auto& LeaveRequest = fieldMap.LeaveRequest;
// 1 the leader turns freely; 0 always faces left; anything else always right.
inline auto& FacingLock = fieldScenario.FacingLock;
// Nonzero: the view scrolls with the leader; 0 keeps the leader inside the visible columns.
inline auto& ViewFollowsLeader = fieldMap.ViewFollowsLeader;
// The door test or a herb message printed a message this frame: the leader stays.
inline auto& DoorRefused = fieldPlay.DoorRefused;
// Frames since a direction was held, counted down from 180; frames to the skill regeneration.
inline auto& IdleTimer = fieldPlay.IdleTimer;
inline auto& SkillRegenTimer = fieldPlay.SkillRegenTimer;
inline auto& CastCooldown = fieldPlay.CastCooldown;
inline auto& SwordCooldown = fieldPlay.SwordCooldown;
inline auto& MpToggle = fieldPlay.MpToggle;
inline auto& HpRegenOn = fieldPlay.HpRegenOn;
inline auto& TimedRegen = fieldPlay.TimedRegen;
inline auto& TransparencyTimer = fieldPlay.TransparencyTimer;

// The visible actors of this frame, in priority order 10 down to 0 (rebuilt by the leader's
// control); every contact search walks it.
inline auto& VisibleActors = fieldMap.VisibleActors;
inline auto& VisibleActorCount = fieldMap.VisibleActorCount;

// Direction codes from the held direction bits: 0 left, 1 up-left, 2 up, 3 up-right, 4 right,
// 5 down-right, 6 down, 7 down-left, 8 none.
constexpr int kNoDirection = 8;
inline constexpr int8_t DirectionCodes[16] = {8, 0, 2, 1, 4, 8, 3, 2, 6, 7, 2, 6, 5, 6, 3, 2};
inline constexpr int8_t DirectionDx[9] = {-1, -1, 0, 1, 1, 1, 0, -1, 0};
inline constexpr int8_t DirectionDy[9] = {0, -1, -1, -1, 0, 1, 1, 1, 0};

class FieldParty {
public:
    void UpdateLeader();
    void UpdateParty();
    // 1 when the order was rotated: the leader goes behind the others, positions stay.
    int RotateParty();
    void MoveMemberToBack(int member, bool force);
    void PlacePairedActors();
    void ResetFollowTrail();
    void UpdateScriptedWalk(int member);
    // A one-column camera scroll; the party stands still.
    void RequestScroll(int direction);
    // The held direction bits: the pointer's while the left button steers, else the keys'.
    uint8_t GetInputDirection() const;
    // The party goes back to the town once it asked to leave: after the return spell to the inn,
    // after a wipe-out to the town menus with the party as it came back or as a script saved it.
    void LeaveScenario();
};

// The current member is hurt by a hazard under or around it: 1 when hurt.
int HazardDamage(int member);
// Sets the movement step's view-scroll flag when the leader stands near the view's edge;
// 1 when the view can scroll that way.
int CheckScrollEdge(int dx);
// Map loading: the trail filled at the leader; every scripted walk stopped.
void FillFollowTrail();
void ClearScriptedWalks();
// The leave request of the main loop.
bool PartyAskedToLeave();

extern FieldParty* GameFieldParty;
