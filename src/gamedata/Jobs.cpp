#include "gamedata/Jobs.h"

#include "ui/Sjis.h"

namespace {
constexpr int32_t N = kNoMinimum;
}  // namespace

// race mask, stage mask, sex mask, pay, minimum STR INT PRT MGR VIT DEX KRM (N: none).
const JobRecord JobTable[kJobCount] = {
    {15, 7, 3, 0, {N, N, N, N, N, N, N}},  // 0 FWDE YAO MF
    {4, 7, 2, 6, {N, 4, N, N, N, N, N}},  // 1 W YAO M
    {11, 6, 2, 8, {-3, N, 1, N, N, N, N}},  // 2 FDE YA M
    {5, 7, 3, 6, {N, -3, N, N, N, N, N}},  // 3 WE YAO MF
    {10, 6, 2, 10, {N, N, N, N, 3, N, N}},  // 4 FD YA M
    {15, 7, 3, 20, {N, N, N, N, N, -5, N}},  // 5 FWDE YAO MF
    {4, 7, 3, 2, {N, 3, N, N, N, N, 0}},  // 6 W YAO MF
    {13, 7, 3, 12, {N, -5, N, N, N, N, N}},  // 7 FWE YAO MF
    {10, 6, 2, 8, {N, N, N, N, 3, N, N}},  // 8 FD YA M
    {11, 4, 3, 15, {-4, N, N, N, N, N, N}},  // 9 FDE Y MF
    {5, 7, 3, 5, {N, N, N, N, N, 1, 0}},  // 10 WE YAO MF
    {10, 7, 2, 8, {N, -15, N, N, 3, N, N}},  // 11 FD YAO M
    {10, 6, 2, 6, {N, N, N, N, 3, N, N}},  // 12 FD YA M
    {11, 7, 2, 10, {-3, N, N, N, N, N, N}},  // 13 FDE YAO M
    {5, 7, 2, 15, {N, N, N, 1, N, N, 0}},  // 14 WE YAO M
    {4, 7, 2, 10, {N, 4, N, 3, N, N, N}},  // 15 W YAO M
    {4, 7, 3, 2, {N, 3, N, N, N, N, 0}},  // 16 W YAO MF
    {13, 7, 2, 16, {N, 8, N, N, N, N, N}},  // 17 FWE YAO M
    {13, 7, 1, 8, {N, -5, N, N, N, N, 1}},  // 18 FWE YAO F
    {13, 7, 3, 5, {N, -5, N, N, N, N, N}},  // 19 FWE YAO MF
    {10, 6, 3, 8, {N, N, N, N, 2, N, N}},  // 20 FD YA MF
    {10, 7, 2, 8, {N, -15, N, N, 3, N, N}},  // 21 FD YAO M
    {15, 1, 3, 15, {N, 10, N, N, N, N, N}},  // 22 FWDE O MF
    {7, 7, 1, 5, {N, -15, N, N, N, N, N}},  // 23 WDE YAO F
    {10, 7, 3, 4, {N, N, N, N, 2, N, N}},  // 24 FD YAO MF
    {5, 7, 3, 4, {N, -3, N, N, N, 1, N}},  // 25 WE YAO MF
    {13, 6, 2, 20, {-10, N, 1, N, N, -5, N}},  // 26 FWE YA M
    {15, 4, 3, 8, {N, N, N, N, N, N, N}},  // 27 FWDE Y MF
    {11, 4, 2, 15, {-3, N, 1, N, N, N, N}},  // 28 FDE Y M
    {5, 7, 2, 8, {N, -3, N, N, N, N, 0}},  // 29 WE YAO M
    {10, 7, 3, 5, {N, N, N, N, N, 2, N}},  // 30 FD YAO MF
    {15, 1, 2, 3, {N, N, N, N, N, N, N}},  // 31 FWDE O M
    {5, 1, 2, 10, {N, 20, N, N, N, N, N}},  // 32 WE O M
    {10, 6, 3, 4, {N, N, N, N, 2, N, N}},  // 33 FD YA MF
    {15, 7, 1, 6, {N, N, N, N, N, N, N}},  // 34 FWDE YAO F
    {1, 4, 1, 8, {N, N, N, N, N, 3, 1}},  // 35 E Y F
    {13, 7, 1, 4, {N, -5, N, N, N, N, N}},  // 36 FWE YAO F
    {2, 6, 3, 8, {N, N, N, N, 3, N, N}},  // 37 D YA MF
    {15, 3, 1, 6, {N, N, N, N, N, 8, N}},  // 38 FWDE AO F
    {7, 7, 1, 10, {N, N, N, N, N, 2, N}},  // 39 WDE YAO F
    {2, 7, 1, 6, {N, N, N, N, N, 3, N}},  // 40 D YAO F
    {13, 6, 1, 6, {N, N, N, N, N, N, 1}},  // 41 FWE YA F
    {6, 1, 3, 10, {N, 15, N, N, N, 18, N}},  // 42 WD O MF
    {3, 7, 3, 12, {N, -15, N, N, N, N, N}},  // 43 DE YAO MF
    {13, 3, 3, 8, {N, 10, N, N, N, N, N}},  // 44 FWE AO MF
    {2, 1, 3, 12, {N, N, N, N, N, 20, N}},  // 45 D O MF
    {12, 6, 2, 8, {N, N, N, N, 1, N, N}},  // 46 FW YA M
    {5, 7, 3, 6, {N, -3, N, N, N, 1, N}},  // 47 WE YAO MF
    {12, 1, 2, 3, {N, N, N, N, N, N, N}},  // 48 FW O M
    {15, 6, 3, 4, {N, N, N, N, N, N, N}},  // 49 FWDE YA MF
    {15, 7, 3, 10, {N, N, N, N, N, N, N}},  // 50 FWDE YAO MF
    {3, 2, 3, 10, {N, N, N, N, N, N, N}},  // 51 DE A MF
    {2, 1, 3, 15, {N, N, N, N, N, 20, N}},  // 52 D O MF
    {10, 1, 3, 8, {N, N, N, N, N, 18, N}},  // 53 FD O MF
    {2, 3, 3, 6, {N, N, N, N, N, 15, N}},  // 54 D AO MF
    {11, 1, 3, 6, {N, 5, N, N, N, 15, N}},  // 55 FDE O MF
    {10, 1, 3, 8, {N, N, N, N, N, 18, N}},  // 56 FD O MF
    {9, 1, 3, 10, {N, 15, N, N, N, 18, N}},  // 57 FE O MF
    {10, 7, 1, 6, {N, N, N, N, N, N, N}},  // 58 FD YAO F
    {12, 3, 1, 12, {N, 5, N, N, N, 8, N}},  // 59 FW AO F
};

