// Script variables: registers, the system variables of the current object, actor and character,
// of the leader and the view, and the indexed fields that name another object, actor or member.
#include <algorithm>
#include <cstddef>

#include "field/Actor.h"
#include "field/AreaParams.h"
#include "field/FieldMap.h"
#include "field/FieldView.h"
#include "field/ObjectBank.h"
#include "gamedata/CharacterRecord.h"
#include "gamedata/SavedState.h"
#include "script/ScenarioState.h"
#include "script/ScriptEngine.h"
#include "script/ScriptHooks.h"
#include "script/ScriptLog.h"

// The records one variable access works on: the current ones for a system variable, those of
// slot i for an indexed field.
struct ScriptEngine::VarTarget {
    // Stays -1 when there is no current object or when an indexed variable names a party field;
    // ReadField then gives 0 for an object field and WriteField drops the value.
    int object = -1;                       // field object 0..63, -1 none
    Actor* actor = nullptr;                // the actor of the actor fields
    Actor* partyActor = nullptr;           // the party actor of fields 81..83 and 90
    CharacterRecord* character = nullptr;  // the character of the character fields
    // System variables pass 0 here. IndexedTarget stores the slot for object fields too, but the
    // number is used with party fields alone: for the panel redraw and for the leader test in
    // field 90.
    int member = 0;                        // the party member whose panel cells are redrawn
    bool indexed = false;
};

