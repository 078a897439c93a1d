/*
 * Draws and presents the field and answers the engine's questions about it. InstallFieldLink
 * stores function pointers in GameFieldLink, through which the engine can ask for menu, wipe,
 * choice and leader state. EndFrame composes, presents and paces one frame; RedrawAll resets the
 * masks and repaints the borders.
 */
#include "field/FieldPlay.h"

#include "engine/Cursor.h"
#include "engine/FieldLink.h"
#include "engine/FramePacing.h"
#include "field/Actor.h"
#include "field/FieldCommandBar.h"
#include "field/FieldMap.h"
#include "field/FieldPending.h"
#include "field/FieldScene.h"
#include "field/FieldView.h"
#include "field/Wipes.h"
#include "field/Sheets.h"
#include "platform/Clock.h"
#include "script/MessageChoicePending.h"
#include "script/ScriptEngine.h"

namespace {

constexpr int32_t kViewColumns = 40;

bool MenuOpen() { return FieldMenuOpen != 0; }

bool LeaderSpotOnScreen(LeaderSpot& spot) {
    const Actor& leader = ActorTable[0];
    const int32_t scroll = AutoScroll != 0 ? 0 : ScrollPos;
    spot.x = leader.x - scroll;
    spot.y = leader.y;
    spot.col = leader.col;
    spot.row = leader.row;
    // The last scroll column is the left edge of the final view, so a value of 60 means a map of
    // 60 + 40 = 100 columns.
    spot.mapColumns = LastScrollColumn + kViewColumns;
    return true;
}

void DrawField() {
    if (GameFieldMap == nullptr) {
        return;
    }
    if (AutoScroll == 0 && SceneKind != kSceneBlendedBack) {
        GameFieldMap->DrawBackLayer();
    }
    GameFieldMap->DrawFieldFrame();
}

}  // namespace

bool FieldPlayQuiet() {
    return !FieldWipeRunning() && !FieldMessageWindowOpen() && FieldMenuOpen == 0 &&
           ScriptRun.knowledgeRequested == 0 && ScriptRun.messagePc == -1 && ScriptRun.keyWait == 0;
}

void InstallFieldLink() {
    GameFieldLink.menuOpen = &MenuOpen;
    GameFieldLink.wipeRunning = &FieldWipeRunning;
    GameFieldLink.playQuiet = &FieldPlayQuiet;
    GameFieldLink.choiceOpen = &MessageChoiceMode;
    GameFieldLink.leaderSpot = &LeaderSpotOnScreen;
}

void EndFrame() {
    uint32_t t0 = platform::Ticks();
    DrawField();
    DrawMouseCursor();
    PresentFrame();
    // The background goes back only after the present, so the cursor is on screen but not left in
    // the picture the next frame draws over.
    RestoreCursorBackground();
    RefreshPartyPalettes();
    PaceDrawnFrame(platform::Ticks() - t0);
}

void RedrawAll() {
    if (GameFieldMap != nullptr) {
        GameFieldMap->PaintCommandBarBase();
        GameFieldMap->ResetOverlayMask();
        GameFieldMap->ResetScreenMasks();
        GameFieldMap->PaintFieldBorders();
    }
    PresentFrame();
    // Copied after the present, so that both buffers hold the repainted picture.
    CopyFrontToBack();
}
