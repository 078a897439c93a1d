/*
 * Contact searches walk VisibleActors, match a touched actor to its FieldObject and hand it to the
 * damage routines, which change HP, start deaths and leave pop-ups, effects and sounds behind.
 * KillMonster banks points in KindRewards, and AwardKindRewards later turns them into experience
 * once no actor of that kind is left. Order matters: FindTouchingMonster sets TouchedActor and
 * CurrentCharacter before MonsterTouched reads them, and CurrentSpellStrike must be filled before
 * a spell blow. A boss part loses its own HP and also lowers the shared BossPool, from which the
 * gauge is computed.
 */
#include "field/Combat.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/Random.h"
#include "field/Actor.h"
#include "field/FieldParty.h"
#include "field/FieldPending.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/ObjectBank.h"
#include "field/Popups.h"
#include "field/Wipes.h"
#include "gamedata/CharacterHistory.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

KindRewardState KindRewards = {};
int32_t BossPool = 0;
int32_t BossTotal = 0;
// Stays -1 until FindTouchingMonster first finds a monster, so MonsterTouched checks its range
// before indexing with it.
int32_t TouchedActor = -1;
SpellStrike CurrentSpellStrike;

namespace {

constexpr int kPartyActors = 4;
constexpr uint32_t kGuestRoster = 10;
constexpr uint32_t kRosterSlots = 10;
constexpr int kDyingFrames = 64;
constexpr int kHurtFrames = 4;
constexpr int kDodgeFrames = 8;
constexpr int kReactionHurt = 3;
constexpr int kReactionDodged = 7;
constexpr int kReactionResisted = 8;
constexpr int kDyingState = 6;
constexpr int kGaugeFull = 250;
constexpr int kBossRewardFactor = 100;
constexpr int kMinBossDivisor = 10;
constexpr int kRewardPauseFrames = 48;
constexpr uint32_t kMaxPoints = 65535;
constexpr uint16_t kGuestLostBit = 0x0100;
constexpr uint16_t kKindPresentBit = 0x0400;
// A member with one of these cannot train, and a guest who gets one is marked as lost.
constexpr uint32_t kUnable = kStatusFrozen | kStatusStoned | kStatusDead;

// Bits 7 to 10 of FieldFlags, so 0..15.
int SpeedSetting() { return (FieldFlags >> 7) & 15; }
bool BossPart(const Actor& a) { return a.link != kNoLink; }
bool GaugeShown() { return BossGauge.state == kGaugeShown; }
int PartyMembers() { return static_cast<int>(std::min<uint32_t>(Saved.partyCount, kPartyActors)); }

void MoveToBack(int member) {
    if (GameFieldParty != nullptr) GameFieldParty->MoveMemberToBack(member, false);
}

// The kill and death counts belong to the roster; the guest (and anything past the roster)
// keeps none.
CharacterHistory* History(uint32_t roster) { return roster < kRosterSlots ? &Warehouse.histories[roster] : nullptr; }

// Rosters -1 and 10 have no history, so their kills go uncounted. A stored count above the cap is
// first pulled down to it.
void CountKill(int32_t roster) {
    CharacterHistory* h = roster >= 0 ? History(static_cast<uint32_t>(roster)) : nullptr;
    if (h == nullptr) return;
    h->kills = std::min(h->kills, kMaxKills);
    if (h->kills < kMaxKills) ++h->kills;
}

// The party member whose roster index the spell carries; the leader when it left the party.
CharacterRecord& Caster() {
    for (int i = 0; i < PartyMembers(); ++i) {
        if (static_cast<int32_t>(Saved.party[i].rosterIndex) == CurrentSpellStrike.casterRoster) return Saved.party[i];
    }
    return Saved.party[0];
}

// The further the defence exceeds the attack, the larger the divisor: maxHp 800, attack 30 and
// defence 50 give 21, so a physical blow takes 38 and a magic one 800 / 168 = 4. A strong attack
// meets the divisor's floor of 10 and takes 80. The result is 0 unless the gauge is fully shown,
// and otherwise at least 1.
int BossDamage(const FieldObject& o, int a, int d, bool magicBlow) {
    if (!GaugeShown()) return 0;
    const int m = std::max(kMinBossDivisor, d - a + 1);
    const int damage = magicBlow ? o.maxHp / (8 * m) : o.maxHp / m;
    return std::max(1, damage);
}

void LowerBossPool(int damage) {
    // The pool may dip below zero here; the gauge update sets it back to 0.
    BossPool -= damage;
    UpdateBossGaugeFromPool();
}

// A damage number hopping up from (x, y); none when every pop-up is in use.
void DamageNumber(int value, int x, int y, int style) {
    const int index = FindFreePopup();
    if (index >= 0) Popups[index] = Popup{1, value, x, y, kPopupLife, style};
}

// A new field effect of its type, target and life; null when the table is full.
FieldEffect* NewEffect(int type, int target, int life) {
    const int index = AllocFieldEffect(type, target, life);
    return index >= 0 ? &FieldEffects[index] : nullptr;
}

// A model effect's turn and size.
void Spin(FieldEffect* e, int angleX, int angleY, int angleZ, float scale) {
    if (e == nullptr) return;
    e->angleX = static_cast<uint8_t>(angleX);
    e->angleY = static_cast<uint8_t>(angleY);
    e->angleZ = static_cast<uint8_t>(angleZ);
    e->scale = scale;
}

// Both shapes share one random turn, with the ring 64 further on: c = 15 gives 240 and 304, which
// the eight-bit cast in Spin wraps to 48. Width and height count 16-pixel cells, so times 8
// reaches the middle of the body.
void CriticalFlash(const Actor& a) {
    const int x = a.x + a.width * 8;
    const int y = a.y + a.height * 8;
    const int c = Random() % 16;
    const int shapes[2] = {kEffectCriticalFlash, kEffectCriticalRing};
    const float scales[2] = {0.6f, 0.3f};
    for (int k = 0; k < 2; ++k) {
        FieldEffect* e = NewEffect(shapes[k], kNoEffectTarget, 8);
        if (e == nullptr) continue;
        e->x = x;
        e->y = y;
        Spin(e, 0, 0, c * 16 + 64 * k, scales[k]);
    }
}

// Four sparks flying apart from a member that dodged or resisted.
void Sparks(int member, int type) {
    for (int n = 0; n < 4; ++n) {
        int speed[2];
        for (int& v : speed) {
            const int sign = Random() % 2 == 0 ? 1 : -1;
            // A draw of 11 gives 16 * 76.8 = 1228.8, rounded to 1229, before the sign.
            v = static_cast<int>(std::lround(sign * (5 + Random() % 16) * 76.8));
        }
        int angles[3];
        for (int& angle : angles) angle = (16 + Random() % 8) * 4;
        // The random draws come before this, so a full effect table does not change how many are
        // used.
        FieldEffect* e = NewEffect(type, member, 32);
        if (e == nullptr) continue;
        e->a = speed[0];
        e->b = speed[1];
        Spin(e, angles[0], angles[1], angles[2], 1.0f);
    }
}

void MarkGuestLost(const CharacterRecord& member) {
    if (member.rosterIndex == kGuestRoster) Saved.scriptFlags[kFlagsWordSpawns] |= kGuestLostBit;
}

// The first candidate of the visible actors from object actor 136 on that passes `fits` and
// whose `mask` meets the tester's hit mask; its object, or -1.
template <typename Fits>
int FindCandidate(int tester, Fits fits, bool targetMask, int* found = nullptr) {
    if (tester < 0 || tester >= kActorCount) return -1;
    const Actor& t = ActorTable[tester];
    // Actors are tried in list order, so the first one touching wins when several do. Dying and
    // free actors are skipped, which keeps a fading monster from striking or being struck.
    for (int i = 0; i < VisibleActorCount; ++i) {
        const int c = VisibleActors[i];
        if (c < kObjectActorBase || c == tester) continue;
        const Actor& a = ActorTable[c];
        if ((a.flags & kActorMonster) == 0 || (a.flags & (kActorDying | kActorFree)) != 0 || !fits(a)) continue;
        const int object = ObjectOfActor(c);
        if (object < 0) continue;
        // The tester offers its hit mask in both modes. The sword search tests it against the
        // candidate's target mask, the other searches against its hit mask.
        if (!ActorsTouch(t, a, t.hitMask, targetMask ? a.targetMask : a.hitMask)) continue;
        if (found != nullptr) *found = c;
        return object;
    }
    return -1;
}

// Hit stun doubles as a monster's grace time: while it is nonzero, the searches that use this test
// pass the monster over.
bool Strikable(const Actor& a) { return (a.flags & kActorUnstrikable) == 0 && a.hitStun == 0; }

}  // namespace

