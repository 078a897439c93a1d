#pragma once
// The scenario's script engine. Scripts are coroutines: the scenario frame runs one script step
// a frame, and the engine resumes where it stopped.
#include <cstdint>

// What the main loop and the field read of the scripts' state.
struct ScriptRunState {
    int32_t mainPc = -1;           // offset of the main script from the script base; -1 none
    int32_t messagePc = -1;        // offset of the message script; -1 none
    uint16_t waitCounter = 0;      // frames the main script still waits
    uint32_t eventInProgress = 0;  // the party and the command bar take no orders
    uint32_t keyWait = 0;          // a message waits for a key
    uint32_t rewardPause = 0;      // a reward pause runs
    uint32_t knowledgeRequested = 0;
};
extern ScriptRunState ScriptRun;

class ScriptEngine {
public:
    // PENDING: the script engine is not built yet; every step does nothing.
    void AwardKindRewards() {}
    void TickRewardPause() {}
    void WaitMessageKey() {}
    void RunMonsterKnowledge() {}
    void RunMessageScript(int32_t /*offset*/) {}
    void Run(int32_t /*offset*/) {}
    // PENDING: the idle entry's offset from the script base; 0 until scripts exist.
    int32_t IdleEntryOffset() const { return 0; }
    // PENDING: map loading; returns 0 (nothing loaded).
    int LoadScenario(const char* /*mapName*/) { return 0; }
};

extern ScriptEngine* GameScriptEngine;