namespace {

enum : int {
    kFirstSystemVar = 30,
    // Selectors from here to 255 name nothing: GetVar gives 0 for them and SetVar drops the write,
    // both without a ScriptFault.
    kFirstFreeSelector = 110,
    kLastIndexedField = 101,
    kVarObjectIndex = 55,
    kVarLeaderJump = 79,
    kVarLeaderFalling = 80,
    kVarLeaderFacing = 90,
    kMaxPriority = 10,
    kMaxGauge = 250,
    kCellPixels = 16,
    kViewColumns = 40,
    kFacingLeftPose = 2,
    kWalkFramePose = 1,
};
constexpr uint32_t kOrdinaryLink = 0xFFFF;
constexpr uint32_t kMaxLinkGroup = 255;

enum class FieldKind : uint8_t { Object, Actor, Character, Leader, PartyActor, View, Index };

// The order of the tests matters. Fields 79 to 83 and 90 lie inside the character range 69 to 101
// and have to be picked out first; otherwise 82 would go to the character lookups, which do not
// know it, and would read 0. Whatever no test claims, such as 52, is an object field.
FieldKind KindOf(int field) {
    if ((field >= 45 && field <= 51) || (field >= 58 && field <= 60) || field == 62) {
        return FieldKind::Actor;
    }
    if (field == kVarObjectIndex) return FieldKind::Index;
    if (field == kVarLeaderJump || field == kVarLeaderFalling) return FieldKind::Leader;
    if ((field >= 81 && field <= 83) || field == kVarLeaderFacing) return FieldKind::PartyActor;
    if (field >= 69 && field <= 101) return FieldKind::Character;
    if (field >= 102) return FieldKind::View;
    return FieldKind::Object;
}

// Writes keep each field's width: a 16-bit value is sign-extended into a signed 32-bit field;
// the unsigned counts and amounts take it as it is, so 40,000 gold stays 40,000.
int32_t Signed(uint16_t value) { return static_cast<int16_t>(value); }

// The u32 fields of a character that hold a count or an amount, never below zero.
uint32_t* CountField(CharacterRecord& c, int field) {
    // Reads and writes both go through this lookup, so one number reaches the same member either
    // way. Null sends the caller on to the next lookup. A read keeps the low 16 bits: 70,000 gold
    // reads as 4,464.
    switch (field) {
        case 69: return &c.level;
        case 78: return &c.lifespan;
        case 84: return &c.hp;
        case 93: return &c.gold;
        case 94: return &c.exp;
        case 96: return &c.mp;
        case 97: return &c.maxHp;
        case 98: return &c.maxMp;
        case 99: return &c.age;
        default: return nullptr;
    }
}

// The u32 fields of a character that a write sign-extends into.
uint32_t* MarkField(CharacterRecord& c, int field) {
    // Writing 0xFFFF stores 0xFFFFFFFF here, where a field of CountField would hold 65,535; moving
    // a case from one lookup to the other changes what a script stores.
    switch (field) {
        case 70: return &c.ageingStop;
        case 76: return &c.status;
        case 77: return &c.fightMarks;
        case 95: return &c.scriptValue;
        case 100: return &c.raceSex;
        case 101: return &c.job;
        default: return nullptr;
    }
}

// Fields 85 to 89 map onto stats[0] to stats[4]. The facing variable 90 interrupts the run, so 91
// and 92 cannot use the same subtraction.
int32_t* StatField(CharacterRecord& c, int field) {
    if (field >= 85 && field <= 89) return &c.stats[field - 85];
    if (field == 91) return &c.stats[kStatDex];
    if (field == 92) return &c.stats[kStatKrm];
    return nullptr;
}

// Fields 71 to 75 map onto herbs[0] to herbs[4]. They are bytes, so a write keeps the low eight
// bits: 300 is stored as 44.
uint8_t* HerbField(CharacterRecord& c, int field) {
    return field >= 71 && field <= 75 ? &c.herbs[field - 71] : nullptr;
}

bool SceneFollowsScroll() {
    switch (SceneKind) {
        case 0: case 4: case 5: case 9: case 10: case 11: return true;
        default: return false;
    }
}

uint16_t SpeedValue() { return (FieldFlags >> 7) & 15; }

// A party actor's cell as a script may set it: on the map, as map loading places the leader (its
// two columns within the map's width, its three rows below the top), in screen columns while the
// view scrolls by itself.
int32_t PartyColumn(int32_t column) {
    // The width is doubled because one unit of it covers two columns. The limit lies two columns
    // short of the edge, so with AutoScroll on the highest column is 38. The inner max keeps the
    // upper bound from going below 0 when the width is 0, since std::clamp needs its low bound not
    // to exceed its high one.
    const int columns = AutoScroll != 0 ? kViewColumns : std::min(2 * CurrentAreaParams.width, kMapColumns);
    return std::clamp(column, 0, std::max(0, columns - 2));
}
int32_t PartyRow(int32_t row) { return std::clamp(row, 2, kMapRows - 1); }

// The slot of CurrentObject: the object fields of the system variables name it, whatever the
// script wrote into the index (variable 55 moves only the index, which the indexed fields use).
int CurrentObjectSlot() {
    if (CurrentObject == nullptr) return -1;
    const ptrdiff_t slot = CurrentObject - FieldObjects;
    return slot >= 0 && slot < kFieldObjects ? static_cast<int>(slot) : -1;
}

}  // namespace

// Splits the selector into two mode bits, six bits of k and an eight-bit field, and turns mode and
// k into a slot. With CurrentObjectIndex at 5, 0x422D is mode 1, k 2, field 45: slot 7, the column
// of that object's actor. On false the fault is already reported, and the caller has nothing left
// to do but give 0 or return.
bool ScriptEngine::IndexedTarget(uint16_t selector, VarTarget& target, int& field) {
    const int mode = selector >> 14;
    const int k = (selector >> 8) & 63;
    field = selector & 0xFF;
    int slot = 0;
    switch (mode) {
        // Slots count from 1 in this mode, because k = 0 would make a selector below 256, which
        // GetVar and SetVar handle before they get here. 0x0345 is k 3, field 69: the level in
        // Saved.party[2].
        case 0: slot = k - 1; break;
        // Here k = 0 stands for the last object slot, not for the current index. A relative step
        // does not wrap; one that runs past the end fails the range check below.
        case 1: slot = k == 0 ? kFieldObjects - 1 : CurrentObjectIndex + k; break;
        case 2: slot = CurrentObjectIndex - k; break;
        default: {
            bool valid = false;
            // Read as signed, so a register holding 0xFFFF gives slot -1 and is turned down by the
            // range check.
            slot = static_cast<int16_t>(Register(static_cast<uint16_t>(k), &valid));
            if (!valid) {
                ScriptFault("indexed variable 0x%04X names register %d, which does not exist",
                            selector, k);
                return false;
            }
            break;
        }
    }
    // The kind must be known before the range check, since the party and the object bank have
    // different slot limits.
    const FieldKind kind = KindOf(field);
    const bool partyField = kind == FieldKind::Character || kind == FieldKind::PartyActor;
    const int slots = partyField ? static_cast<int>(kPartySize) : kFieldObjects;
    if (slot < 0 || slot >= slots) {
        ScriptFault("indexed variable 0x%04X names slot %d, which does not exist", selector, slot);
        return false;
    }
    target.indexed = true;
    target.member = slot;
    if (partyField) {
        target.partyActor = &ActorTable[slot];
        target.character = &Saved.party[slot];
    } else {
        target.object = slot;
        target.actor = &ActorTable[kFirstObjectActor + slot];
    }
    return true;
}

