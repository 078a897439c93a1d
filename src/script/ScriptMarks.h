#pragma once
// Marks that script opcodes leave for later steps of field play: the field flags kept by the
// panel and command-bar opcodes until the next map load, the restore of the party's HP at the
// next map load, the full herb box, the opcode that waits for the sound effects, and the way
// into the ending, which lies above the scenario.
#include <cstdint>

struct ScriptMarkState {
    uint32_t optionsSaved = 0;     // FieldFlags were kept by opcode 222 or 223
    uint16_t savedFieldFlags = 0;  // what they were then
    uint32_t restoreHp = 0;        // the next map load fills every member's HP
    uint32_t herbBoxLatch = 0;     // a full herb box was reported; cleared when the leader moves
    uint32_t waitSeStarted = 0;    // opcode 212 has faded the music and waits for the effects
};
extern ScriptMarkState ScriptMarks;

// The map load's first step: FieldFlags bits 0x1000 and 0x2000 back as the opcodes kept them,
// and the status panel shown again.
void RestoreSavedOptions();

// The ending is entered through the sequences above the scenario: the opcode freezes the field
// picture and calls this hook, which loads the ending, starts it and sets its mode.
using StartEndingHook = void (*)();
void SetStartEndingHook(StartEndingHook hook);
