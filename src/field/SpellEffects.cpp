/*
 * Keeps the pool of live spell instances and advances it once per Update. Each used record is tied
 * to one actor by its place in the pool, and actor 0 marks a free record. Update points
 * CurrentSpell and CurrentActor at one record at a time; UpdateInstance then counts its life,
 * tests it against monsters, runs its behaviour and advances its picture. Children are spawned and
 * instances ended through the same pointers. A spawn takes a unit of CasterQuota and
 * EndSpellRecord returns it. Frame tables from the archive supply images, sizes and masks.
 */
#include "field/SpellEffects.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/BlockLock.h"
#include "engine/ByteReader.h"
#include "engine/DataArchive.h"
#include "engine/GameGlobals.h"
#include "engine/GlobalBlock.h"
#include "engine/Log.h"
#include "field/Actor.h"
#include "field/Combat.h"
#include "field/FieldCommandBar.h"
#include "field/FieldMap.h"
#include "field/FieldParty.h"
#include "field/FieldView.h"
#include "field/MapLoadPending.h"
#include "field/RunLists.h"
#include "field/SpellPaths.h"
#include "field/SpellBehaviours.h"
#include "field/SpellMonsters.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "sound/SoundEffects.h"
#include "sound/SoundIds.h"

SpellEffects* GameSpellEffects = nullptr;
// Units left per roster index. They are zero until ResetSpellInstances fills them, so nothing can
// be cast before the first reset.
int32_t CasterQuota[kCasterSlots] = {};
SpellInstance SpellInstances[kSpellInstances] = {};
SpellInstance* CurrentSpell = nullptr;
// Read for children as well as casts: a behaviour has to set its fields before it calls SpawnChild
// or SpawnEffect.
SpellSpawnParamBlock SpellSpawnParams = {};

namespace {

constexpr int32_t kDyingFrames = 64;
constexpr int32_t kStateDying = 6;

const char* const kFrameTableNames[kSpellFrameTables] = {
    "C_MAGIC0.MON", "C_MAGIC1.MON", "C_MAGIC2.MON", "C_MAGIC3.MON", "C_MAGIC4.MON",
    "C_MAGIC5.MON", "C_MAGIC6.MON", "C_MAGIC7.MON", "C_MAGIC8.MON", "C_MAGIC9.MON",
    "C_MAGICA.MON", "C_MAGICB.MON", "C_MAGICC.MON", "C_MAGICD.MON", "C_MAGICE.MON",
};

bool Strikable(int index, int self) {
    if (index < kFirstObjectActor || index == self) return false;
    const Actor& a = ActorTable[index];
    if ((a.flags & kActorMonster) == 0) return false;
    // A monster freed earlier in this frame may still stand in the visible list.
    if ((a.flags & (kActorDying | kActorUnstrikable | kActorFree)) != 0) return false;
    return a.hitStun == 0;
}

// A projectile that a monster turns away fades out where it is.
void StartDying(Actor& a) {
    // The flag takes the actor out of Strikable. For a projectile, UpdateInstance then counts the
    // timer down and ends the record, so its quota unit stays taken for the 64 updates of the
    // fade.
    a.state = kStateDying;
    a.stateTimer = kDyingFrames;
    a.flags |= kActorDying;
}

void EndSpellRecord(SpellInstance& spell) {
    if (spell.actor >= kFirstSpellActor && spell.actor <= kLastSpellActor) {
        ActorTable[spell.actor].flags = kActorFree;
    }
    spell.actor = 0;
    // The refund goes by the caster alone, not by whether the actor was live, so end a record
    // once; the cap keeps the quota within the budget.
    if (spell.caster >= 0 && spell.caster < kCasterSlots && CasterQuota[spell.caster] < kCasterBudget) {
        ++CasterQuota[spell.caster];
    }
}

}  // namespace

// Bits 7 to 10 of FieldFlags: 0x180 gives 3, and 10 to 15 count as 9. Larger values mean longer
// lives, since spawns multiply the life base by speed + 1.
int SpellSpeed() { return std::min((FieldFlags >> 7) & 15, 9); }