uint16_t ScriptEngine::GetVar(uint16_t selector) {
    if (selector < kRegisters) {
        return R[selector];
    }
    if (selector < kFirstFreeSelector) {
        VarTarget target{CurrentObjectSlot(), CurrentActor, &ActorTable[0], CurrentCharacter, 0, false};
        return ReadField(selector, target);
    }
    if (selector <= 0xFF) {
        return 0;
    }
    VarTarget target;
    int field = 0;
    if (!IndexedTarget(selector, target, field)) {
        return 0;
    }
    // These four are single values that belong to no slot, and the view fields lie above
    // kLastIndexedField for the same reason; an indexed read of them gives 0.
    if (field < kFirstSystemVar || field > kLastIndexedField || field == kVarObjectIndex ||
        field == kVarLeaderJump || field == kVarLeaderFalling || field == kVarLeaderFacing) {
        return 0;
    }
    return ReadField(field, target);
}

void ScriptEngine::SetVar(uint16_t selector, uint16_t value) {
    if (selector < kRegisters) {
        R[selector] = value;
        return;
    }
    if (selector < kFirstFreeSelector) {
        VarTarget target{CurrentObjectSlot(), CurrentActor, &ActorTable[0], CurrentCharacter, 0, false};
        WriteField(selector, value, target);
        return;
    }
    if (selector <= 0xFF) {
        return;
    }
    VarTarget target;
    int field = 0;
    if (!IndexedTarget(selector, target, field)) {
        return;
    }
    // Unlike GetVar's list, this one lets field 90 through: an indexed write to it turns the named
    // party member.
    if (field < kFirstSystemVar || field > kLastIndexedField || field == kVarObjectIndex ||
        field == kVarLeaderJump || field == kVarLeaderFalling) {
        return;
    }
    WriteField(field, value, target);
}

