#pragma once
// Changes of HP, MP and status that touch the whole party and redraw its status cells: the
// regeneration ticks, and what the party spells do (restoration, revival, doubled maximum HP,
// halved HP, a younger leader).
#include <cstdint>

// One regeneration tick: every able member below its maximum regains 1% of it (at least 1) times
// `step`, with a sound; true when nobody gained (everybody full or unable).
bool RegenerateHp(int step);
// One tick of the self-healing skill: `step` HP for each able member that has it; silent.
void RegenerateHpBySkill(int step);
// Everybody back on their feet with full MP, the fallen with a tenth of their HP; the HP refill
// follows frame by frame.
void RestoreParty();
// The fallen back with a tenth of their HP.
void ReviveParty();
// Maximum HP doubled and filled, once per member and scenario.
void DoublePartyMaxHp();
// Every standing member's HP halved (one with 1 HP keeps it).
void HalvePartyHp();
// The leader one year younger, down to 16; crossing back over an age boundary changes the look.
void RejuvenateLeader();

// ScriptFlags word 14, bit 0x0100: the guest has fallen (frozen, petrified or dead).
constexpr int kFlagsWordGuestState = 14;
constexpr uint16_t kFlagGuestLost = 0x0100;
// ScriptFlags word: the roster bits (1 << roster index) of members whose maximum HP was doubled
// in this scenario; the inn halves them again after the adventure.
constexpr int kFlagsWordMaxHpDoubled = 16;