bool ParseFrameTable(const uint8_t* data, size_t size, int table, SpriteFrame out[kFramesPerTable],
                     RunListBatch* runs) {
    const SpriteFrame empty{kNoImage, 0, 0, 0, 0, 0, 0, 0, kNoRunList};
    // Blanked first and filled only at the end, so a wrong size, an image beyond the sheet or a
    // short read leaves a table of empty frames and not a half-read one.
    std::fill(out, out + kFramesPerTable, empty);
    if (size != kFrameTableFileSize) return false;
    ByteReader in(data, size);
    SpriteFrame frames[kFramesPerTable];
    for (SpriteFrame& f : frames) {
        const uint16_t image = in.U16();
        const uint16_t hit = in.U16();
        const uint16_t target = in.U16();
        const uint8_t width = in.U8();
        const uint8_t height = in.U8();
        f = {image, hit, MirrorMask(hit, width), target, MirrorMask(target, width), width, height, 0, kNoRunList};
        if (image == kNoImage) continue;
        // Images of this one table count from kSecondHalfImages, so the shift comes before the
        // range check. One image out of range rejects the whole table.
        const uint32_t shown = image + (table == kSecondHalfTable ? kSecondHalfImages : 0u);
        if (shown >= kMagicSheetCells) return false;
        f.image = static_cast<uint16_t>(shown);
    }
    if (in.Failed()) return false;
    for (SpriteFrame& f : frames) {
        if (runs != nullptr && f.image != kNoImage) f.runList = runs->Magic(f.image, f.width, f.height);
    }
    std::copy(frames, frames + kFramesPerTable, out);
    return true;
}

SpellEffects::~SpellEffects() {
    for (GlobalBlock*& block : tables_) {
        delete block;
        block = nullptr;
    }
}

bool SpellEffects::Create() {
    for (GlobalBlock*& block : tables_) {
        if (block == nullptr) block = new GlobalBlock;
        if (!block->Allocate(kFrameTableBlockBytes)) return false;
    }
    return true;
}

void SpellEffects::LoadFrameTables() {
    OpenTownArchive();
    RunListCursor = 0;
    // The magic sheet stays as it is through all fifteen tables: a picture that several frames
    // show, in one table or another, is compiled once.
    RunListBatch runs;
    for (int t = 0; t < kSpellFrameTables; ++t) {
        uint8_t file[kFrameTableFileSize + 1];
        size_t loaded = 0;
        const bool read = LoadArchiveFile(kFrameTableNames[t], file, sizeof file, &loaded);
        // A failed read is passed on as size 0: the parse rejects it but still blanks the table,
        // and the loop goes on with the next one.
        if (!SetFrameTable(t, file, read ? loaded : 0, runs)) {
            LogFault(LogChannel::Sheets, kFrameTableNames[t],
                     read ? "not a frame table of 256 frames on the magic sheet" : "missing or unreadable");
        }
    }
    RunListMark = RunListCursor;
}

bool SpellEffects::SetFrameTable(int table, const uint8_t* file, size_t size) {
    RunListBatch runs;
    return SetFrameTable(table, file, size, runs);
}

bool SpellEffects::SetFrameTable(int table, const uint8_t* file, size_t size, RunListBatch& runs) {
    if (table < 0 || table >= kSpellFrameTables) return false;
    BlockLock block(tables_[table], kFrameTableBlockBytes);
    return block && ParseFrameTable(file, size, table, block.As<SpriteFrame>(), GameFieldMap != nullptr ? &runs : nullptr);
}

// Returns a copy because the block is locked only inside this function; a bad table, frame number
// or lock gives an empty frame.
SpriteFrame SpellEffects::Frame(int table, int n) const {
    SpriteFrame f{kNoImage, 0, 0, 0, 0, 0, 0, 0, kNoRunList};
    if (table < 0 || table >= kSpellFrameTables || n < 0 || n >= kFramesPerTable) return f;
    BlockLock block(tables_[table], kFrameTableBlockBytes);
    if (block) f = block.As<SpriteFrame>()[n];
    return f;
}

void SpellEffects::SetActorFrame(int n, int table, Actor& actor) {
    const SpriteFrame f = Frame(table, n);
    actor.image = f.image;
    actor.width = f.width;
    actor.height = f.height;
    actor.runList = f.runList;
    actor.hitMask = (actor.flags & kActorMirrored) != 0 ? f.hitMaskMirrored : f.hitMask;
}

