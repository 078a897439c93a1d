#pragma once
// Field parts that starting a scenario and loading a map call but that are not built yet. Each
// is an empty PENDING placeholder: it does nothing and reports nothing.
#include <cstdint>

// PENDING: the status panel's layout and the field message window set up with its items (second
// layout: the window beside the panel at column 7).
void LayOutStatusPanel();
void SetupFieldMessageWindow(bool secondLayout);
// PENDING: the status panel redrawn whole.
void RedrawStatusPanel();
// The 128 spell instances cleared and each caster's budget back to 32; the party's spell states
// reset.
void ResetSpellInstances();
void ResetPartySpellStates();
// PENDING: pop-ups and field effects cleared.
void ResetPopupsAndEffects();
// PENDING: the boss gauge off and both monster HP totals 0.
void ResetBossGauge();
// PENDING: the object bank's pattern table and object data (name slots 12 and 13), the 64 field
// objects from the map's ObjectInit records, and the objects' change bits applied.
int LoadPatternTable();
int LoadObjectData();
void InitFieldObjects(const uint8_t* objectInits);
void ApplyObjectChanges();
// PENDING: the spawn-once marks of the script opcodes and the kill counters of the rewards.
void ResetSpawnAndKillCounters();
// The spell effects' frame tables, loaded at departure.
void LoadSpellFrameTables();
// PENDING: the field objects' half-rate toggle, started from the speed bits (7..10) of the field
// flags as they were before the map load changed them.
void StartObjectHalfRate(uint16_t fieldFlags);
