#pragma once
// The 424-byte record of one adventurer. The roster holds ten, the party copies of up to four,
// and the scenario its guest; all are stored raw in saved games, so the layout is a file format.
// Comments give the script variable number of a field in brackets.
#include <cstddef>
#include <cstdint>

#include "gamedata/ItemRecord.h"

constexpr uint32_t kRosterSize = 10;
constexpr uint32_t kPartySize = 4;
constexpr uint32_t kGuestRosterIndex = 10;
constexpr uint32_t kGuestPortrait = 128;
constexpr uint32_t kStatCount = 7;        // STR INT PRT MGR VIT DEX KRM
constexpr uint32_t kNameGlyphs = 12;      // 11 glyph codes and the 0xFFFF end mark
constexpr uint32_t kItemSlots = 6;        // 0 weapon, 1 armour, 2 shield or ring, 3 special, 4-5 carried
constexpr uint32_t kEquipmentSlots = 3;   // slots whose planet values add to the stats
constexpr uint32_t kHerbKinds = 5;
constexpr uint32_t kMaxHerbs = 9;
constexpr uint32_t kMaxMoney = 65535;     // GOLD and EXP

enum : uint32_t { kStatStr, kStatInt, kStatPrt, kStatMgr, kStatVit, kStatDex, kStatKrm };

// Races (bits 0-1 of the race-and-sex word); bit 2 is set for a woman.
enum : uint32_t { kRaceFighter = 0, kRaceWizard = 1, kRaceDwarf = 2, kRaceElf = 3 };
constexpr uint32_t kRaceBits = 3;
constexpr uint32_t kFemaleBit = 4;

// Age stages: portrait mod 3.
enum : uint32_t { kStageYoung = 0, kStageAdult = 1, kStageOld = 2 };

// The flags word: five techniques learned by training, eight skills and the party mark.
enum : uint32_t {
    kFlagAppraisal = 1u << 0,
    kFlagTraps = 1u << 1,
    kFlagMonsters = 1u << 2,
    kFlagHerbs = 1u << 3,
    kFlagStars = 1u << 4,
    kSkillGuard = 1u << 5,       // ガード
    kSkillSonic = 1u << 6,       // ソニック
    kSkillBarrier = 1u << 7,     // バリア
    kSkillMpHalf = 1u << 8,      // ＭＰハーフ
    kSkillHardHit = 1u << 9,     // ハードヒット
    kSkillAutoHeal = 1u << 10,   // オートヒール
    kSkillFloat = 1u << 11,      // フロート
    kSkillExpGain = 1u << 12,    // ＥＸＰゲイン
    kFlagPartyMark = 1u << 15,
};

// Status bits.
enum : uint32_t {
    kStatusFrozen = 1u << 0,
    kStatusPoisoned = 1u << 1,
    kStatusStoned = 1u << 2,
    kStatusCursed = 1u << 3,
    kStatusInvisible = 1u << 4,
    kStatusDead = 1u << 5,
    kStatusOldAge = 1u << 6,
    kStatusDiedOfOldAge = kStatusDead | kStatusOldAge,  // 96
};

// Years since death: counted up to 30; 31 means the body has turned to ash.
constexpr uint32_t kYearsToAsh = 30;
constexpr uint32_t kAshes = 31;

// Training word: kind + 16 x years left; kinds 1..7 raise a stat, 8..12 teach a technique.
constexpr uint32_t kTrainingYear = 16;

struct CharacterRecord {
    uint32_t scriptValue;      // 0   [95] kept for scenario scripts
    int32_t magicSlot;         // 4   item slot 0..5 whose spell is cast, -1 none
    uint32_t mp;               // 8   [96]
    uint32_t maxMp;            // 12  [98]
    uint32_t rosterIndex;      // 16  0..9, 10 for the guest
    uint32_t hp;               // 20  [84]
    uint32_t gold;             // 24  [93] at most 65535
    uint32_t maxHp;            // 28  [97]
    uint32_t exp;              // 32  [94] at most 65535
    uint32_t portrait;         // 36  race x 12 + sex x 6 + colour x 3 + age stage; 128 the guest
    uint32_t age;              // 40  [99]
    uint32_t raceSex;          // 44  [100]
    uint32_t job;              // 48  [101] index into the job table, 0 no job
    uint32_t level;            // 52  [69]
    uint32_t statMax;          // 56  every stat stays within -statMax..statMax
    int32_t stats[kStatCount];  // 60 [85]..[89], [91], [92]
    uint16_t name[kNameGlyphs];  // 88 glyph codes and the 0xFFFF end mark
    uint32_t flags;            // 112
    uint32_t yearsSinceDeath;  // 116
    uint32_t ageingStop;       // 120 [70] while nonzero the years leave the character unchanged
    uint32_t commissionSlot;   // 124 1-based into the commission table, 0 none
    uint32_t templePrayers;    // 128 at most 100
    uint32_t training;         // 132 kind + 16 x years left
    uint8_t herbs[kHerbKinds];  // 136 [71]..[75] at most 9 each
    uint8_t spare141[3];       // 141 carried unchanged
    uint32_t word144;          // 144 see FieldColumn / TemplePenance / ScenarioGold
    uint32_t word148;          // 148 see FieldRow / TemplePrayerState / ScenarioExp
    uint32_t status;           // 152 [76]
    uint32_t fightMarks;       // 156 [77] bit 0 struck a monster, bit 1 cast a spell
    uint32_t lifespan;         // 160 [78] the age of death by old age
    uint32_t cleared[3];       // 164 cleared-scenario bits
    ItemRecord items[kItemSlots];  // 176
    uint8_t pad422[2];         // 422 unnamed; kept as loaded

