#pragma once
// A party on a hand-made field with the spell effects created, every frame table the magic
// sheet's four orbs, and helpers that give the leader a spell, cast it, place a monster and run
// the spell update.
#include <cstring>
#include <vector>

#include "WalkFixture.h"
#include "datakit/FrameTableWriter.h"
#include "field/Combat.h"
#include "field/ObjectBank.h"
#include "field/SpellCasting.h"
#include "field/SpellEffects.h"
#include "platform/Clock.h"
#include "sound/SoundEffects.h"
#include "support/GameSupport.h"

namespace fieldtest {

inline constexpr int kSpeed = 3;
inline constexpr int kMonsterObject = 0;
inline constexpr int kMonsterActor = kFirstObjectActor + kMonsterObject;

inline std::vector<uint8_t> OrbTable() {
    std::vector<datakit::FrameRecord> frames(datakit::kFrameTableFrames);
    for (int n = 0; n < datakit::kFrameTableFrames; ++n) frames[static_cast<size_t>(n)] = {static_cast<uint16_t>(n % 4), 0x0008, 0x0008, 1, 1};
    return datakit::FrameTableFile(frames);
}

class SpellTest : public WalkTest {
protected:
    void SetUp() override {
        WalkTest::SetUp();
        effects_ = new SpellEffects;
        ASSERT_TRUE(effects_->Create());
        GameSpellEffects = effects_;
        const std::vector<uint8_t> table = OrbTable();
        for (int t = 0; t < kSpellFrameTables; ++t) ASSERT_TRUE(effects_->SetFrameTable(t, table.data(), table.size()));
        effects_->Reset();
        ResetFieldObjects();
        FieldFlags = kSpeed << 7;
        VisibleActorCount = 0;
    }
    void TearDown() override {
        GameSpellEffects = nullptr;
        delete effects_;
        WalkTest::TearDown();
    }

    // Gives member 0 a spell item in slot 0 and chooses it.
    ItemRecord& GiveSpell(int kind, int visual, int effect, int classes, int cost, uint8_t slotType = 0) {
        CharacterRecord& m = Saved.party[0];
        m.stats[kStatInt] = 12;
        ItemRecord& item = m.items[0];
        item = ItemRecord{};
        std::strcpy(item.name, "staff");
        item.slotType = slotType;
        item.magic = 1;
        item.spellKind = static_cast<uint8_t>(kind);
        item.spellVisual = static_cast<uint8_t>(visual);
        item.spellParam1 = static_cast<uint8_t>(effect);
        item.spellParam2 = static_cast<uint8_t>(classes);
        item.spellMpCost = static_cast<uint8_t>(cost);
        m.magicSlot = 0;
        return item;
    }
    void Cast() {
        CurrentActor = &ActorTable[0];
        CurrentCharacter = &Saved.party[0];
        CastSpell(0);
    }
    static int LiveInstances() {
        int n = 0;
        for (const SpellInstance& s : SpellInstances) n += s.actor != 0 ? 1 : 0;
        return n;
    }
    // A monster of `hp` HP standing at (col, row), one cell, listed as visible.
    static void PlaceMonster(int col, int row, int hp, uint32_t typeFlags = 1) {
        FieldObject& o = FieldObjects[kMonsterObject];
        o = FieldObject{};
        o.actor = kMonsterActor;
        o.hp = o.maxHp = static_cast<uint16_t>(hp);
        o.typeFlags = static_cast<int32_t>(typeFlags);
        Actor& a = ActorTable[kMonsterActor];
        a = Actor{};
        a.flags = kActorMonster;
        a.link = 0xFFFF;
        a.col = col;
        a.row = row;
        a.x = col * 16;
        a.y = row * 16;
        a.width = a.height = 1;
        a.targetMask = a.hitMask = 0x0008;
        a.priority = 3;
        VisibleActors[VisibleActorCount++] = kMonsterActor;
    }
    void Update(int frames = 1) {
        for (int i = 0; i < frames; ++i) effects_->Update();
    }
    // Forgets what played: the next effect passes the throttle.
    static void OpenSoundWindow() {
        StopAllSe();
        SeThrottle = {platform::Ticks() - 100000, -1, 0};
        testsupport::PlayedEffects();
    }
    static Actor& SpellActor(int i) { return ActorTable[kFirstSpellActor + i]; }

    SpellEffects* effects_ = nullptr;
};

}  // namespace fieldtest
