#include "field/PartyRecovery.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/DataArchive.h"
#include "engine/Palette.h"
#include "field/Actor.h"
#include "field/FieldParty.h"
#include "field/FieldView.h"
#include "field/Sheets.h"
#include "field/StatusPanel.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/Jobs.h"
#include "gamedata/SavedState.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

namespace {

// Neither frozen, poisoned, petrified nor dead: such a member's wounds close by themselves.
constexpr uint32_t kNoRegeneration = kStatusFrozen | kStatusPoisoned | kStatusStoned | kStatusDead;
// The spell whose choice the party's restoration takes back.
constexpr uint8_t kSpellUnchosenOnRestore = 105;
constexpr uint8_t kSpellNumberBits = 0x7F;
constexpr int32_t kRestoredStunFrames = 50;
constexpr uint32_t kYoungestAge = 16;

int PartyMembers() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartySize)); }
uint32_t SpeedValue() { return (FieldFlags >> 7) & 15; }
bool Regenerates(const CharacterRecord& c) { return (c.status & kNoRegeneration) == 0 && c.hp < c.maxHp; }
bool Standing(int member) { return (ActorTable[member].flags & (kActorDying | kActorFree)) == 0; }

// HP raised by `gain`, never past the maximum.
void Heal(CharacterRecord& c, uint64_t gain) { c.hp = static_cast<uint32_t>(std::min<uint64_t>(c.hp + gain, c.maxHp)); }

void ClearRestoredSpellChoice(CharacterRecord& c) {
    if (c.magicSlot < 0 || c.magicSlot >= static_cast<int32_t>(kItemSlots)) return;
    if ((c.items[c.magicSlot].magic & kSpellNumberBits) == kSpellUnchosenOnRestore) c.magicSlot = -1;
}

// The member's actor back to standing, as a fresh start.
void Stand(int member) {
    Actor& a = ActorTable[member];
    a.flags = 0;
    a.state = 0;
    a.stateTimer = 0;
}

void ClearGuestLost() { Saved.scriptFlags[kFlagsWordGuestState] &= static_cast<uint16_t>(~kFlagGuestLost); }

// The three stats a race's youth weighs on: body for fighters and dwarves, mind for the others.
void DropYouthStats(CharacterRecord& c) {
    static constexpr uint32_t kBody[3] = {kStatStr, kStatPrt, kStatVit};
    static constexpr uint32_t kMind[3] = {kStatInt, kStatMgr, kStatDex};
    const uint32_t* stats = (c.Race() & 1) == 0 ? kBody : kMind;
    const int32_t floor = -static_cast<int32_t>(std::min<uint32_t>(c.statMax, INT32_MAX));
    for (int k = 0; k < 3; ++k) {
        int32_t& s = c.stats[stats[k]];
        if (s > floor) --s;
    }
}

// The look goes back one age stage: the sheets are read from the main archive, so the
// scenario's archive is made current again afterwards.
void ReloadYoungerLook(CharacterRecord& c) {
    // The guest has a portrait of its own, and the youngest stage has none below it.
    if (c.portrait == kGuestPortrait || c.AgeStage() == kStageYoung) return;
    --c.portrait;
    ReloadPartySprites();
    char archive[kArchiveNameBytes + 1] = {};
    std::memcpy(archive, Saved.scenarioArchive, kArchiveNameBytes);
    OpenScenarioArchive(archive);
    ApplyPalette(-1);
}

}  // namespace

bool RegenerateHp(int step) {
    int done = 0;
    for (int i = 0; i < PartyMembers(); ++i) {
        CharacterRecord& c = Saved.party[i];
        if (!Regenerates(c)) {
            ++done;
            continue;
        }
        Heal(c, std::max<uint64_t>(uint64_t{c.maxHp / 100} * static_cast<uint64_t>(std::max(step, 0)), 1));
        PlaySe(c.hp == c.maxHp ? kSeHpFull : kSeHpRegain);
        DrawMemberHp(i);
    }
    return done == PartyMembers();
}

void RegenerateHpBySkill(int step) {
    for (int i = 0; i < PartyMembers(); ++i) {
        CharacterRecord& c = Saved.party[i];
        if (Regenerates(c) && (c.flags & kSkillAutoHeal) != 0) Heal(c, static_cast<uint64_t>(std::max(step, 0)));
    }
}

void RestoreParty() {
    HpRegenOn = 1;
    for (int i = 0; i < PartyMembers(); ++i) {
        CharacterRecord& c = Saved.party[i];
        Stand(i);
        c.mp = c.maxMp;
        ActorTable[i].hitStun = static_cast<int32_t>(SpeedValue() + 1) * kRestoredStunFrames;
        const bool fallen = c.Dead();
        // The status goes before the HP cell is drawn, so the cell shows the number, not "DEAD".
        c.status = 0;
        if (fallen) {
            c.hp = c.maxHp / 10;
            DrawMemberHp(i);
        }
        DrawMemberMp(i);
        ClearRestoredSpellChoice(c);
    }
    ClearGuestLost();
}

void ReviveParty() {
    for (int i = 0; i < PartyMembers(); ++i) {
        if (Standing(i)) continue;
        CharacterRecord& c = Saved.party[i];
        Stand(i);
        c.status = 0;
        c.hp = c.maxHp / 10;
        DrawMemberHp(i);
        DrawMemberMp(i);
        ClearRestoredSpellChoice(c);
    }
    ClearGuestLost();
}

void DoublePartyMaxHp() {
    uint16_t& doubled = Saved.scriptFlags[kFlagsWordMaxHpDoubled];
    for (int i = 0; i < PartyMembers(); ++i) {
        CharacterRecord& c = Saved.party[i];
        if (!Standing(i) || c.rosterIndex > 15) continue;
        const uint16_t bit = static_cast<uint16_t>(1u << c.rosterIndex);
        if ((doubled & bit) != 0) continue;
        c.maxHp *= 2;
        c.hp = c.maxHp;
        doubled |= bit;
        DrawMemberHp(i);
    }
}

void HalvePartyHp() {
    for (int i = 0; i < PartyMembers(); ++i) {
        CharacterRecord& c = Saved.party[i];
        if (!Standing(i) || c.hp == 1) continue;
        c.hp /= 2;
        DrawMemberHp(i);
    }
}

void RejuvenateLeader() {
    if (PartyMembers() == 0) return;
    CharacterRecord& leader = Saved.party[0];
    if (leader.age <= kYoungestAge) return;
    --leader.age;
    DropYouthStats(leader);
    const uint32_t race = leader.Race();
    if (leader.age + 1 == AdultAge[race] || leader.age + 1 == OldAge[race]) ReloadYoungerLook(leader);
}
