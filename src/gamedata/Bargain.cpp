/*
 * Fills the weapon shop's eight records: fixed goods built from a table, and a last slot that a
 * series of random draws turns into a bargain. The draws pick a prefix, a slot type and a race
 * mask, which between them settle the name, the spell and the range of planet points. The records
 * and the stock flag live in the game state, so wiping that state calls for a restock, and a
 * bargain has to be made after the restock, not before.
 */
#include "gamedata/Bargain.h"

#include <cstring>
#include <string>

#include "gamedata/ItemMagic.h"
#include "engine/Random.h"
#include "ui/Sjis.h"

const BargainPrefix BargainPrefixes[kBargainPrefixCount] = {
    {"神官の", 3, 3}, {"王家の", 3, 1}, {"勇者の", 6, 2}, {"飛竜の", 9, 0}, {"巨人の", 12, 0},
    {"魔神の", 6, 1}, {"精霊の", 0, 2}, {"天使の", 3, 3}, {"女神の", 6, 2}, {"守りの", 3, 2},
    {"鉄壁の", 6, 2}, {"歪んだ", 0, 4}, {"嘆きの", 0, 1}, {"聖なる", 3, 3}, {"邪悪な", 3, 1},
    {"紅蓮の", 9, 0}, {"漆黒の", 18, 0}, {"古代の", 0, 1}, {"生命の", 6, 3}, {"次元の", 6, 4},
};

namespace {

const uint8_t kClass1[] = {102, 71, 70, 58, 77, 36, 106, 41, 107, 13, 62, 78, 74, 15, 121, 61,
                           122, 87, 55, 114, 103, 109, 72, 126, 119, 125, 123, 95, 94, 25, 85,
                           26, 7, 59, 46, 17, 57, 81, 19, 18, 63, 43, 115, 42, 111, 39, 40, 51,
                           124, 9, 127, 65, 22, 83, 117, 11, 33, 69, 84, 76, 3, 110, 96, 53,
                           101, 93, 79, 31, 86, 91, 92};
const uint8_t kClass2[] = {12, 90, 49, 80, 66, 45, 47, 56, 89, 10, 27, 108, 14, 37, 30, 97, 54,
                           35, 120, 67, 34, 60, 6, 68, 112, 24, 38, 118, 100, 82, 98, 88, 23,
                           104, 73, 28, 5};
const uint8_t kClass3[] = {29, 48, 75, 20, 113, 21, 52, 116};
const uint8_t kClass4[] = {44, 105, 50, 99};
static_assert(sizeof(kClass1) == 71 && sizeof(kClass2) == 37);

}  // namespace

const SpellList BargainSpellLists[kBargainClasses] = {
    {nullptr, 0},
    {kClass1, sizeof(kClass1)},
    {kClass2, sizeof(kClass2)},
    {kClass3, sizeof(kClass3)},
    {kClass4, sizeof(kClass4)},
};

const uint8_t BargainRaceMasks[4] = {
    kRaceMaskFighter, kRaceMaskDwarf, kRaceMaskFighter | kRaceMaskDwarf,
    kRaceMaskWizard | kRaceMaskElf};

const char* const BargainBaseNames[3][4] = {
    {"剣", "斧", "剣", "杖"},
    {"鎧", "鎧", "鎧", "衣"},
    {"盾", "盾", "盾", "指輪"},
};

namespace {

struct StandardGood {
    const char* name;
    uint8_t slotType;
    uint8_t raceMask;
};

const StandardGood kStandardGoods[kWantedGoodsCount] = {
    {"小型の剣", kSlotWeapon, 1}, {"小型の斧", kSlotWeapon, 4}, {"木の杖", kSlotWeapon, 10},
    {"皮の鎧", kSlotArmour, 5},   {"木綿のローブ", kSlotArmour, 10}, {"小型の盾", kSlotShield, 5},
    {"水晶の指輪", kSlotShield, 10}, {"掘り出し物", kSlotWeapon, 10},
};

auto& gWantedGoods = gamedataGame.WantedGoodsList;

// Zeroing each record first leaves no trace of an earlier bargain in entry 7, which gets a
// placeholder name here.
void BuildWantedGoods() {
    for (uint32_t i = 0; i < kWantedGoodsCount; ++i) {
        std::memset(&gWantedGoods[i], 0, sizeof(ItemRecord));
        SetItemName(gWantedGoods[i], Sjis(kStandardGoods[i].name));
        gWantedGoods[i].slotType = kStandardGoods[i].slotType;
        gWantedGoods[i].raceMask = kStandardGoods[i].raceMask;
    }
    // The wooden staff carries a spell of its own.
    ItemRecord& staff = gWantedGoods[2];
    staff.magic = 17;
    const uint8_t spell[kSpellBytes] = {21, 0, 3, 13, 0};
    std::memcpy(SpellBytes(staff), spell, kSpellBytes);
}

}  // namespace

ItemRecord* WantedGoods() {
    // The static runs the build on the first call only. If the game state is wiped later, this
    // does not refill the goods; RestockWantedGoods must.
    static const bool built = (BuildWantedGoods(), true);
    (void)built;
    return gWantedGoods;
}

void RestockWantedGoods() {
    BuildWantedGoods();
    BargainInStock = 0;
}

ItemRecord& BargainItem() { return WantedGoods()[kBargainEntry]; }

void MakeBargainItem() {
    SeedRandomFromClock();
    const BargainPrefix& prefix = BargainPrefixes[Random() % kBargainPrefixCount];
    ItemRecord& item = BargainItem();
    std::memset(&item, 0, sizeof(item));

    uint8_t type = static_cast<uint8_t>(Random() % 3);
    // The same k indexes the race masks and the columns of base names, so both tables must keep
    // one order: k = 1 gives the dwarf mask and, for a weapon, 斧.
    const uint32_t k = static_cast<uint32_t>(Random() % 4);
    const uint8_t mask = BargainRaceMasks[k];
    // A mask of one race alone overrides the rolled type; the wizard and elf mask keeps whatever
    // was rolled.
    if (mask == kRaceMaskFighter || mask == kRaceMaskDwarf) {
        type = kSlotWeapon;
    } else if (mask == (kRaceMaskFighter | kRaceMaskDwarf) && type == kSlotWeapon) {
        type = static_cast<uint8_t>(Random() % 2 + 1);  // that mask gets no weapon
    }
    item.slotType = type;
    item.raceMask = mask;
    SetItemName(item, Sjis(std::string(prefix.text) + BargainBaseNames[type][k]));

    // Class 0 skips this, leaving the spell fields as the memset cleared them.
    if (prefix.spellClass >= 1 && prefix.spellClass < kBargainClasses) {
        const SpellList& list = BargainSpellLists[prefix.spellClass];
        const uint8_t spell = list.spells[static_cast<uint32_t>(Random()) % list.count];
        item.magic = spell;
        std::memcpy(SpellBytes(item), ItemMagicTable()[spell].bytes, kSpellBytes);
    }

    item.spare32[0] = 0;
    item.spare32[1] = 0;
    int32_t points = Random() % 8 + prefix.points;
    // A planet already at 9 costs no point and is drawn again, so the full total is always handed
    // out. A prefix worth 18 points gives 18 to 25.
    while (points > 0) {
        uint8_t& planet = item.planets[Random() % kPlanetCount];
        if (planet < 9) {
            ++planet;
            --points;
        }
    }
    BargainInStock = 1;
}
