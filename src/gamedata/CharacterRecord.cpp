/*
 * Maps scenarios to cleared bits and reads digits and name lengths; marking and testing share one
 * mapping, so they cannot disagree.
 */
#include "gamedata/CharacterRecord.h"

void ClearedScenarioBit(uint32_t scenario, uint32_t& word, uint32_t& bit) {
    // Scenario 100 would fall in word 3, past the array, so it lands in word 2, bit 3, the bit
    // scenario 68 also uses.
    word = scenario / 32 < 2 ? scenario / 32 : 2;
    const uint32_t place = scenario % 32;
    bit = place <= 1 ? 0 : place - 1;
}

void MarkScenarioCleared(CharacterRecord& record, uint32_t scenario) {
    uint32_t word = 0;
    uint32_t bit = 0;
    ClearedScenarioBit(scenario, word, bit);
    record.cleared[word] |= 1u << bit;
}

bool ScenarioCleared(const CharacterRecord& record, uint32_t scenario) {
    uint32_t word = 0;
    uint32_t bit = 0;
    ClearedScenarioBit(scenario, word, bit);
    return (record.cleared[word] & (1u << bit)) != 0;
}

int32_t DigitValue(int32_t value, int32_t n) {
    if (n < 1 || n > 5) {
        return 0;
    }
    int32_t place = 1;
    for (int32_t i = 1; i < n; ++i) {
        place *= 10;
    }
    // For 4321 and n = 3, place is 100, giving 321 - 21.
    return value % (place * 10) - value % place;
}

uint32_t NameLength(const CharacterRecord& record) {
    uint32_t length = 0;
    while (length < kNameGlyphs && record.name[length] != 0xFFFF) {
        ++length;
    }
    return length;
}