// ---- contact searches

int FindTouchingMonster(int actor) {
    int found = -1;
    const int object = FindCandidate(actor, Strikable, true, &found);
    if (object < 0) return -1;
    // Set before the type checks, so it names the touched actor even when they make the search
    // return -1.
    TouchedActor = found;
    const uint32_t type = static_cast<uint32_t>(FieldObjects[object].typeFlags);
    // A sword has no effect on a floating type and makes no sound. A marked type takes no damage
    // either, but is reported as struck with a sound, unless it is also sword-silent.
    if ((type & kTypeFloats) != 0) return -1;
    if ((type & kTypeMarked) != 0) {
        if ((type & kTypeSwordSilent) != 0) return -1;
        PlaySe(kSeSpellRepelled);
        return object;
    }
    // A sword is the blow of the member who holds it.
    if (actor >= kPartyActors && actor < 2 * kPartyActors) CurrentCharacter = &Saved.party[actor - kPartyActors];
    // Actors 4..7 are the swords of members 0..3, so actor 5 has just made party[1] current. The
    // blow takes its STR and critical skill from there.
    MonsterTouched(object, Blow::Sword);
    return object;
}

int CheckMonsterContact(int member) {
    // The test accepts everything, so a monster in hit stun still hurts by touch. Only the first
    // one touching is considered; if it is harmless, nobody is hurt in this call.
    const int object = FindCandidate(member, [](const Actor&) { return true; }, false);
    if (object < 0) return -1;
    const FieldObject& o = FieldObjects[object];
    if (o.param1 == 0 || (o.flags & kContactHarmless) != 0) return -1;
    MonsterHitsMember(member, object);
    return object;
}