int SpellEffects::GetEffectWidth(int visual) const {
    const SpellVisual* v = FindSpellVisual(visual);
    if (v == nullptr) return 0;
    const int width = Frame(v->frameTable, v->firstFrame).width;
    return v->frameTable == kSecondHalfTable ? width / 2 : width;
}

void SpellEffects::Update() {
    if (FieldMenuOpen != 0 || !AppActive) return;
    // A child spawned during the pass may take a record further on in the pool, and is then
    // updated in this same pass.
    for (SpellInstance& spell : SpellInstances) {
        if (spell.actor < kFirstSpellActor || spell.actor > kLastSpellActor) {
            spell.actor = 0;
            continue;
        }
        CurrentSpell = &spell;
        CurrentActor = &ActorTable[spell.actor];
        UpdateInstance(spell);
    }
    CurrentSpell = nullptr;
}

void SpellEffects::UpdateInstance(SpellInstance& spell) {
    Actor& actor = *CurrentActor;
    if ((actor.flags & kActorDying) != 0) {
        if (--actor.stateTimer <= 0) {
            actor.stateTimer = 0;
            actor.state = 0;
            EndCurrentSpell();
        }
        return;
    }
    // Life counts even during the start delay. It ends exactly on 0: a life of 1 ends here before
    // it can hit, while a life of 0 goes to -1 and sets no limit.
    if (--spell.life == 0) {
        EndCurrentSpell();
        return;
    }
    if ((actor.flags & kActorHidden) == 0) {
        const int hit = HitTestMonsters(spell.actor);
        // -2 means the projectile has just begun to fade and keeps its record. A hit by a piercing
        // instance falls through, so it still moves in this update.
        if (hit == -2) return;
        if (hit >= 0 && spell.piercing == 0) {
            if (spell.behaviour == kBehaviourShell) {
                TurnShellIntoBlast();
            } else {
                EndCurrentSpell();
            }
            return;
        }
    }
    if (spell.startDelay > 0) {
        if (AutoScroll != 0 && spell.behaviour == kBehaviourScrollShot) AnchorAboveCaster();
        --spell.startDelay;
    } else {
        RunSpellBehaviour();
    }
    // The behaviour may have ended the instance; its actor is then free and must not get a new
    // picture.
    if (spell.actor != 0) AdvanceFrame();
}

void SpellEffects::AdvanceFrame() {
    SpellInstance& s = *CurrentSpell;
    if (s.frameCount == 0) return;
    if (s.frameCountdown > 0) {
        --s.frameCountdown;
        return;
    }
    // First frame 40 with 3 frames runs 40, 41, 42, 40. The countdown includes 0, so a period of 4
    // changes the picture on each fifth update.
    s.frame = s.frame == s.firstFrame + s.frameCount - 1 ? s.firstFrame : s.frame + 1;
    s.frameCountdown = s.framePeriod;
    SetActorFrame(s.frame, s.frameTable, *CurrentActor);
}

// The first touching monster in the visible list decides. The result is its object number when the
// hit counts, -1 when nothing stops the projectile and -2 when it was turned away.
int SpellEffects::HitTestMonsters(int own) {
    if (own < kFirstSpellActor || own > kLastSpellActor || CurrentSpell == nullptr) return -1;
    SpellInstance& spell = *CurrentSpell;
    Actor& projectile = ActorTable[own];
    const auto bounce = [&]() {
        StartDying(projectile);
        PlaySe(kSeSpellRepelled);
        return -2;
    };
    for (int k = 0; k < VisibleActorCount && k < kActorCount; ++k) {
        const int index = VisibleActors[k];
        if (!Strikable(index, own)) continue;
        Actor& struck = ActorTable[index];
        if (!ActorsTouch(projectile, struck, projectile.hitMask, struck.targetMask)) continue;
        TouchedActor = index;
        const int object = ObjectOfActor(index);
        const uint32_t type = MonsterTypeFlags(object);
        // Tested before the class mask, so repelling wins even when the mask matches. A piercing
        // instance passes on with -1. A magical being starts to fade in either case, unless its
        // contact flag keeps it.
        if ((type & kTypeRepelsSpells) != 0) {
            if ((type & kTypeMagicalBeing) != 0 && (MonsterContactFlags(object) & kContactStaysAfterMagic) == 0) {
                StartDying(struck);
            }
            return spell.piercing != 0 ? -1 : bounce();
        }
        if ((type & static_cast<uint32_t>(spell.classMask)) != 0) {
            ApplyToMonster(object, spell.monsterEffect);
            return object;
        }
        // A monster whose type the mask misses takes no effect but still uses up a shot that is
        // not piercing: type 4 against mask 3, for example.
        if (type != 0) return object;
        // Only monsters of type 0 get here: a kill-any effect is lowered to plain damage, and
        // shots with other effects are turned away unless piercing.
        if ((spell.monsterEffect & 0x7F) == kEffectKillAny) {
            ApplyToMonster(object, kEffectDamage);
            return object;
        }
        return spell.piercing != 0 ? object : bounce();
    }
    return -1;
}