// Yearly change of STR INT PRT MGR VIT DEX KRM.
const int32_t JobStatChanges[kJobCount][kStatCount] = {
    {0, 0, 0, 0, 0, 0, 0},  // 0
    {-2, 3, 0, 0, 0, 0, 0},  // 1
    {1, -2, 2, 0, 1, -1, 0},  // 2
    {-2, 1, 0, 2, 0, 0, 0},  // 3
    {0, -1, 0, 0, 2, 0, 0},  // 4
    {0, 0, 0, 0, 0, 2, -1},  // 5
    {-2, 1, 0, 0, 0, 0, 2},  // 6
    {-1, 2, 0, 0, 0, 0, 0},  // 7
    {0, -2, 0, 0, 2, 1, 0},  // 8
    {2, -1, 1, 0, 0, -1, 0},  // 9
    {-2, 0, 0, 0, 0, 1, 2},  // 10
    {0, 1, 0, 0, 2, -2, 0},  // 11
    {2, -1, 0, 0, 1, -1, 0},  // 12
    {2, -1, 0, 0, 0, 0, 0},  // 13
    {-1, 0, 0, 2, 0, -1, 1},  // 14
    {-1, 1, 0, 2, 0, -1, 0},  // 15
    {-1, 1, 0, 0, 0, 0, 1},  // 16
    {-2, 2, 0, 0, 0, 1, 0},  // 17
    {-1, 1, 0, 0, 0, -1, 2},  // 18
    {-1, 1, 0, 0, 0, 1, 0},  // 19
    {0, -1, 0, 0, 2, 0, 0},  // 20
    {0, 0, 1, 0, 1, -1, 0},  // 21
    {0, 0, 0, 0, 0, 1, 0},  // 22
    {0, 0, 0, 0, 0, 0, 1},  // 23
    {0, -1, 0, 0, 2, 0, 0},  // 24
    {0, 0, 0, 0, 0, 1, 0},  // 25
    {0, -2, 2, 0, 0, 1, 0},  // 26
    {0, -1, 0, 0, 2, 0, 0},  // 27
    {2, -1, 1, 0, 0, -1, 0},  // 28
    {-2, 2, 0, 0, 0, 0, 1},  // 29
    {0, -2, 0, 0, 2, 1, 0},  // 30
    {0, 0, 1, 0, 0, 0, 0},  // 31
    {-1, 2, 0, 0, 0, 0, 0},  // 32
    {0, -1, 0, 0, 2, 0, 0},  // 33
    {0, 0, 0, 0, 0, 0, 1},  // 34
    {-1, 0, 0, 0, 0, 0, 2},  // 35
    {0, 0, 0, 0, 0, 1, 0},  // 36
    {0, -1, 0, 0, 2, 0, 0},  // 37
    {0, 0, 0, 0, 0, 0, 1},  // 38
    {-1, 0, 0, 0, 0, 2, 0},  // 39
    {-1, 0, 0, 0, 0, 2, 0},  // 40
    {0, 0, 0, 1, 0, -1, 1},  // 41
    {0, 0, 0, 0, 0, 1, 0},  // 42
    {0, 2, 0, 0, 0, -1, 0},  // 43
    {-1, 2, 0, 0, 0, 0, 0},  // 44
    {-1, 0, 0, 0, 0, 2, 0},  // 45
    {0, 0, 0, 0, 2, -1, 0},  // 46
    {-1, 0, 0, 0, 2, 0, 0},  // 47
    {0, 0, 0, 0, 0, 1, 0},  // 48
    {0, 0, 0, 0, 2, -1, 0},  // 49
    {0, 0, 0, 0, 1, 0, 0},  // 50
    {0, 1, 1, 0, 0, -1, 0},  // 51
    {-1, 0, 0, 0, 0, 2, 0},  // 52
    {0, 0, 0, 0, 0, 1, 0},  // 53
    {0, 0, 0, 0, 0, 1, 0},  // 54
    {-1, 2, 0, 0, 0, 0, 0},  // 55
    {-1, 0, 0, 0, 0, 2, 0},  // 56
    {-2, 1, 0, 0, 0, 2, 0},  // 57
    {-1, 0, 1, 0, 1, 0, 0},  // 58
    {-1, 1, 0, 0, 0, -1, 2},  // 59
};