int FindMonsterTouchingActor(int actor) { return FindCandidate(actor, Strikable, false); }

int FindMemberTouchedByObject() {
    if (CurrentActor == nullptr) return -1;
    const Actor& t = *CurrentActor;
    for (int i = 0; i < VisibleActorCount; ++i) {
        const int c = VisibleActors[i];
        if (c >= kPartyActors) continue;
        const Actor& a = ActorTable[c];
        // Members still in hit stun are passed over, so they cannot be reported again until it has
        // run out.
        if (a.hitStun == 0 && ActorsTouch(t, a, t.hitMask, a.hitMask)) return c;
    }
    return -1;
}

// ---- damage to monsters

void MonsterTouched(int object, Blow blow) {
    if (object < 0 || object >= kObjectCount) return;
    FieldObject& o = FieldObjects[object];
    Actor& own = ActorTable[kObjectActorBase + object];
    const bool boss = BossPart(own);
    const bool physical = blow == Blow::Sword || blow == Blow::SpellBlow;
    // Spell figures are the default. A sword replaces all three, while CasterInt replaces only the
    // attack, so the kill is still credited to casterRoster.
    int attack = CurrentSpellStrike.power;
    int32_t roster = CurrentSpellStrike.casterRoster;
    bool canCritical = blow == Blow::SpellBlow && CurrentSpellStrike.critical == 1;
    if (blow == Blow::Sword) {
        const CharacterRecord& member = CurrentCharacter != nullptr ? *CurrentCharacter : Saved.party[0];
        attack = member.stats[kStatStr];
        roster = static_cast<int32_t>(member.rosterIndex);
        canCritical = (member.flags & kSkillHardHit) != 0;
    } else if (blow == Blow::CasterInt) {
        attack = Caster().stats[kStatInt];
    }
    const int defence = physical ? o.param2 : o.param3;
    int damage = boss ? BossDamage(o, attack, defence, !physical) : std::max(0, attack - defence);
    // For a boss, the number and flash appear on the actor that was touched, which need not be the
    // one losing HP.
    const Actor& shown = boss && TouchedActor >= 0 && TouchedActor < kActorCount ? ActorTable[TouchedActor] : own;
    bool critical = false;
    if (canCritical && Random() % 4 == 0) {
        critical = true;
        CriticalFlash(shown);
        PlaySe(kSeCritical);
        // Doubling follows the subtraction of defence: attack 20 against 15 gives 5, then 10. A
        // blow of 0 stays 0 and is repelled below.
        damage *= 2;
    }
    // A body two cells wide puts the number at x + (32 - 24) / 2 - 12, which is x - 8.
    DamageNumber(damage, shown.x + (shown.width * 16 - 24) / 2 - 12, shown.y, critical ? 1 : 0);
    if (damage == 0) {
        PlaySe(kSeSpellRepelled);
        return;
    }
    // Only a monster not yet dying can be killed and credited. A blow on a dying one takes the
    // other branch, where HP stops at 0.
    if (o.hp <= damage && (own.flags & kActorDying) == 0) {
        KillMonster(kObjectActorBase + object);
        CountKill(roster);
    } else {
        o.hp = static_cast<uint16_t>(std::max(0, o.hp - damage));
        MemberHitReaction(kObjectActorBase + object);
    }
    if (boss) LowerBossPool(damage);
}