uint16_t ScriptEngine::ReadField(int field, const VarTarget& t) {
    switch (KindOf(field)) {
        case FieldKind::Object:
            return t.object >= 0 ? ReadObjectVariable(t.object, field) : 0;
        case FieldKind::Index: return static_cast<uint16_t>(CurrentObjectIndex);
        case FieldKind::Leader:
            return static_cast<uint16_t>(field == kVarLeaderJump ? Saved.leader.jumpCounter
                                                                 : Saved.leader.falling);
        case FieldKind::View: break;
        case FieldKind::Actor: {
            const Actor* a = t.actor;
            if (a == nullptr) return 0;
            switch (field) {
                case 45: return static_cast<uint16_t>(a->col);
                case 46: return static_cast<uint16_t>(a->row);
                case 47: return static_cast<uint16_t>(a->x);
                case 48: return static_cast<uint16_t>(a->y);
                case 49: return static_cast<uint16_t>(a->priority);
                case 50: return static_cast<uint16_t>(a->link);
                case 51: return a->flags;
                case 58: return static_cast<uint16_t>(a->state);
                case 59: return static_cast<uint16_t>(a->stateTimer);
                case 60: return static_cast<uint16_t>(a->hitStun);
                default: return static_cast<uint16_t>(a->object);
            }
        }
        case FieldKind::PartyActor: {
            const Actor* a = t.partyActor;
            if (field == kVarLeaderFacing) return static_cast<uint16_t>(Saved.leader.facing);
            if (a == nullptr) return 0;
            return static_cast<uint16_t>(field == 81 ? a->flags : field == 82 ? a->col : a->row);
        }
        case FieldKind::Character: {
            if (t.character == nullptr) return 0;
            CharacterRecord& c = *t.character;
            if (uint32_t* count = CountField(c, field)) return static_cast<uint16_t>(*count);
            if (uint32_t* mark = MarkField(c, field)) return static_cast<uint16_t>(*mark);
            if (int32_t* stat = StatField(c, field)) return static_cast<uint16_t>(*stat);
            if (uint8_t* herb = HerbField(c, field)) return *herb;
            return 0;
        }
    }
    // View fields alone arrive here, since the other kinds return inside the switch above. That
    // leaves 109 for the default.
    switch (field) {
        case 102: return ScrollPos;
        case 103: return SceneFrame;
        case 104: return ScrollColumn;
        case 105: return LastScrollColumn;
        case 106: return SceneFrameLimit;
        case 107: return SceneKind;
        case 108: return SceneVariant;
        default: return BossGaugeValue();
    }
}

void ScriptEngine::WriteField(int field, uint16_t value, const VarTarget& t) {
    switch (KindOf(field)) {
        case FieldKind::Object:
            if (t.object >= 0) WriteObjectVariable(t.object, field, value);
            return;
        case FieldKind::Index:
            // Only the index moves; the current object and actor stay.
            if (value < kFieldObjects) {
                CurrentObjectIndex = value;
            } else {
                ScriptFault("current object index %u does not exist; it stays %d", value,
                            CurrentObjectIndex);
            }
            return;
        case FieldKind::Leader:
            (field == kVarLeaderJump ? Saved.leader.jumpCounter : Saved.leader.falling) = Signed(value);
            return;
        case FieldKind::Character: WriteCharacterField(field, value, t); return;
        case FieldKind::View: WriteViewField(field, value); return;
        case FieldKind::PartyActor: {
            Actor* a = t.partyActor;
            if (a == nullptr) return;
            if (field == 81) {
                a->flags = value;
            } else if (field == 82) {
                // An out-of-range column is pulled in rather than refused, and x is then taken
                // from the stored column so that both agree: column 5 gives x = 80.
                a->col = PartyColumn(Signed(value));
                a->x = a->col * kCellPixels;
                PlaceLeaderPairedActors();
            } else if (field == 83) {
                a->row = PartyRow(Signed(value));
                a->y = (a->row - 2) * kCellPixels;
                PlaceLeaderPairedActors();
            } else {
                // The walk-frame bit is kept and the facing bit rebuilt: pose 1 with a value of 0
                // becomes 3, and pose 3 with a nonzero value becomes 1.
                a->pose = (a->pose & kWalkFramePose) | (value == 0 ? kFacingLeftPose : 0);
                if (!t.indexed || t.member == 0) Saved.leader.facing = Signed(value);
            }
            return;
        }
        case FieldKind::Actor: break;
    }
    Actor* a = t.actor;
    if (a == nullptr) return;
    switch (field) {
        // Unlike party fields 82 and 83, a cell written here leaves the pixel position as it was,
        // and a pixel write leaves the cell. The number passed to MarkObjectChange tells the four
        // changes apart.
        case 45: a->col = Signed(value); MarkObjectChange(t.object, 2); return;
        case 46: a->row = Signed(value); MarkObjectChange(t.object, 4); return;
        case 47: a->x = Signed(value); MarkObjectChange(t.object, 8); return;
        case 48: a->y = Signed(value); MarkObjectChange(t.object, 16); return;
        case 51: a->flags = value; return;
        case 58: a->state = Signed(value); return;
        case 59: a->stateTimer = Signed(value); return;
        case 60: a->hitStun = Signed(value); return;
        default: break;
    }
    // Priority, link and object index are table indices elsewhere: a value outside their
    // range is refused and the old one kept.
    if (field == 49 && value <= kMaxPriority) {
        a->priority = value;
    } else if (field == 50 && (value <= kMaxLinkGroup || value == kOrdinaryLink)) {
        a->link = value;  // 0xFFFF stays the mark of an ordinary actor
    } else if (field == 62 && value < kFieldObjects) {
        a->object = value;
    } else {
        // Negative script values end here as well: -1 arrives as 65,535, which is past the
        // priority and object limits and is accepted as a link alone.
        ScriptFault("variable %d cannot hold %u; it keeps its value", field, value);
    }
}