const uint32_t AdultAge[4] = {40, 40, 60, 100};
const uint32_t OldAge[4] = {60, 60, 100, 200};
const uint32_t TrainingGain[4] = {7, 7, 5, 3};

namespace {

const char* const kJobNames[kJobCount] = {
    "無職",
    "錬金術師",
    "傭兵",
    "占い師",
    "坑夫",
    "泥棒",
    "僧侶",
    "商人",
    "船員",
    "闘士",
    "道化師",
    "鍛冶屋",
    "きこり",
    "狩人",
    "祈祷師",
    "悪魔払い",
    "宣教師",
    "医師",
    "看護婦",
    "パン屋",
    "漁師",
    "大工",
    "彫刻家",
    "織り子",
    "炭焼き",
    "コック",
    "スパイ",
    "牧童",
    "用心棒",
    "吟遊詩人",
    "御者",
    "墓守り",
    "写本",
    "粉ひき",
    "家政婦",
    "踊り子",
    "花屋",
    "石工",
    "髪結い",
    "仕立屋",
    "糸つむぎ",
    "歌うたい",
    "紙すき",
    "通訳",
    "薬剤師",
    "骨細工師",
    "渡し守",
    "薬草取り",
    "葬儀屋",
    "ワイン作り",
    "農夫",
    "調教師",
    "宝石細工師",
    "カゴ作り",
    "鍵屋",
    "靴屋",
    "剥製作り",
    "弓師",
    "チーズ作り",
    "産婆",
};

}  // namespace

const char* JobName(uint32_t job) { return job < kJobCount ? Sjis(kJobNames[job]) : ""; }

bool MeetsJobRequirements(const CharacterRecord& record, uint32_t job) {
    if (job >= kJobCount) {
        return false;
    }
    const JobRecord& row = JobTable[job];
    const uint8_t raceBit = static_cast<uint8_t>(kJobRaceFighter >> record.Race());
    const uint8_t stageBit = static_cast<uint8_t>(kJobStageYoung >> record.AgeStage());
    const uint8_t sexBit = record.Female() ? kJobSexFemale : kJobSexMale;
    if ((row.raceMask & raceBit) == 0 || (row.stageMask & stageBit) == 0 ||
        (row.sexMask & sexBit) == 0) {
        return false;
    }
    for (uint32_t k = 0; k < kStatCount; ++k) {
        if (row.minimum[k] != kNoMinimum && record.stats[k] < row.minimum[k]) {
            return false;
        }
    }
    return true;
}
