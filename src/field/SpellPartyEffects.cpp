// The spells' effects on the party: healing, revival, the return to town, status cures,
// transparency, and the curse that turns the caster to stone.
#include <algorithm>
#include <utility>

#include "engine/Palette.h"
#include "field/Actor.h"
#include "field/FieldParty.h"
#include "field/FieldPending.h"
#include "field/PartyRecovery.h"
#include "field/MapLoadPending.h"
#include "field/Sheets.h"
#include "field/SpellBehaviours.h"
#include "field/SpellEffects.h"
#include "field/SpellMonsters.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

namespace {

enum PartyEffect : int {
    kPartyRegenerate = 0,
    kPartyRevive = 1,
    kPartyRejuvenate = 2,
    kPartyReturnToTown = 3,
    kPartyDoubleMaxHp = 4,
    kPartyCureStone = 5,
    kPartyCurePoison = 6,
    kPartyCureFreeze = 7,
    kPartyBanishBeings = 8,
    kPartyScareBeings = 9,
    kPartyHalveHp = 10,
    kPartyRestore = 11,
    kPartyCureCurse = 12,
    kPartyNothing = 13,
    kPartyTransparency = 14,
    kPartyPetrifyCaster = 15,
    kPartyTimedRegen = 16,
};

// Poison and curse are not counted, so a poisoned or cursed member still passes Able.
constexpr uint32_t kUnable = kStatusFrozen | kStatusStoned | kStatusDead;
constexpr int32_t kTimedRegenFrames = 70;
constexpr int kTransparencyPerInt = 5;
constexpr int kClearedSpell = 105;  // the spell whose choice a cure or revival takes back

// The saved count is capped at the slot count, which keeps the loops over it inside the party
// arrays.
int PartyCount() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartySlots)); }
bool Gone(int slot) { return (ActorTable[slot].flags & (kActorDying | kActorFree)) != 0; }
bool Able(int slot) { return (Saved.party[slot].status & kUnable) == 0; }

// Only the low seven bits of the item's magic byte are compared, so the spell is recognised
// whether or not the top bit is set. A slot number outside the items is left as it is.
void TakeBackClearedSpell(CharacterRecord& member) {
    if (member.magicSlot < 0 || member.magicSlot >= static_cast<int32_t>(kItemSlots)) return;
    if ((member.items[member.magicSlot].magic & 0x7F) == kClearedSpell) member.magicSlot = -1;
}

// A slot's data is spread over four parallel arrays; swapping fewer would give a member another's
// actor, sheet or shown status. Slot k + 1 must exist.
void SwapSlots(int k) {
    std::swap(ActorTable[k], ActorTable[k + 1]);
    std::swap(Saved.party[k], Saved.party[k + 1]);
    std::swap(PartySheetNames[k], PartySheetNames[k + 1]);
    std::swap(PartyStatusShown[k], PartyStatusShown[k + 1]);
}

// The member an effect names: the caster of the projectile being updated, or the member that is
// casting. Null when that member is no longer in the party.
CharacterRecord* EffectMember() {
    if (CurrentSpell == nullptr) return CurrentCharacter;
    for (int slot = 0; slot < PartyCount(); ++slot) {
        // The search goes by roster index because SwapSlots can move a member to another slot
        // while the projectile is in flight.
        if (static_cast<int>(Saved.party[slot].rosterIndex) == CurrentSpell->caster) return &Saved.party[slot];
    }
    return nullptr;
}

void MakeTransparent() {
    const CharacterRecord* caster = EffectMember();
    if (caster == nullptr) return;
    for (int slot = 0; slot < PartyCount(); ++slot) {
        if (Able(slot)) Saved.party[slot].status |= kStatusInvisible;
    }
    // The duration depends on the caster alone: an INT of 20 gives 100. A new cast overwrites the
    // remaining time instead of adding to it.
    TransparencyTimer = caster->stats[kStatInt] * kTransparencyPerInt;
    PlaySe(kSeTransparent);
}

void PetrifyCaster() {
    CharacterRecord* caster = EffectMember();
    if (caster == nullptr) return;
    caster->status |= kStatusStoned;
    PlaySe(kSePetrified);
    // The guest's petrification is also recorded in the script flags, beside the status bit.
    if (caster->rosterIndex == kGuestRosterIndex) Saved.scriptFlags[kFlagsWordGuestState] |= kFlagGuestLost;
}

}  // namespace

// Serves both projectiles and immediate casts; the effects that need a caster find it through
// EffectMember and do nothing without one. Numbers 13 and 17 to 31 have no effect.
void ApplyPartySpell(int effect) {
    switch (effect & 0x1F) {
        case kPartyRegenerate: RegenerateHp(1); break;
        case kPartyRevive: ReviveParty(); break;
        case kPartyRejuvenate: RejuvenateLeader(); break;
        case kPartyReturnToTown:
            FlashWhite(2);
            LeaveRequest = 1;
            break;
        case kPartyDoubleMaxHp: DoublePartyMaxHp(); break;
        case kPartyCureStone: ClearPartyStatusBits(kStatusStoned); break;
        case kPartyCurePoison: ClearPartyStatusBits(kStatusPoisoned); break;
        case kPartyCureFreeze: ClearPartyStatusBits(kStatusFrozen); break;
        case kPartyCureCurse: ClearPartyStatusBits(kStatusCursed); break;
        case kPartyBanishBeings:
            if (GameSpellEffects != nullptr) GameSpellEffects->RemoveFlaggedMonsters();
            break;
        case kPartyScareBeings: MagicalBeingsFlee(); break;
        case kPartyHalveHp: HalvePartyHp(); break;
        case kPartyRestore: RestoreParty(); break;
        case kPartyTransparency: MakeTransparent(); break;
        case kPartyPetrifyCaster: PetrifyCaster(); break;
        case kPartyTimedRegen:
            TimedRegen = kTimedRegenFrames;
            // The stun grows with the speed setting, from 6 at setting 0 to 60 at setting 9, and
            // is given to every party slot, whatever the member's status.
            for (int slot = 0; slot < PartyCount(); ++slot) ActorTable[slot].hitStun = (SpellSpeed() + 1) * 6;
            break;
        default: break;
    }
}

void ClearPartyStatusBits(uint32_t bits) {
    const int count = PartyCount();
    for (int slot = 0; slot < count; ++slot) {
        CharacterRecord& member = Saved.party[slot];
        // Members whose actor is dying or free are passed over and keep their bits.
        if (Gone(slot) || (member.status & bits) == 0) continue;
        member.status &= ~bits;
        TakeBackClearedSpell(member);
    }
    // Slot 0 never moves, so closing a gap takes at least two slots behind it.
    if (count < 3) return;
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int k = 1; k <= count - 2; ++k) {
            // Runs after the cure because Able reads the status just cleared: a member freed from
            // stone can move up at once. With slot 1 gone and 2 and 3 able, the first pass swaps 1
            // with 2, then 2 with 3, leaving the gap last; the next pass swaps nothing and ends
            // the loop. This happens even when nobody was cured.
            if (Gone(k) && Able(k + 1)) {
                SwapSlots(k);
                swapped = true;
            }
        }
    }
}

void ResetPartySpellStates() {
    Saved.leader.fireHeld = 0;
    CastCooldown = 0;
}
