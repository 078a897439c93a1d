#pragma once
// Spell instances and their effects on the field. Every live projectile is a SpellInstance paired
// with actor 8 + i; each scenario frame ages them, tests them against the monsters in view,
// applies their effects, moves them by their behaviour and animates them. The class owns the
// spells' fifteen frame tables, loaded from the main archive at departure.
#include <cstddef>
#include <cstdint>

#include "field/ObjectBank.h"

class GlobalBlock;
class RunListBatch;
struct Actor;

constexpr int kSpellInstances = 128;
constexpr int kFirstSpellActor = 8;
constexpr int kLastSpellActor = kFirstSpellActor + kSpellInstances - 1;  // 135
constexpr int kSpellFrameTables = 15;
// Table 14's images lie in the second half of the magic sheet.
constexpr int kSecondHalfTable = 14;
constexpr uint16_t kSecondHalfImages = 1024;
constexpr int kMagicSheetCells = 2048;
constexpr size_t kFrameTableFileSize = kPatternFileBytes;  // 256 records of 8 bytes
constexpr int kFramesPerTable = kPatternCount;
constexpr size_t kFrameTableBlockBytes = kFramesPerTable * sizeof(SpriteFrame);  // 5,120

// The caster budgets: one per roster index (10 the guest); every live instance holds one unit.
constexpr int kCasterSlots = 11;
constexpr int32_t kCasterBudget = 32;
extern int32_t CasterQuota[kCasterSlots];

struct SpellInstance {
    int32_t actor;          // 8..135; 0 a free record
    int32_t piercing;       // a hit neither ends nor bounces it
    int32_t target;         // a monster actor (-1 none), or a member's roster index
    int32_t caster;         // roster index
    int32_t life;           // ends when it reaches exactly 0
    int32_t children;
    int32_t behaviour;
    int32_t direction;      // a direction code, an orbit point or a side
    int32_t frame;
    int32_t firstFrame;
    int32_t frameTable;     // 0..14
    int32_t frameCount;     // 0: not animated
    int32_t power;
    int32_t classMask;
    int32_t monsterEffect;
    int32_t visual;
    int32_t frameCountdown;
    int32_t framePeriod;
    int32_t a, b, c, d;     // the behaviour's own values
    int32_t startDelay;
};
static_assert(sizeof(SpellInstance) == 92);
extern SpellInstance SpellInstances[kSpellInstances];
// The instance being updated (its actor is CurrentActor); null between updates.
extern SpellInstance* CurrentSpell;

// What a cast fills and every spawn copies into its new instance.
struct SpellSpawnParamBlock {
    uint16_t flags;
    int32_t visual;
    int32_t target;
    int32_t lifeBase;   // life = (speed setting + 1) x lifeBase; 0 unlimited
    int32_t children;
    int32_t behaviour;
    int32_t direction;
    int32_t power;
    int32_t classMask;
    int32_t monsterEffect;
    int32_t piercing;
    int32_t a, b, c, d;
    int32_t startDelay;
    int32_t offsetX, offsetY;
};
extern SpellSpawnParamBlock SpellSpawnParams;

// One row of the visual table.
struct SpellVisual {
    uint8_t frameTable;
    uint8_t firstFrame;
    uint8_t frameCount;
    uint8_t frameDelay;
    uint8_t mirrorable;
    uint8_t sound;      // played when an instance spawns; 0 none
};
constexpr int kSpellVisuals = 158;
extern const SpellVisual SpellVisualTable[kSpellVisuals];
// Named visuals.
enum : int {
    kVisualMeteorBlast = 36,
    kVisualShellBlast = 38,
    kVisualFullSpeedShot = 67,
    kVisualHeadingSide = 69,
    kVisualHeadingUp = 70,
    kVisualHeadingDown = 71,
    kVisualHeadingDiagonal = 72,
    kVisualLobLanding = 96,
    kVisualSwordBlow = 154,
};
// The visual's row, or null outside the table.
const SpellVisual* FindSpellVisual(int visual);

// The speed setting (bits 7..10 of FieldFlags), kept within the tables' 0..9.
int SpellSpeed();

