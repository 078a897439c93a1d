#pragma once
// A hand-made field map with a party and the object bank: patterns and types from the data
// kit's writers, object records laid out as a map member lays them, and behaviour scripts
// assembled into the script engine's scenario data.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datakit/ObjectWriter.h"
#include "datakit/ScriptAsm.h"
#include "engine/Random.h"
#include "field/Combat.h"
#include "field/FieldFrame.h"
#include "field/ObjectBank.h"
#include "script/ScenarioLoader.h"
#include "support/GameSupport.h"
#include "WalkFixture.h"

namespace fieldtest {

// Patterns of the fixture: 0 a 1 x 1 slime, 1 and 2 a 2 x 2 monster's two frames, 3 a 2 x 3
// villager, 4 a 3 x 1 piece whose hit mask covers its left two columns, 5 an empty frame.
inline std::vector<datakit::PatternSpec> FixturePatterns() {
    return {
        {0, 0x0008, 0x0008, 1, 1},
        {32, 0x00CC, 0x00CC, 2, 2},
        {34, 0x00CC, 0x00CC, 2, 2},
        {64, 0x0CCC, 0x0CCC, 2, 3},
        {96, 0x000C, 0x000C, 3, 1},
        {},
    };
}

class ObjectTest : public WalkTest {
protected:
    static constexpr uint32_t kScriptBase = 64;

    void SetUp() override {
        WalkTest::SetUp();
        ResetFieldObjects();
        CurrentMap = MapRecords{};
        CurrentScenario = ScenarioRecords{};
        KindRewards = KindRewardState{};
        RewardNumber = RewardNumberState{};
        ScenarioEarned = ScenarioEarnings{};
        BossPool = BossTotal = 0;
        TouchedActor = -1;
        CurrentSpellStrike = SpellStrike{};
        ObjectHalfRate = 0;
        Warehouse = WarehouseBlock{};
        engine_ = std::make_unique<ScriptEngine>();
        GameScriptEngine = engine_.get();
        bank_ = std::make_unique<ObjectBank>();
        ASSERT_TRUE(bank_->Create());
        GameObjectBank = bank_.get();
        const std::vector<uint8_t> patterns = datakit::FrameTableFile(FixturePatterns());
        ASSERT_TRUE(bank_->SetPatternTable(patterns.data(), patterns.size()));
        for (ObjectInit& r : inits_) r = EmptyInit();
        Saved.scenarioNumber = 11;
        testsupport::StartTestEffects(Program());
        testsupport::PlayedEffects();
    }
    void TearDown() override {
        GameObjectBank = nullptr;
        bank_.reset();
        GameScriptEngine = nullptr;
        engine_.reset();
        WalkTest::TearDown();
    }

    static ObjectInit EmptyInit() { return ObjectInit{0, 0, 0, 0, kNoLink, kEmptySlotFlags, 0, 0, 0, 0, 0xFFFFFFFF}; }

    void SetTypes(const std::vector<datakit::ObjectTypeSpec>& types) {
        bank_->SetTypeTable(datakit::ObjectTypesTable(types).data());
    }

    // Object i of the map's list: a monster of `type` with `pattern` standing on (col, row).
    ObjectInit& Monster(int i, int col, int row, int type = 0, int pattern = 0) {
        ObjectInit& r = inits_[i];
        r = ObjectInit{static_cast<uint8_t>(col), static_cast<uint8_t>(row), 0, static_cast<uint8_t>(type), kNoLink,
                       static_cast<uint16_t>(kActorMonster), 0, static_cast<uint8_t>(pattern), 0, 0, 0xFFFFFFFF};
        return r;
    }
    // A person that can be talked to (pattern 3) whose script is the main label `script`.
    ObjectInit& Person(int i, int col, int row, const std::string& script = "") {
        ObjectInit& r = inits_[i];
        r = ObjectInit{static_cast<uint8_t>(col), static_cast<uint8_t>(row), 0, 0, kNoLink,
                       static_cast<uint16_t>(kActorObjectSheet | kActorTalkable), 0, 3, 0, 0,
                       script.empty() ? 0xFFFFFFFF : static_cast<uint32_t>(Label(script))};
        return r;
    }
    void InitObjects() {
        bank_->InitObjects(inits_);
        bank_->RefreshObjects();
    }

    // Assembles a map's scripts into the engine; behaviour kind 16 + e runs the main label
    // behaviours[e] of table A (table B for monsters).
    void LoadScripts(const std::string& source, const std::vector<std::string>& a = {},
                     const std::vector<std::string>& b = {}) {
        std::string errors;
        ASSERT_TRUE(datakit::AssembleScript(source, script_, errors)) << errors;
        std::vector<uint8_t> member(kScriptBase, 0);
        member.insert(member.end(), script_.main.begin(), script_.main.end());
        ScriptBases bases;
        bases.scriptBase = kScriptBase;
        bases.messageBase = static_cast<uint32_t>(member.size());
        member.insert(member.end(), script_.message.begin(), script_.message.end());
        ASSERT_TRUE(engine_->InstallScenarioData(member.data(), member.size(), bases));
        auto fill = [&](BehaviourScriptTable& table, const std::vector<std::string>& labels) {
            table.count = static_cast<uint32_t>(labels.size());
            for (size_t e = 0; e < labels.size(); ++e) table.entries[e] = static_cast<uint32_t>(Label(labels[e]));
        };
        fill(CurrentMap.behavioursA, a);
        fill(CurrentMap.behavioursB, b);
    }
    int32_t Label(const std::string& name) const {
        auto it = script_.mainLabels.find(name);
        EXPECT_NE(it, script_.mainLabels.end()) << "no label " << name;
        return it == script_.mainLabels.end() ? 0 : static_cast<int32_t>(it->second);
    }

    // The objects' part of a scenario frame, with the visible actors of the frame.
    void Update() {
        VisibleActorCount = CollectVisibleActorsAlt(VisibleActors);
        bank_->Update();
    }
    void Updates(int n) {
        for (int i = 0; i < n; ++i) Update();
    }

    static FieldObject& Object(int i) { return FieldObjects[i]; }
    static Actor& ObjectActorOf(int i) { return ActorTable[kObjectActorBase + i]; }
    ObjectBank& Bank() { return *bank_; }
    ScriptEngine& Engine() { return *engine_; }

    ObjectInit inits_[kObjectCount];
    datakit::AssembledScript script_;

private:
    std::unique_ptr<ScriptEngine> engine_;
    std::unique_ptr<ObjectBank> bank_;
};

}  // namespace fieldtest