void SpellHitsMonster(int object) {
    if (object < 0 || object >= kObjectCount) return;
    FieldObject& o = FieldObjects[object];
    Actor& own = ActorTable[kObjectActorBase + object];
    const bool boss = BossPart(own);
    const int attack = CurrentSpellStrike.power;
    const int defence = o.param3;
    // An ordinary monster repels power that does not exceed its magic defence; a boss repels the
    // spell while its gauge is not shown.
    if ((!boss && attack <= defence) || (boss && !GaugeShown())) {
        PlaySe(kSeSpellRepelled);
        return;
    }
    // Power 40 against defence 25 takes 2 * 15 = 30.
    const int damage = 2 * (boss ? BossDamage(o, attack, defence, true) : attack - defence);
    if (o.hp <= damage) {
        KillMonster(kObjectActorBase + object);
        // KillMonster returns early for an actor already dying, so HP is cleared here as well.
        o.hp = 0;
    } else {
        o.hp = static_cast<uint16_t>(o.hp - damage);
        MemberHitReaction(kObjectActorBase + object);
    }
    if (boss) LowerBossPool(damage);
}

void KillMonster(int actor) {
    const int object = ObjectOfActor(actor);
    if (object < 0) return;
    Actor& a = ActorTable[actor];
    // A monster dies once: its points and its sound are not given again.
    if ((a.flags & (kActorDying | kActorFree)) != 0) return;
    FieldObject& o = FieldObjects[object];
    const bool boss = BossPart(a);
    // A negative reward counts as 0, and a boss part's is multiplied by 100: 30 becomes 3000. A
    // kind index outside 0..7 earns no points, but the monster still dies.
    const uint32_t reward = static_cast<uint32_t>(std::max(0, o.reward)) * (boss ? kBossRewardFactor : 1);
    if (o.killIndex >= 0 && o.killIndex < kKillKinds) {
        uint16_t& points = KindRewards.killPoints[o.killIndex];
        points = static_cast<uint16_t>(std::min<uint32_t>(points + reward, kMaxPoints));
    }
    PlaySe(boss ? kSeBossDies : kSeMonsterDies);
    a.state = kDyingState;
    a.stateTimer = kDyingFrames;
    a.hitStun = kDyingFrames;
    // This flag takes the monster out of the contact searches, yet KindPresent counts it until its
    // actor is free, so the kind's reward waits until then.
    a.flags |= kActorDying;
    o.hp = 0;
}