// Monster effects and party effects that name things by number.
enum : int {
    kEffectStrikeAll = 0x80,   // cast byte: the effect strikes every visible monster at once
    kEffectPartyBit = 0x20,
    kEffectDamage = 3,
    kEffectKill = 4,
    kEffectKillAny = 14,
    kEffectSwordBlow = 20,
};

// Turns a 2,048-byte frame-table file into 256 frames: masks and their mirrored forms, and for
// frames that show something the image number (plus 1,024 for table 14) and its compiled run
// list (from `runs`; none without). False, with every frame empty, when the file is not of that
// exact size or an image lies beyond the magic sheet.
bool ParseFrameTable(const uint8_t* data, size_t size, int table, SpriteFrame out[kFramesPerTable],
                     RunListBatch* runs);

class SpellEffects {
public:
    SpellEffects() = default;
    ~SpellEffects();
    SpellEffects(const SpellEffects&) = delete;
    SpellEffects& operator=(const SpellEffects&) = delete;

    // The fifteen frame-table blocks; false when one cannot be allocated.
    bool Create();
    // C_MAGIC0.MON .. C_MAGICE.MON from the main archive into tables 0..14; the run lists of the
    // map's own sprites start after theirs. A missing or damaged member leaves its table empty.
    void LoadFrameTables();
    // Installs table t from the bytes of its file (tests, the loader); false, with the table
    // empty, when the file is refused.
    bool SetFrameTable(int table, const uint8_t* file, size_t size);
    // Once a scenario frame.
    void Update();

    // Frame n of a table into an actor (its hit mask mirrored when the actor is).
    void SetActorFrame(int n, int table, Actor& actor);
    // A copy of frame n of a table; an empty frame outside the tables.
    SpriteFrame Frame(int table, int n) const;
    // The width in cells of the visual's first frame, halved for table 14.
    int GetEffectWidth(int visual) const;

    // A cast's immediate effect on every visible monster of the classes, or a party effect.
    void ApplyToAllMonsters(int effect, int classMask);
    // One effect on one monster (object index).
    void ApplyToMonster(int object, int effect);
    // Every instance and projectile actor freed, the budgets full, transparency over.
    void Reset();
    // Every magical being in view vanishes.
    void RemoveFlaggedMonsters();
    // Sub-projectiles of the current instance, from the highest free record down.
    void SpawnChild(int x, int y);
    void SpawnEffect(int x, int y, int visual);
    // The wave paths: move the current instance along them.
    void FollowPathA();
    void FollowPathB();

    // The first monster that the projectile's hit mask touches: its object (effect applied),
    // -1 none (or passed through), -2 bounced or spent.
    int HitTestMonsters(int actor);

private:
    bool SetFrameTable(int table, const uint8_t* file, size_t size, RunListBatch& runs);
    void AdvanceFrame();
    void UpdateInstance(SpellInstance& spell);
    void FollowPath(bool lower);
    SpellInstance* TakeHighestFree();
    void FillChild(SpellInstance& child, int x, int y);

    GlobalBlock* tables_[kSpellFrameTables] = {};
};

extern SpellEffects* GameSpellEffects;

// The current instance ends: its actor and record free, one unit back to its caster.
void EndCurrentSpell();
// Takes record s for a new instance: the spawn parameters' behaviour, direction, target, motion
// values and start delay; everything else cleared.
void StartSpellRecord(SpellInstance& spell);
// The new instance's actor: those flags and priority, its frame, its top-left at pixel (x, y).
void PlaceSpellActor(SpellInstance& spell, uint16_t flags, int priority, int x, int y);
// The caster (a roster index) may spawn one more instance.
bool CasterHasQuota(int caster);
// The instance takes visual v's frame table, first frame, count and timing; nothing outside the
// table.
void SetSpellVisual(SpellInstance& spell, int visual);
// A party effect (effect AND 0x1F); the current member is the caster when it comes from a cast.
void ApplyPartySpell(int effect);
// Clears the status bits of every member that carries them, then closes the gaps that dead or
// gone members leave behind the first slot.
void ClearPartyStatusBits(uint32_t bits);
