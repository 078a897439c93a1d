/*
 * Answers the visitor from the level, experience and age in the record, with one outcome per call
 * of StartAudience: the farewell, the speech at the limit, the missing experience, or one level
 * gained. AudienceDone carries the state between calls. Both refusals set it, so the next call
 * says farewell, while a level gained leaves it at 0 and the next call weighs the remaining
 * experience again. AudienceLevel is stored before an answer is chosen, because Farewell has no
 * record of its own to look at.
 */
#include "town/KingsAudience.h"

#include "gamedata/Jobs.h"
#include "town/FacilityKit.h"
#include "town/TownLists.h"
#include "town/TownState.h"
#include "town/TownTalk.h"
#include "ui/Glyphs.h"
#include "ui/MessagePages.h"

namespace {

constexpr uint32_t kLevelLimit = 100;
constexpr uint32_t kSilentFarewellLevel = 99;
constexpr uint32_t kExpFactor[4] = {200, 200, 400, 600};  // FIGHTER, WIZARD, DWARF, ELF
// The old-age skill's flag is this bit shifted left by one, so the next higher bit has to belong
// to the same race.
constexpr uint32_t kRaceSkillBit[4] = {kSkillGuard, kSkillBarrier, kSkillHardHit, kSkillFloat};
constexpr uint32_t kHpStep = 200, kHpMost = 65535;
constexpr uint32_t kMpStep = 25, kMpMost = 250;
constexpr uint32_t kStatMaxStep = 5, kStatMaxMost = 50;
constexpr uint16_t kSkillIcon = kGlyphPicture + 5;

struct Skill {
    const char* name;
    const char* effect;
};
// By skill index: race x 2, + 1 for the old-age skill.
const Skill kSkills[8] = {
    {"ガード", "一定確率で物理攻撃を無効"},  {"ソニック", "武器の射程が伸びる"},
    {"バリア", "一定確率で魔法攻撃を無効"},  {"ＭＰハーフ", "ＭＰ消費量を半減"},
    {"ハードヒット", "一定確率で２倍のダメージ"}, {"オートヒール", "移動中もＨＰが少量回復"},
    {"フロート", "ダメージ床の影響を軽減"},  {"ＥＸＰゲイン", "一定確率で取得経験値アップ"},
};

void Farewell() {
    // Cleared on both ways out, so the next audience begins with an answer and not with another
    // farewell.
    AudienceDone = 0;
    if (AudienceLevel >= kSilentFarewellLevel) {
        // The greatest heroes leave without a word.
        MessagePageCount = CurrentMessagePage = 0;
        CurrentFacility = kFacilityEnded;
    } else {
        SayFarewell();
    }
}

void BeyondTheLimit() {
    SayLines("誉れ高き勇者よ。", "すでにそなたの力は", "限界を超えようとしておる。");
    PageLines(0, "残念じゃが、これ以上の", "レベルアップは必要ないと", "思われる。");
    PageLines(1, "これからは若い者たちを", "鍛えてやるのじゃ。");
    EmptyPage(2);
    AudienceDone = 1;
}

// At most 60000 can be missing (level 99, factor 600, no experience), which fits the five cells.
void NotYet(uint32_t missing) {
    TalkLines()
        .Text("誉れ高き勇者よ！", kAttrNormal, 0, 0)
        .Text("次のレベルのためには、あと", kAttrNormal, 0, 1)
        .Number(static_cast<int32_t>(missing), 5, kAttrHeading, 0, 2)
        .Text("ＥＸＰ必要じゃ。", kAttrNormal, 5, 2)
        .Show();
    EmptyPage(0);
    AudienceDone = 1;
}

// The race's skill for the character's age: none before adulthood, the old-age one from old age.
int32_t SkillFor(const CharacterRecord& record) {
    const uint32_t race = record.Race();
    if (record.age < AdultAge[race]) return -1;
    return static_cast<int32_t>(race * 2 + (record.age >= OldAge[race] ? 1 : 0));
}

// Needs record.exp >= need, or the subtraction would wrap. The surplus stays: a FIGHTER of level 4
// with 2500 pays 1000, then 1200 on the next call, and ends at level 6 with 300.
void LevelUp(CharacterRecord& record, uint32_t need) {
    record.exp -= need;
    SayLines("誉れ高き勇者よ！", "充分な経験を", "積んだようじゃな。");
    PageLines(0, "そなたに", "さらなる力を与えよう…");
    ++record.level;
    record.maxHp = record.maxHp + kHpStep > kHpMost ? kHpMost : record.maxHp + kHpStep;
    record.hp = record.maxHp;
    record.maxMp = record.maxMp + kMpStep > kMpMost ? kMpMost : record.maxMp + kMpStep;
    record.mp = record.maxMp;
    TalkLines hp;
    hp.Text("ＨＰの上限が", kAttrNormal, 0, 0).Number(static_cast<int32_t>(record.maxHp), 5, kAttrHeading, 6, 0);
    // From 48 the maximum goes to 50, not 53. Once it is 50 its line is left out and the closing
    // words move up a row.
    if (record.statMax < kStatMaxMost) {
        record.statMax = record.statMax + kStatMaxStep > kStatMaxMost ? kStatMaxMost : record.statMax + kStatMaxStep;
        hp.Text("能力値の上限（ＭＡＸ）が", kAttrNormal, 0, 1)
            .Number(static_cast<int32_t>(record.statMax), 2, kAttrHeading, 12, 1)
            .Text("になったぞ。", kAttrNormal, 0, 2);
    } else {
        hp.Text("になったぞ。", kAttrNormal, 0, 1);
    }
    hp.SetPage(1);
    const int32_t skill = SkillFor(record);
    const uint32_t bit = skill < 0 ? 0 : kRaceSkillBit[record.Race()] << (skill & 1);
    if (bit != 0 && (record.flags & bit) == 0) {
        record.flags |= bit;
        TalkLines name;
        name.Text("さらに、新たなスキル", kAttrNormal, 0, 0).Text((std::string("　") + kSkills[skill].name).c_str(), kAttrHeading, 0, 1);
        name.Text("が使えるようになったぞ！", kAttrNormal, 0, 2).SetPage(2);
        // Has to follow SetPage(2): item 1 of that page is the skill's name, and its leading
        // full-width space gives way to the icon.
        MessagePages[2][1].glyph[0] = static_cast<uint16_t>(kSkillIcon + skill);
        TalkLines()
            .Text("このスキルの効果は、", kAttrNormal, 0, 0)
            .Text((std::string("　") + kSkills[skill].effect).c_str(), kAttrHeading, 0, 1)
            .Text("というものじゃ。", kAttrNormal, 0, 2)
            .SetPage(3);
        EmptyPage(4);
    } else {
        EmptyPage(2);
    }
    AudienceDone = 0;
}

}  // namespace

uint32_t ExperienceForNextLevel(uint32_t level, uint32_t race) { return (level + 1) * kExpFactor[race & 3]; }

void StartAudience() {
    CharacterRecord& record = Visitor();
    if (AudienceDone != 0) {
        Farewell();
        return;
    }
    AudienceLevel = record.level;
    if (record.level >= kLevelLimit) {
        BeyondTheLimit();
        return;
    }
    const uint32_t need = ExperienceForNextLevel(record.level, record.Race());
    if (record.exp < need) {
        NotYet(need - record.exp);
    } else {
        LevelUp(record, need);
    }
}
