#pragma once
// Fighting by contact: a monster whose body touches a party member hurts it, a sword touching a
// monster hurts the monster, and spells hurt monsters through the same damage routine. Kills
// add their reward to the kill points of the monster's kind; when every monster of a tracked
// kind is gone, the scenario frame pays the kind's reward as experience.
//
// Hit points and the counters never wrap: damage stops at 0 HP, kill points, experience and the
// history counts stop at their caps, and a monster already dying is not killed again.
#include <cstdint>

constexpr int kKillKinds = 8;
constexpr int kSpawnMarks = 32;

// What the scripts track of the monsters they spawn, and what the kills of each kind earned.
struct KindRewardState {
    uint16_t killPoints[kKillKinds];  // rewards of the kind's kills, at most 65,535
    uint32_t tracked[kKillKinds];     // nonzero: the kind's reward is paid once it is wiped out
    uint32_t trackingOn;              // the scenario frame looks for wiped-out kinds
    uint32_t spawnMarks;              // bit id: the spawn opcode with that id ran on this map
};
extern KindRewardState KindRewards;

// The boss: the summed HP of its parts (the pool) and the pool it started with.
extern int32_t BossPool;
extern int32_t BossTotal;
// The actor that the last sword or spell search touched.
extern int32_t TouchedActor;

// How a monster is struck (MonsterTouched).
enum class Blow : int {
    Sword = 0,       // the current member's sword: its STR against physical defence
    Spell = 1,       // the current spell instance's power against magic defence
    CasterInt = 2,   // the INT of the current spell's caster against magic defence
    SpellBlow = 3,   // a spell instance's blow: its power against physical defence
};

// The record of the spell instance that strikes, as the spells set it before a spell blow.
struct SpellStrike {
    int32_t power = 0;
    int32_t critical = 0;    // 1: the blow can be critical
    int32_t casterRoster = -1;  // roster index of the caster (0..10), -1 none
};
extern SpellStrike CurrentSpellStrike;

// The contact searches, over the visible actors of the frame. The object index of the monster
// struck or striking, or -1.
int FindTouchingMonster(int actor);
int CheckMonsterContact(int member);
int FindMonsterTouchingActor(int actor);
// The party actor (0..3) that the current object's actor touches, or -1.
int FindMemberTouchedByObject();

// Damage to monster `object`; see Blow.
void MonsterTouched(int object, Blow blow);
// A spell's double damage without a number or a kill count.
void SpellHitsMonster(int object);
// Starts the death of a monster's actor: its kill points, its fading out.
void KillMonster(int actor);
// The hurt reaction of any actor.
void MemberHitReaction(int actor);
// The hurt (3), dodged (7) or resisted (8) reaction of a party actor.
void ActorHitReaction(int actor, int kind);
// Damage to party member `member` from monster `object`.
void MonsterHitsMember(int member, int object);
void MemberDies(int member);

// The scenario frame's reward step: the first tracked kind with no monster left is paid.
void AwardKindRewards();

// The boss gauge value from the pool (0..250).
void UpdateBossGaugeFromPool();

// Map loading: the boss gauge hidden and both totals 0.
void ResetBossGauge();
// Map loading: spawn marks, kill points and tracked kinds cleared, the tracking off.
void ResetSpawnAndKillCounters();
