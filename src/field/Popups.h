#pragma once
// The short-lived marks drawn over the field with the status panel: the damage numbers that hop
// up from a struck monster, and the field effects: icons that hop over a party member (a reward
// bonus, a change of fighting style, the sword mode switched) and spinning model shapes (the
// flash of a critical blow, the sparks of a dodge). Both tables are fixed; a new mark that finds
// its table full is dropped without a word. The scenario frame ages them every frame; they are
// drawn (and their hops and sparks move) only in frames that draw the status panel.
#include <cstdint>

struct Popup {
    uint32_t active;  // 0: free
    int32_t value;    // the number shown
    int32_t x;        // map pixel of its left edge
    int32_t y;        // screen pixel; the hop moves it while it is drawn
    int32_t life;     // frames left
    int32_t style;    // 0 plain, 1 critical: the other digit set and twice the hop
};
constexpr int kPopupCount = 64;
extern Popup Popups[kPopupCount];

// The frames a damage number stays: three hops, then a rest.
constexpr int32_t kPopupLife = 64;

enum FieldEffectType : int32_t {
    kEffectBonus = 0,          // the bonus icon hopping over a member
    kEffectSwordOn = 1,        // the sword-mode icon turning on over the leader
    kEffectSwordOff = 2,       // ... turning off
    kEffectCriticalFlash = 3,  // the spinning flash of a critical blow (model 2)
    kEffectCriticalRing = 4,   // its second shape (model 3)
    kEffectDodgeSpark = 8,     // a spark of a dodged blow (model 7)
    kEffectResistSpark = 9,    // a spark of a resisted magic touch (model 8)
    kEffectStyleChange = 10,   // the fighting-style icon (a: 0 STR raised, 1 INT raised)
};

struct FieldEffect {
    uint32_t active;  // 0: free
    int32_t type;     // FieldEffectType
    int32_t target;   // the actor whose screen position it follows; -1: x and y place it
    int32_t x;        // with a target an offset (8.8 for sparks), else a map pixel
    int32_t y;        // with a target an offset (the hop; 8.8 for sparks), else a screen pixel
    int32_t life;     // frames left
    int32_t a;        // sparks: horizontal speed (8.8 a frame); style change: which icon
    int32_t b;        // sparks: vertical speed
    uint8_t angleX, angleY, angleZ;  // a model's turn in 1/256 turns
    uint8_t pad;
    float scale;      // a model's size, 1.0 its own
};
constexpr int kFieldEffectCount = 32;
extern FieldEffect FieldEffects[kFieldEffectCount];
constexpr int kNoEffectTarget = -1;

// The hop of a hopping mark at a given life: three hops that each add up to nothing, then rest.
int PopupBounce(int32_t life);

void ClearPopups();
// The first free record, or -1 when every one is in use; the caller fills it.
int FindFreePopup();
// Once a scenario frame: lives drop, and a record at its last frame becomes free.
void AgePopups();
// Draws every damage number and moves its hop along.
void DrawPopups();

void ClearFieldEffects();
// The first free record, zeroed and made active with its type, target and life; -1 when every
// one is in use. The caller sets the fields of its type.
int AllocFieldEffect(int type, int target, int life);
// Once a scenario frame: model effects turn and grow, lives drop, finished records become free.
void UpdateFieldEffects();
// Draws every field effect; one whose target actor is gone becomes free instead.
void DrawFieldEffects();

// Map loading: both tables emptied.
void ResetPopupsAndEffects();
