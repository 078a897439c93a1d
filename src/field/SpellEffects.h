#pragma once
// Spell instances and their effects on the field.

class SpellEffects {
public:
    // PENDING: spells are not built yet. Creation has nothing to allocate until then.
    bool Create() { return true; }
    void Update() {}
};

extern SpellEffects* GameSpellEffects;