void UpdateBossGaugeFromPool() {
    if (BossPool < 0) {
        BossPool = 0;
        BossGauge.value = 0;
        return;
    }
    // A total of 1000 gives divisor 4, so a pool of 600 shows as 150. Totals below 500 give
    // divisor 1, so a pool of 400 shows as full until it falls below 250.
    const int32_t divisor = std::max(1, BossTotal / kGaugeFull);
    BossGauge.value = std::min(kGaugeFull, BossPool / divisor);
}

// ---- reactions

void MemberHitReaction(int actor) {
    if (actor < 0 || actor >= kActorCount) return;
    Actor& a = ActorTable[actor];
    // Only state 0 gives way to the hurt state. In any other state the actor carries on, but its
    // hit stun is renewed.
    if (a.state == 0) {
        a.state = kReactionHurt;
        a.stateTimer = kHurtFrames;
    }
    // The speed setting stretches the stun from 5 up to 20.
    a.hitStun = SpeedSetting() + 5;
    if (actor < kPartyActors) {
        PlaySe(kSeMemberHurt);
    } else {
        // States 1 and 2 pass the check above unchanged and get the stagger sound; a monster that
        // was in state 0 is in state 3 by now.
        PlaySe(a.state == 1 || a.state == 2 ? kSeMonsterStaggers : kSeMonsterHurt);
    }
}

void ActorHitReaction(int actor, int kind) {
    if (actor < 0 || actor >= kActorCount) return;
    Actor& a = ActorTable[actor];
    if (a.state == 0) {
        a.state = kind;
        a.stateTimer = kHurtFrames;
    }
    a.hitStun = SpeedSetting() + 5;
    if (kind == kReactionHurt) {
        PlaySe(kSeMemberHurt);
    } else if (kind == kReactionDodged || kind == kReactionResisted) {
        a.stateTimer = kDodgeFrames;
        PlaySe(kSeSpellRepelled);
    }
}

// ---- damage to members

