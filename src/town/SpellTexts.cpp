/*
 * Answers questions about a spell number: its effect, kind, making order, name and casting value,
 * plus the letters for a set of element bits. Membership in the bargain spell lists decides
 * whether a number is a spell, and the effect, kind and making-order lookups apply that test
 * first. A small table of fixed texts takes precedence. A making order missing from it comes from
 * a search over planet drafts, run on first need and kept for later calls.
 */
#include "town/SpellTexts.h"

#include <array>
#include <cstring>
#include <queue>
#include <vector>

#include "gamedata/Bargain.h"
#include "gamedata/ItemMagic.h"
#include "town/WizardHouse.h"

const char* const kUnwrittenSpellEffect = "（この魔法の説明は未記入）";
const char* const kUnwrittenMakingOrder = "（未記入）";

namespace {

// Indexed directly by spell number, so the position of an entry matters: spell 7 reads 450.
constexpr uint32_t kValues[kSpellNumbers] = {
    0,    0,    0,    100,  0,    100,  100,  450,  0,    350,  300,  500,  150,  1200, 200,  50,
    0,    650,  500,  1500, 10000, 10000, 1650, 450,  100,  850,  300,  200,  650,  10000, 150, 3500,
    0,    400,  350,  2000, 1800, 1000, 450,  4500, 400,  600,  100,  800,  8000, 1500, 200,  3000,
    2000, 450,  6600, 1000, 7200, 4000, 4500, 5000, 800,  1000, 400,  2800, 200,  10000, 100, 7500,
    0,    600,  750,  950,  2000, 5000, 1500, 650,  900,  1500, 400,  100,  3000, 300,  1700, 450,
    400,  1500, 400,  3000, 250,  3000, 200,  6000, 400,  300,  550,  3500, 300,  1000, 1500, 5000,
    450,  300,  400,  100,  650,  2000, 7000, 4000, 400,  100,  1500, 2500, 300,  10000, 2000, 3000,
    400,  3000, 400,  10000, 3000, 1500, 500,  5000, 3500, 2000, 6000, 5000, 6000, 5000, 5000, 10000,
};

// The effect lines and making orders the game's texts give.
struct KnownText {
    uint32_t spell;
    const char* effect;
    const char* order;
};
constexpr KnownText kKnown[] = {
    {3, "小さな嵐を発生させる", "火水"},
    {5, "霊のモンスターを追い払う", "木火"},
    {20, "ＨＰの回復を行う", "木太"},
    {21, "年齢を１歳若返らせる", "木太火"},
    {52, "死者を復活させる", "木金太"},
    {127, "最大の破壊力を持つ", "太太太土水木水"},
};

const char* const kPlanetLetters[kPlanetCount] = {"火", "水", "木", "月", "太", "金", "土"};
const char* const kKindTexts[4] = {"攻撃魔法です。", "防御魔法です。", "治癒魔法です。", "変換魔法です。"};

const KnownText* Known(uint32_t spell) {
    for (const KnownText& known : kKnown) {
        if (known.spell == spell) return &known;
    }
    return nullptr;
}

// Bit k is set when the draft's value for planet k is nonzero, whatever its size: 2 in place 0 and
// 1 in place 2 give 1 + 4 = 5. ShortestOrders and SpellMakingOrder treat this pattern as the spell
// number.
uint32_t PatternOf(const std::array<uint8_t, kPlanetCount>& draft) {
    uint32_t pattern = 0;
    for (uint32_t k = 0; k < kPlanetCount; ++k) pattern |= draft[k] != 0 ? 1u << k : 0;
    return pattern;
}

// A breadth-first walk over the drafts the planets make from a blank item, once: the first
// draft reached with each pattern gives that spell's shortest order.
const std::array<std::string, kSpellNumbers>& ShortestOrders() {
    static std::array<std::string, kSpellNumbers> orders;
    static bool made = false;
    if (made) return orders;
    made = true;
    constexpr uint32_t kMostPlanets = 9;
    struct State {
        std::array<uint8_t, kPlanetCount> draft;
        std::string order;
    };
    // Reads the draft as base-6 digits. The index into `seen` is unique and in range only while
    // AddPlanet keeps every value at 5 or below.
    auto key = [](const std::array<uint8_t, kPlanetCount>& d) {
        uint32_t k = 0;
        for (uint8_t v : d) k = k * 6 + v;
        return k;
    };
    std::vector<bool> seen(6 * 6 * 6 * 6 * 6 * 6 * 6, false);
    std::queue<State> open;
    open.push(State{{}, ""});
    // The blank draft counts as visited, so pattern 0 never receives an order.
    seen[0] = true;
    while (!open.empty()) {
        const State state = open.front();
        open.pop();
        if (state.order.size() / 3 >= kMostPlanets) continue;  // three UTF-8 bytes a letter
        for (uint32_t p = 0; p < kPlanetCount; ++p) {
            State next{state.draft, state.order + kPlanetLetters[p]};
            AddPlanet(next.draft.data(), p);
            const uint32_t k = key(next.draft);
            if (seen[k]) continue;
            seen[k] = true;
            std::string& order = orders[PatternOf(next.draft)];
            // The queue hands out shorter orders first, so the first order stored for a pattern is
            // a shortest one and later drafts must not replace it.
            if (order.empty()) order = next.order;
            open.push(next);
        }
    }
    return orders;
}

}  // namespace

