#pragma once
// What the magic academy teaches about each spell number: its effect, its kind, one order of
// planets that makes it at the wizard's house, and its casting value.
#include <cstdint>
#include <string>

constexpr uint32_t kSpellNumbers = 128;

enum SpellKind : uint32_t { kAttackSpell = 0, kDefenceSpell = 1, kHealingSpell = 2, kChangeSpell = 3, kNoSpell = 4 };

// The effect line, UTF-8; null for numbers without a spell.
const char* SpellEffectText(uint32_t spell);
// The number of spells the academy has texts for (one row each).
uint32_t SpellTextCount();
// Which academy list the spell is in; kNoSpell for none.
SpellKind SpellKindOf(uint32_t spell);
// "攻撃魔法です。" and the like, UTF-8; null for no spell.
const char* SpellKindText(uint32_t spell);
// One order in which the planets added at the wizard's house make the spell from a blank item,
// as planet letters (UTF-8). Empty for a spell that no order of nine planets or fewer makes
// (ＳＬＥＥＰ), and for numbers without a spell.
std::string SpellMakingOrder(uint32_t spell);
// The spell's name in Shift-JIS without the full-width spaces that pad it.
std::string SpellNameSjis(uint32_t spell);
// The letters of a spell's element bits (item byte 30) in the order 魔 地 火 水 風 霊, UTF-8.
std::string ElementLetters(uint8_t elements);
// The casting value before the price tiers; 0 where there is no spell.
uint32_t SpellValue(uint32_t spell);
