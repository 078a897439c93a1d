#pragma once
// The handler of the open field screen, run once a frame while the message window stands: the
// cursor over the screen's lines by keys and pointer, the choices, the yes/no questions of
// saving, loading, quitting and restarting and their answers, the options and the magic choice.

// What the field asks of the town when a field load enters it or a restart resets the party;
// the program installs them (the town lies above the field).
struct FieldTownLinks {
    void (*enterTown)() = nullptr;             // the town screen with its music and fade-in
    void (*resetPartyForRestart)() = nullptr;  // the party as it departed
};
void SetFieldTownLinks(const FieldTownLinks& links);

void FieldMenuUpdate();
// Moves every member's chosen carried item into the equipment slot of its type.
void ApplyMagicSelect();