void SpellEffects::ApplyToAllMonsters(int effect, int classMask) {
    if ((effect & 0x3F) >= kEffectPartyBit) {
        ApplyPartySpell(effect);
        return;
    }
    for (int k = 0; k < VisibleActorCount && k < kActorCount; ++k) {
        const int index = VisibleActors[k];
        if (!Strikable(index, -1)) continue;
        const int object = ObjectOfActor(index);
        const uint32_t type = MonsterTypeFlags(object);
        if ((type & kTypeRepelsSpells) != 0) {
            PlaySe(kSeSpellRepelled);
        } else if ((type & static_cast<uint32_t>(classMask)) != 0) {
            ApplyToMonster(object, effect);
        }
    }
}

void SpellEffects::ApplyToMonster(int object, int effect) { ApplyMonsterEffect(object, effect); }

void SpellEffects::RemoveFlaggedMonsters() {
    for (int index = kFirstObjectActor; index < kFirstObjectActor + kFieldObjects; ++index) {
        Actor& a = ActorTable[index];
        if ((a.flags & (kActorMonster | kActorFree)) != kActorMonster) continue;
        if ((MonsterTypeFlags(ObjectOfActor(index)) & kTypeMagicalBeing) != 0) a.flags = kActorFree;
    }
}

void SpellEffects::Reset() { ResetSpellInstances(); }

SpellInstance* SpellEffects::TakeHighestFree() {
    for (int i = kSpellInstances - 1; i >= 0; --i) {
        if (SpellInstances[i].actor == 0) return &SpellInstances[i];
    }
    return nullptr;
}

// The child takes what the parent strikes with and how long it has left; its caster pays.
void SpellEffects::FillChild(SpellInstance& child, int x, int y) {
    const SpellInstance& parent = *CurrentSpell;
    child.power = parent.power;
    child.classMask = parent.classMask;
    child.monsterEffect = parent.monsterEffect;
    child.piercing = parent.piercing;
    child.caster = parent.caster;
    // A life base of 0 hands on the parent's remaining life; at speed 3 a base of 5 gives 20.
    child.life = SpellSpawnParams.lifeBase != 0 ? SpellSpawnParams.lifeBase * (SpellSpeed() + 1) : parent.life;
    PlaceSpellActor(child, CurrentActor->flags, CurrentActor->priority, x, y);
    --CasterQuota[parent.caster];
}

void SpellEffects::SpawnChild(int x, int y) {
    if (CurrentSpell == nullptr || !CasterHasQuota(CurrentSpell->caster)) return;
    SpellInstance* child = TakeHighestFree();
    if (child == nullptr) return;
    const SpellInstance& parent = *CurrentSpell;
    // Behaviour, direction, target, a to d and the delay come from SpellSpawnParams, not from the
    // parent.
    StartSpellRecord(*child);
    child->visual = parent.visual;
    child->frameTable = parent.frameTable;
    child->frame = child->firstFrame = parent.frame;
    child->frameCount = parent.frameCount;
    child->frameCountdown = parent.frameCountdown;
    child->framePeriod = parent.framePeriod;
    FillChild(*child, x, y);
}

void SpellEffects::SpawnEffect(int x, int y, int visual) {
    if (CurrentSpell == nullptr || !CasterHasQuota(CurrentSpell->caster)) return;
    if (FindSpellVisual(visual) == nullptr) return;
    SpellInstance* child = TakeHighestFree();
    if (child == nullptr) return;
    StartSpellRecord(*child);
    SetSpellVisual(*child, visual);
    FillChild(*child, x, y);
}

void SpellEffects::FollowPathA() { FollowPath(false); }
void SpellEffects::FollowPathB() { FollowPath(true); }