void MonsterHitsMember(int member, int object) {
    if (member < 0 || member >= PartyMembers() || object < 0 || object >= kObjectCount) return;
    CharacterRecord& m = Saved.party[static_cast<size_t>(member)];
    const FieldObject& o = FieldObjects[object];
    const bool magic = (o.typeFlags & kTypeFloats) != 0;
    const int defence = m.stats[magic ? kStatMgr : kStatPrt];
    // An attack no higher than the defence still costs 1 HP.
    int64_t damage = o.param1 > defence ? o.param1 - defence : 1;
    if (BossGauge.state != kGaugeHidden) {
        // Unless the gauge is hidden, damage is a share of max HP in thousandths: maxHp 200,
        // param1 12 and defence 20 give 200 * 100 / 1000 = 20. The floor of 10 thousandths makes
        // it about 1% at least, and never below 1 HP.
        damage = std::max<int64_t>(1, static_cast<int64_t>(m.maxHp) * std::max(10, o.param1 * 10 - defence) / 1000);
    }
    int reaction = kReactionHurt;
    if (!magic && (m.flags & kSkillGuard) != 0 && Random() % 4 == 0) {
        reaction = kReactionDodged;
        Sparks(member, kEffectDodgeSpark);
        // Set after the minimums above, so a dodge costs no HP at all; the same holds for
        // resisting below.
        damage = 0;
    } else if (magic && (m.flags & kSkillBarrier) != 0 && Random() % 4 == 0) {
        reaction = kReactionResisted;
        Sparks(member, kEffectResistSpark);
        damage = 0;
    }
    // A magical being is spent by its touch.
    if (magic && (o.flags & kContactStaysAfterMagic) == 0) {
        // The actor is freed directly, without KillMonster, so the touch earns no kill points.
        // This happens even when the member resists.
        Actor& a = ActorTable[kObjectActorBase + object];
        a.flags = kActorFree;
        a.link = kNoLink;
    }
    if (damage >= static_cast<int64_t>(m.hp)) {
        MemberDies(member);
        DrawMemberHp(member);
        return;
    }
    // Damage is below hp here, so the unsigned subtraction cannot wrap.
    m.hp -= static_cast<uint32_t>(damage);
    const uint32_t contact = o.flags;
    bool moveBack = false;
    // The first matching bit wins: a contact with both freeze and poison only freezes. The hurt,
    // dodged or resisted reaction plays only when no status bit applies.
    if ((contact & kContactFreezes) != 0) {
        m.status |= kStatusFrozen;
        moveBack = true;
        PlaySe(kSePetrified);
    } else if ((contact & kContactPoisons) != 0) {
        m.status |= kStatusPoisoned;
        PlaySe(kSeCursed);
    } else if ((contact & kContactPetrifies) != 0) {
        m.status |= kStatusStoned;
        moveBack = true;
        PlaySe(kSePetrified);
    } else if ((contact & kContactCurses) != 0) {
        m.status |= kStatusCursed;
        PlaySe(kSeCursed);
    } else if ((contact & kContactKills) != 0) {
        MemberDies(member);
    } else {
        ActorHitReaction(member, reaction);
    }
    // After a killing contact, MemberDies has already marked the guest and moved the member, so
    // moveBack stays false there and marking again changes nothing.
    if ((m.status & kUnable) != 0) MarkGuestLost(m);
    if (moveBack) MoveToBack(member);
    DrawMemberHp(member);
}

void MemberDies(int member) {
    if (member < 0 || member >= kPartyActors) return;
    Actor& a = ActorTable[member];
    a.state = kDyingState;
    a.stateTimer = kDyingFrames;
    a.hitStun = kDyingFrames;
    a.flags |= kActorDying;
    CharacterRecord& m = Saved.party[member];
    m.hp = 0;
    // Assigned rather than added, so death wipes out poison, curse and the other states.
    m.status = kStatusDead;
    if (CharacterHistory* h = History(m.rosterIndex); h != nullptr && h->deaths < kMaxDeaths) ++h->deaths;
    MarkGuestLost(m);
    MoveToBack(member);
    PlaySe(kSeMemberDies);
}

// ---- the reward of a wiped-out kind