    uint32_t Race() const { return raceSex & kRaceBits; }
    bool Female() const { return (raceSex & kFemaleBit) != 0; }
    uint32_t AgeStage() const { return portrait % 3; }
    bool Dead() const { return (status & kStatusDead) != 0; }

    // Offsets 144 and 148 mean three things. A party copy during a scenario: the member's field
    // cell. A roster record: the temple's states of this year. Party record 1 of a game saved in
    // the field: the scenario's gold and experience counters.
    uint32_t& FieldColumn() { return word144; }
    uint32_t& FieldRow() { return word148; }
    uint32_t& TemplePenance() { return word144; }      // 0 none, 0x80 donated, 0xFF penance done
    uint32_t& TemplePrayerState() { return word148; }  // 0 not yet prayed, 0x80 prayed
    uint32_t& ScenarioGold() { return word144; }
    uint32_t& ScenarioExp() { return word148; }
    uint32_t FieldColumn() const { return word144; }
    uint32_t FieldRow() const { return word148; }
    uint32_t TemplePenance() const { return word144; }
    uint32_t TemplePrayerState() const { return word148; }
    uint32_t ScenarioGold() const { return word144; }
    uint32_t ScenarioExp() const { return word148; }
};
static_assert(sizeof(CharacterRecord) == 424);
static_assert(offsetof(CharacterRecord, magicSlot) == 4);
static_assert(offsetof(CharacterRecord, rosterIndex) == 16);
static_assert(offsetof(CharacterRecord, gold) == 24);
static_assert(offsetof(CharacterRecord, exp) == 32);
static_assert(offsetof(CharacterRecord, portrait) == 36);
static_assert(offsetof(CharacterRecord, job) == 48);
static_assert(offsetof(CharacterRecord, statMax) == 56);
static_assert(offsetof(CharacterRecord, stats) == 60);
static_assert(offsetof(CharacterRecord, name) == 88);
static_assert(offsetof(CharacterRecord, flags) == 112);
static_assert(offsetof(CharacterRecord, commissionSlot) == 124);
static_assert(offsetof(CharacterRecord, training) == 132);
static_assert(offsetof(CharacterRecord, herbs) == 136);
static_assert(offsetof(CharacterRecord, word144) == 144);
static_assert(offsetof(CharacterRecord, status) == 152);
static_assert(offsetof(CharacterRecord, lifespan) == 160);
static_assert(offsetof(CharacterRecord, cleared) == 164);
static_assert(offsetof(CharacterRecord, items) == 176);
static_assert(offsetof(CharacterRecord, pad422) == 422);

// Cleared-scenario bits: scenario n is word min(n / 32, 2), bit (n mod 32) - 1, and bit 0 when
// n mod 32 is 0 or 1. Neighbouring scenarios 32k and 32k + 1 share a bit, as saves have it.
void ClearedScenarioBit(uint32_t scenario, uint32_t& word, uint32_t& bit);
void MarkScenarioCleared(CharacterRecord& record, uint32_t scenario);
bool ScenarioCleared(const CharacterRecord& record, uint32_t scenario);

// The n-th decimal digit from the right times its place value, for n from 1 to 5, with
// truncating signed remainders: DigitValue(4321, 3) is 300, DigitValue(-4321, 2) is -20.
int32_t DigitValue(int32_t value, int32_t n);

// The number of glyphs of a name before its end mark (at most 12).
uint32_t NameLength(const CharacterRecord& record);