void SpellEffects::FollowPath(bool lower) {
    if (IsSpellOffScreen()) {
        EndCurrentSpell();
        return;
    }
    SpellInstance& s = *CurrentSpell;
    const PathPoint16* path = lower ? WavePathB() : WavePathA();
    // Brings a negative d into range too: -1 becomes the last point.
    const int i = ((s.d % kWavePathPoints) + kWavePathPoints) % kWavePathPoints;
    int j = i + PathStep[SpellSpeed()];
    int dx = 0;
    // On wrapping, the path's x falls back to its start, so one lap width is added to keep the
    // step going forward.
    if (j >= kWavePathPoints) {
        j -= kWavePathPoints;
        dx = kWaveLapWidth;
    }
    dx += path[j].x - path[i].x;
    const int dy = path[j].y - path[i].y;
    s.d = j;
    Actor& a = *CurrentActor;
    a.x += s.direction == 0 ? -dx : dx;
    a.y += dy;
    RecomputeSpellCell();
}

void StartSpellRecord(SpellInstance& s) {
    const SpellSpawnParamBlock& p = SpellSpawnParams;
    s = SpellInstance{};
    // The index comes from the record's place, so s must be an element of SpellInstances, not a
    // copy. Fields not set here are at their defaults for the caller to fill.
    s.actor = kFirstSpellActor + static_cast<int>(&s - SpellInstances);
    s.behaviour = p.behaviour;
    s.direction = p.direction;
    s.target = p.target;
    s.a = p.a;
    s.b = p.b;
    s.c = p.c;
    s.d = p.d;
    s.startDelay = p.startDelay;
}

void PlaceSpellActor(SpellInstance& s, uint16_t flags, int priority, int x, int y) {
    Actor& a = ActorTable[s.actor];
    a = Actor{};
    a.flags = flags;
    a.link = 0xFFFF;
    a.priority = priority;
    a.object = s.actor - kFirstSpellActor;
    // Needs the flags set above to choose the hit mask, and supplies the height for the row below:
    // y = 64 with height 2 gives row 4 + 2 - 1 = 5, the bottom row.
    if (GameSpellEffects != nullptr) GameSpellEffects->SetActorFrame(s.frame, s.frameTable, a);
    a.x = x;
    a.y = y;
    a.col = x / 16;
    a.row = y / 16 + a.height - 1;
}

bool CasterHasQuota(int caster) {
    return caster >= 0 && caster < kCasterSlots && CasterQuota[caster] > 0;
}

void SetSpellVisual(SpellInstance& s, int visual) {
    const SpellVisual* v = FindSpellVisual(visual);
    if (v == nullptr) return;
    s.visual = visual;
    s.frameTable = v->frameTable;
    s.firstFrame = s.frame = v->firstFrame;
    s.frameCount = v->frameCount;
    s.frameCountdown = v->frameDelay;
    // The first change waits frameDelay, later ones twice that, with a minimum of 1: a delay of 3
    // gives 6.
    s.framePeriod = std::max(1, 2 * static_cast<int>(v->frameDelay));
}

void EndCurrentSpell() {
    // CurrentSpell keeps pointing at the record; callers tell from its actor of 0 that it has
    // ended.
    if (CurrentSpell != nullptr) EndSpellRecord(*CurrentSpell);
}

// Map loading and the scripts' spell reset: every instance and projectile actor freed, the budgets
// full, transparency over.
void ResetSpellInstances() {
    // Records are wiped without EndSpellRecord, since the quotas are filled as a whole below.
    for (SpellInstance& spell : SpellInstances) spell = SpellInstance{};
    for (int index = kFirstSpellActor; index <= kLastSpellActor; ++index) {
        Actor& a = ActorTable[index];
        a.flags = kActorFree;
        a.state = 0;
        a.stateTimer = 0;
        a.hitStun = 0;
        a.link = 0xFFFF;
    }
    std::fill(std::begin(CasterQuota), std::end(CasterQuota), kCasterBudget);
    TransparencyTimer = 0;
    for (CharacterRecord& member : Saved.party) member.status &= ~kStatusInvisible;
    CurrentSpell = nullptr;
}

void LoadSpellFrameTables() {
    if (GameSpellEffects != nullptr) GameSpellEffects->LoadFrameTables();
}