namespace {

bool KindPresent(int kind) {
    for (int actor = kObjectActorBase; actor < kActorCount; ++actor) {
        const Actor& a = ActorTable[actor];
        if ((a.flags & kActorMonster) == 0 || (a.flags & kActorFree) != 0) continue;
        const int object = ObjectOfActor(actor);
        if (object >= 0 && FieldObjects[object].killIndex == kind) return true;
    }
    return false;
}

// Callers loop below PartyMembers, which is capped at 4, so the index fits both the actor table's
// party entries and the party.
bool AbleToTrain(int member) {
    const Actor& a = ActorTable[member];
    return (a.flags & (kActorDying | kActorFree)) == 0 && (Saved.party[member].status & kUnable) == 0;
}

// A stat without what the first three equipped items add.
int32_t BaseStat(const CharacterRecord& m, uint32_t stat) {
    int32_t value = m.stats[stat];
    for (uint32_t slot = 0; slot < kEquipmentSlots; ++slot) {
        if (!m.items[slot].Empty()) value -= m.items[slot].planets[stat];
    }
    return value;
}

void StyleIcon(int member, int icon) {
    if (FieldEffect* e = NewEffect(kEffectStyleChange, member, 128)) e->a = icon;
}

// A member who fought only with the sword grows stronger, one who only cast grows wiser.
void TrainFightingStyle(int member) {
    CharacterRecord& m = Saved.party[member];
    const int32_t limit = static_cast<int32_t>(m.statMax);
    const int32_t str = BaseStat(m, kStatStr);
    const int32_t intelligence = BaseStat(m, kStatInt);
    // The limit applies to the stats without equipment and in both directions, hence the absolute
    // values. At the limit nothing moves and the fight marks are kept.
    if (std::abs(str) == limit || std::abs(intelligence) == limit) return;
    // Training moves one point between the two stats: style 1 turns STR 12 and INT 9 into 13 and
    // 8. Styles 0 and 3 move nothing, but the marks are still cleared.
    const uint32_t style = m.fightMarks & 3;
    if (style == 1) {
        ++m.stats[kStatStr];
        --m.stats[kStatInt];
        StyleIcon(member, 0);
    } else if (style == 2) {
        --m.stats[kStatStr];
        ++m.stats[kStatInt];
        StyleIcon(member, 1);
    }
    m.fightMarks &= ~3u;
}

void PayKind(int kind) {
    // Scenario 0 pays nothing, though AwardKindRewards still ends the tracking of the kind.
    if (Saved.scenarioNumber == 0) return;
    // 240 points give a base of 24. Two able members with kSkillExpGain add 12 each, for a reward
    // of 48. Even a kind without points pays 1.
    const uint32_t base = std::max<uint32_t>(1, KindRewards.killPoints[kind] / 10u);
    uint32_t reward = base;
    for (int i = 0; i < PartyMembers(); ++i) {
        if (AbleToTrain(i)) TrainFightingStyle(i);
    }
    ScriptRun.rewardPause = 1;
    ScriptRun.rewardFrames = kRewardPauseFrames;
    for (int i = 0; i < PartyMembers(); ++i) {
        if (!AbleToTrain(i) || (Saved.party[i].flags & kSkillExpGain) == 0) continue;
        reward += base / 2;
        AllocFieldEffect(kEffectBonus, i, kPopupLife);
    }
    RewardNumber.amount = reward;
    PlaySe(kSeReward);
    // The sum is formed in 32 bits and capped before narrowing: 65000 + 1000 is stored as 65535.
    ScenarioEarned.experience = static_cast<uint16_t>(std::min<uint32_t>(ScenarioEarned.experience + reward, kMaxPoints));
}

}  // namespace

void AwardKindRewards() {
    if (KindRewards.trackingOn == 0 || MapExitFlag != 0) return;
    for (int kind = 0; kind < kKillKinds; ++kind) {
        // One call pays at most one kind. Kinds wiped out together are paid on successive calls,
        // lowest index first, each with its own reward number and pause.
        if (KindRewards.tracked[kind] == 0 || KindPresent(kind)) continue;
        PayKind(kind);
        KindRewards.tracked[kind] = 0;
        if (std::none_of(std::begin(KindRewards.tracked), std::end(KindRewards.tracked), [](uint32_t t) { return t != 0; })) {
            // Runs once the last tracked kind is paid: scripts see the bit drop, later calls
            // return at once, and a shown boss gauge starts to slide out.
            Saved.scriptFlags[kFlagsWordSpawns] &= static_cast<uint16_t>(~kKindPresentBit);
            KindRewards.trackingOn = 0;
            if (BossGauge.state == kGaugeShown) BossGauge.state = kGaugeSlidingOut;
        }
        return;
    }
}

// The leading :: picks the free function; without it the method would call itself without end.
void ScriptEngine::AwardKindRewards() { ::AwardKindRewards(); }

// The gauge value is derived from the pool and the total, so all three are cleared together.
void ResetBossGauge() {
    BossGauge = BossGaugeState{};
    BossPool = 0;
    BossTotal = 0;
}

void ResetSpawnAndKillCounters() { KindRewards = KindRewardState{}; }
