#pragma once
// A script engine on the headless backend running scripts written in the data kit's assembler.
// The assembled sections are laid into a map member as the loader lays them: a header, the main
// section at the script base, the message section at the message base.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "datakit/ScriptAsm.h"
#include "engine/BlockLock.h"
#include "field/Actor.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "engine/Log.h"
#include "support/Harness.h"

namespace scripttest {

constexpr uint32_t kScriptBase = 64;  // room for a member's header before the code

class ScriptTest : public testsupport::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The game's state is global; each test starts from the state of a fresh start.
        ScriptRun = ScriptRunState{};
        Saved = SavedState{};
        NextMapRequest = NextMapRequestState{};
        ScenarioChange = ScenarioChangeState{};
        ScenarioEarned = ScenarioEarnings{};
        PartyBackup.kept = 0;
        for (Actor& actor : ActorTable) actor = Actor{};
        CurrentObjectIndex = 0;
        CurrentActor = nullptr;
        engine_ = std::make_unique<ScriptEngine>();
        GameScriptEngine = engine_.get();
        Logged().clear();
        SetLogSink([](LogChannel channel, const std::string& line) {
            if (channel == LogChannel::Script) Logged().push_back(line);
        });
    }
    void TearDown() override {
        SetLogSink(nullptr);
        GameScriptEngine = nullptr;
        engine_.reset();
        HeadlessTest::TearDown();
    }

    ScriptEngine& E() { return *engine_; }

    // Assembles `source` and installs it; the idle entry is the label "idle" when there is one.
    void Load(const std::string& source) {
        std::string errors;
        ASSERT_TRUE(datakit::AssembleScript(source, script_, errors)) << errors;
        std::vector<uint8_t> member(kScriptBase, 0);
        member.insert(member.end(), script_.main.begin(), script_.main.end());
        ScriptBases bases;
        bases.scriptBase = kScriptBase;
        bases.messageBase = static_cast<uint32_t>(member.size());
        member.insert(member.end(), script_.message.begin(), script_.message.end());
        auto idle = script_.mainLabels.find("idle");
        bases.idleEntry = kScriptBase + (idle != script_.mainLabels.end() ? idle->second : 0);
        ASSERT_TRUE(E().InstallScenarioData(member.data(), member.size(), bases));
    }

    int32_t Label(const std::string& name) const {
        auto it = script_.mainLabels.find(name);
        EXPECT_NE(it, script_.mainLabels.end()) << "no label " << name;
        return it == script_.mainLabels.end() ? 0 : static_cast<int32_t>(it->second);
    }
    int32_t MessageLabel(const std::string& name) const {
        auto it = script_.messageLabels.find(name);
        EXPECT_NE(it, script_.messageLabels.end()) << "no message label " << name;
        return it == script_.messageLabels.end() ? 0 : static_cast<int32_t>(it->second);
    }

    // Runs the main script from a label, as the script step resumes a PC.
    uint32_t RunFrom(const std::string& label = "start") { return E().Run(Label(label)); }

    // The script-memory word `index` words after a main label.
    uint16_t Memory(const std::string& label, int index = 0) {
        BlockLock lock(&E().scenarioData);
        return lock.As<uint16_t>()[(kScriptBase + Label(label)) / 2 + index];
    }

    // The script log's lines since the test began.
    static std::vector<std::string>& Logged() {
        static std::vector<std::string> lines;
        return lines;
    }
    bool Faulted() const { return !Logged().empty(); }
    std::string Faults() const {
        std::string all;
        for (const auto& f : Logged()) all += f + "\n";
        return all;
    }

    datakit::AssembledScript script_;

private:
    std::unique_ptr<ScriptEngine> engine_;
};

}  // namespace scripttest
