#pragma once
// The handler of the open field screen, run once a frame while the message window stands: the
// cursor over the screen's lines by keys and pointer, the choices, the yes/no questions of
// saving, loading, quitting and restarting and their answers, the options and the magic choice.

// What the field asks of the town when a field load enters it, a restart resets the party or
// the party leaves the scenario; the program installs them (the town lies above the field).
enum class ScenarioEnd {
    Success,         // the inn settles the party
    FailedRestored,  // lost, and put back as a script had saved it
    FailedSettled,   // lost: the members go back to the roster as they came back
};
struct FieldTownLinks {
    void (*enterTown)() = nullptr;             // the town screen with its music and fade-in
    void (*resetPartyForRestart)() = nullptr;  // the party as it departed
    void (*returnFromScenario)(ScenarioEnd end) = nullptr;  // the town entered after an adventure
};
// The town after an adventure, through the installed link.
void ReturnFromScenario(ScenarioEnd end);
void SetFieldTownLinks(const FieldTownLinks& links);

void FieldMenuUpdate();
// Moves every member's chosen carried item into the equipment slot of its type.
void ApplyMagicSelect();
