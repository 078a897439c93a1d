#include "field/Popups.h"

#include <algorithm>
#include <cstring>

#include "engine/ModelRenderer.h"
#include "field/Actor.h"
#include "field/FieldDrawing.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"

Popup Popups[kPopupCount] = {};
FieldEffect FieldEffects[kFieldEffectCount] = {};

namespace {

// The hops, from life 64 down to life 33; lives 32..1 rest.
constexpr int8_t kBounce[32] = {-4, -4, -2, -2, -1, -1, -1, 0, 1, 0, 1, 1, 2, 2, 4, 4,  // 64..49
                                -2, -2, -1, -1, 1, 1, 2, 2,                             // 48..41
                                -1, -1, -1, 0, 1, 0, 1, 1};                             // 40..33

// The command-bar strip (rows 464..479 of the back layer) holds the icons.
constexpr int kStripTop = 464;
constexpr int kStripBottom = 480;
constexpr int kBonusIconX = 256;
constexpr int kSwordPieceBase = 24;  // sword-mode piece k lies at x (k + 24) x 16
constexpr int kStyleIconX = 272;     // two 24-pixel icons side by side
constexpr int kStyleIconWidth = 24;
constexpr int32_t kStyleIconShownLife = 64;

// Models of the model renderer that the effects spin.
constexpr int kModelFlash = 2;
constexpr int kModelRing = 3;
constexpr int kModelDodgeSpark = 7;
constexpr int kModelResistSpark = 8;

// The sword-mode icon's piece at a given life: turning on passes pieces 2, 3 and 4 and settles
// on 1; turning off passes 1, 5 and 6 and settles on 7.
int SwordOnPiece(int32_t life) {
    if (life >= 29) return 2;
    if (life >= 27) return 3;
    if (life >= 19) return 4;
    return 1;
}
int SwordOffPiece(int32_t life) {
    if (life >= 25) return 1;
    if (life >= 21) return 5;
    if (life >= 17) return 6;
    return 7;
}

// A 16-pixel-high piece of the strip onto the field with its top-left at (x, y).
void StripPiece(int sourceX, int width, int x, int y) {
    BltToField(sourceX, kStripTop, sourceX + width, kStripBottom, x, y, x + width, y + 16);
}

// A record at its last frame (or given no life at all) is done; any other counts down.
template <typename Record>
void CountDown(Record& r) {
    if (r.life <= 1) {
        r.active = 0;
    } else {
        --r.life;
    }
}

bool Spark(int32_t type) { return type == kEffectDodgeSpark || type == kEffectResistSpark; }

// Where an effect stands on screen this frame; false when its target has gone, which frees it.
bool EffectOrigin(FieldEffect& e, int32_t stepOffset, int& x, int& y) {
    if (e.target == kNoEffectTarget) {
        x = e.x - ScrollPos - stepOffset;
        y = e.y;
        return true;
    }
    if (e.target < 0 || e.target >= kActorCount || (ActorTable[e.target].flags & kActorFree) != 0) {
        e.active = 0;
        return false;
    }
    const Actor& target = ActorTable[e.target];
    x = target.draw[4] - stepOffset;
    y = target.draw[5];
    return true;
}

void DrawEffect(FieldEffect& e, int x, int y) {
    switch (e.type) {
        case kEffectBonus:
            StripPiece(kBonusIconX, 16, x + 8, y + e.y - 16);
            e.y += PopupBounce(e.life);
            break;
        case kEffectSwordOn:
            StripPiece((SwordOnPiece(e.life) + kSwordPieceBase) * 16, 16, x + 8, y - 16);
            break;
        case kEffectSwordOff:
            StripPiece((SwordOffPiece(e.life) + kSwordPieceBase) * 16, 16, x + 8, y - 16);
            break;
        case kEffectCriticalFlash:
        case kEffectCriticalRing:
            DrawModelAt(x, y, e.angleX, e.angleY, e.angleZ, e.scale,
                        e.type == kEffectCriticalFlash ? kModelFlash : kModelRing);
            break;
        case kEffectDodgeSpark:
        case kEffectResistSpark:
            DrawModelAt(x + (e.x >> 8) + 16, y + (e.y >> 8) + 24, e.angleX, e.angleY, e.angleZ, e.scale,
                        e.type == kEffectDodgeSpark ? kModelDodgeSpark : kModelResistSpark);
            // The sparks fly apart and lose a sixteenth of their speed each drawn frame.
            e.x += e.a;
            e.y += e.b;
            e.a += (-e.a) >> 4;
            e.b += (-e.b) >> 4;
            break;
        case kEffectStyleChange:
            // Shown over the member only for the last 64 of its frames.
            if (e.life > kStyleIconShownLife) break;
            if (e.a == 0 || e.a == 1) {
                StripPiece(kStyleIconX + kStyleIconWidth * e.a, kStyleIconWidth, x + 4, y + e.y - 16);
            }
            e.y += PopupBounce(e.life);
            break;
        default:
            break;
    }
}

}  // namespace

int PopupBounce(int32_t life) {
    if (life < 33 || life > 64) return 0;
    return kBounce[64 - life];
}

void ClearPopups() { std::memset(Popups, 0, sizeof Popups); }

int FindFreePopup() {
    for (int i = 0; i < kPopupCount; ++i) {
        if (Popups[i].active == 0) return i;
    }
    return -1;
}

void AgePopups() {
    for (Popup& p : Popups) {
        if (p.active != 0) CountDown(p);
    }
}

void DrawPopups() {
    // During a scrolling step the numbers keep in step with the view, pixel by pixel.
    const int32_t d = FrontStepOffset();
    for (Popup& p : Popups) {
        if (p.active == 0) continue;
        DrawDigits(static_cast<uint32_t>(std::max(p.value, 0)), p.x - ScrollPos - d, p.y, 4 + p.style);
        p.y += PopupBounce(p.life) * (p.style + 1);
    }
}

void ClearFieldEffects() { std::memset(FieldEffects, 0, sizeof FieldEffects); }

int AllocFieldEffect(int type, int target, int life) {
    for (int i = 0; i < kFieldEffectCount; ++i) {
        FieldEffect& e = FieldEffects[i];
        if (e.active != 0) continue;
        e = FieldEffect{};
        e.active = 1;
        e.type = type;
        e.target = target;
        e.life = life;
        return i;
    }
    return -1;
}

void UpdateFieldEffects() {
    for (FieldEffect& e : FieldEffects) {
        if (e.active == 0) continue;
        if (e.type == kEffectCriticalFlash) {
            e.angleZ = static_cast<uint8_t>(e.angleZ + 3);
            e.scale += 0.04f;
        } else if (e.type == kEffectCriticalRing) {
            e.angleZ = static_cast<uint8_t>(e.angleZ + 1);
            e.scale += 0.02f;
        } else if (Spark(e.type)) {
            e.angleX = static_cast<uint8_t>(e.angleX + 8);
            e.angleY = static_cast<uint8_t>(e.angleY + 4);
            e.angleZ = static_cast<uint8_t>(e.angleZ + 2);
        }
        CountDown(e);
    }
}

void DrawFieldEffects() {
    const int32_t d = FrontStepOffset();
    for (FieldEffect& e : FieldEffects) {
        if (e.active == 0) continue;
        int x = 0, y = 0;
        if (EffectOrigin(e, d, x, y)) DrawEffect(e, x, y);
    }
}

void ResetPopupsAndEffects() {
    ClearPopups();
    ClearFieldEffects();
}
