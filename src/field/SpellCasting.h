#pragma once
// Casting: a party member's chosen spell item pays its cost and spawns its instances through one
// of a few spawn patterns; the sword skill's blow is a spell instance too. The caller sets
// CurrentActor and CurrentCharacter to the member before each call.

// Party slot `member` casts its chosen spell.
void CastSpell(int member);
// The sword skill's blow of party slot `member` (kind 0, the only one there is).
void SpecialAttack(int member, int kind);

// One instance from SpellSpawnParams and visual e at pixel (x, y): its actor index (8..135), or 0
// when the caster has no budget left or no record is free.
int SpawnSpellInstance(int x, int y, int visual);
// In front of the caster by its facing, or by the parameters' direction (Alt).
int SpawnSpellAhead(int col, int row, int visual);
int SpawnSpellAheadAlt(int col, int row, int visual);
// Three in a row in front of the caster (needs 3 units of budget).
void SpawnSpellRow(int col, int row, int visual);
// Eight shots, each aimed at one of the first eight monsters in view (needs 8 units).
void SpawnHomingVolley(int visual);
// A rain of hidden sparks from the burst patterns: variant 0, 1 or 2 (needs 10, 30, 21 units).
void SpawnSpellBurst(int variant);