void ScriptEngine::WriteCharacterField(int field, uint16_t value, const VarTarget& t) {
    if (t.character == nullptr) return;
    CharacterRecord& c = *t.character;
    // The four lookups share no number and together cover the fields that KindOf calls character
    // fields, so the order of these tests does not change the result.
    if (uint32_t* count = CountField(c, field)) {
        *count = value;
        // Writing a maximum also fills the current amount: 120 written to field 97 sets both maxHp
        // and hp to 120. A script that wants a lower hp has to write field 84 afterwards.
        if (field == 97) c.hp = value;
        if (field == 98) c.mp = value;
        if (field == 84 || field == 97) RedrawPanelCell(t.member, PanelCell::Hp);
        if (field == 96 || field == 98) RedrawPanelCell(t.member, PanelCell::Mp);
    } else if (uint32_t* mark = MarkField(c, field)) {
        *mark = static_cast<uint32_t>(Signed(value));
    } else if (int32_t* stat = StatField(c, field)) {
        *stat = Signed(value);
    } else if (uint8_t* herb = HerbField(c, field)) {
        *herb = static_cast<uint8_t>(value);
    }
}

void ScriptEngine::WriteViewField(int field, uint16_t value) {
    switch (field) {
        case 102:
            // The exact pixel position is kept and the column is rounded from it: 325 gives column
            // 20 while ScrollPos stays 325. The scene frame is not recalculated, which differs
            // from field 104.
            ScrollPos = value;
            ScrollColumn = static_cast<uint8_t>(Signed(value) / kCellPixels);
            return;
        case 103: SceneFrame = value; return;
        case 104:
            // The position is computed from the column after it is cut to a byte, so the two
            // agree: 300 gives column 44 and position 704.
            ScrollColumn = static_cast<uint8_t>(value);
            ScrollPos = static_cast<uint16_t>(ScrollColumn * kCellPixels);
            // A scene variant of 0 cannot divide: the scene frame then stays.
            if (SceneFollowsScroll() && SceneVariant != 0) {
                // The division comes first and drops its remainder: variant 3 at column 20 gives 5
                // * 20 = 100. A variant above 16 gives 0.
                SceneFrame = static_cast<uint16_t>((16 / SceneVariant) * ScrollColumn);
            }
            return;
        case 105:
            // The field reads the map's width as this column + 40; nothing else holds it.
            LastScrollColumn = static_cast<uint8_t>(value);
            return;
        case 106: SceneFrameLimit = value; return;
        case 107: SceneKind = value; return;
        case 108:
            // With auto-scroll on and a nonzero speed, half the value is stored and is what a
            // later read returns. A value of 1 becomes 0, the case that field 104 guards its
            // division against.
            SceneVariant = AutoScroll != 0 && SpeedValue() != 0 ? static_cast<uint16_t>(Signed(value) / 2)
                                                                : value;
            return;
        default:
            // Taken as signed before the clamp, so 0xFFFF counts as -1 and gives 0, while 300 is
            // held at 250.
            SetBossGaugeValue(static_cast<uint16_t>(std::clamp<int32_t>(Signed(value), 0, kMaxGauge)));
            return;
    }
}