SpellKind SpellKindOf(uint32_t spell) {
    // The academy's four lists are the spell classes of the weapon shop's bargains.
    for (uint32_t kind = 0; kind < 4; ++kind) {
        // List 0 is passed over: kind 0 reads list 1 and kind 3 reads list 4. A spell found in two
        // lists gets the lower kind.
        const SpellList& list = BargainSpellLists[kind + 1];
        for (uint32_t i = 0; i < list.count; ++i) {
            if (list.spells[i] == spell) return static_cast<SpellKind>(kind);
        }
    }
    return kNoSpell;
}

const char* SpellEffectText(uint32_t spell) {
    if (SpellKindOf(spell) == kNoSpell) return nullptr;
    const KnownText* known = Known(spell);
    return known != nullptr ? known->effect : kUnwrittenSpellEffect;
}

const char* SpellKindText(uint32_t spell) {
    const SpellKind kind = SpellKindOf(spell);
    return kind == kNoSpell ? nullptr : kKindTexts[kind];
}

std::string SpellMakingOrder(uint32_t spell) {
    if (SpellKindOf(spell) == kNoSpell) return "";
    const KnownText* known = Known(spell);
    if (known != nullptr) return known->order;
    // The index is not checked here, so the bargain lists must hold only numbers below
    // kSpellNumbers.
    const std::string& shortest = ShortestOrders()[spell];
    return shortest.empty() ? kUnwrittenMakingOrder : shortest;
}

std::string SpellNameSjis(uint32_t spell) {
    const char* name = ItemMagicTable()[spell % kSpellNumbers].name;
    // An even length keeps whole two-byte characters, because the loop below compares and drops
    // pairs. 0x81 0x40 is the Shift-JIS full-width space: a ten-byte name ending in two of them
    // comes back as six bytes.
    size_t length = strnlen(name, sizeof(ItemMagicRecord::name)) & ~size_t{1};
    while (length >= 2 && static_cast<uint8_t>(name[length - 2]) == 0x81 && static_cast<uint8_t>(name[length - 1]) == 0x40) {
        length -= 2;
    }
    return std::string(name, length);
}

std::string ElementLetters(uint8_t elements) {
    struct Element {
        uint8_t bit;
        const char* letter;
    };
    // The letters follow this table, not the bit values: 33 gives 魔 before 地.
    static constexpr Element kElements[6] = {{32, "魔"}, {1, "地"}, {2, "火"}, {4, "水"}, {8, "風"}, {16, "霊"}};
    std::string utf8;
    for (const Element& e : kElements) {
        if (elements & e.bit) utf8 += e.letter;
    }
    return utf8;
}

uint32_t SpellValue(uint32_t spell) { return spell < kSpellNumbers ? kValues[spell] : 0; }
