// Messages that the program prints in the field (a door too heavy to open, traps and herbs
// found, the leader's own notices), one call per piece of text, ending in a key wait that the
// script step serves; and the pause after a kind reward, during which no script runs.
#include <algorithm>
#include <cstring>

#include "engine/Cursor.h"
#include "engine/GameGlobals.h"
#include "field/Actor.h"
#include "field/CommandBar.h"
#include "field/FieldView.h"
#include "field/FieldWindowStack.h"
#include "platform/Clock.h"
#include "script/MessageEngine.h"
#include "script/ScriptEngine.h"
#include "ui/Sjis.h"
#include "ui/Glyphs.h"

namespace {

constexpr size_t kPieceGlyphs = 31;
constexpr int kBalloonWidth = 18;
constexpr int kBalloonHeight = 5;
constexpr int32_t kPromptMarker = 0x10000 + 2;

}  // namespace

void ScriptEngine::ShowMessage(const char* text, const uint16_t* codes, uint16_t glyphColour, bool newlineAfter,
                               int openMode) {
    if (openMode != 0 || FieldWindowDepth == 0) {
        // A piece that should append but finds no balloon opens one, as a first piece would.
        ClearRewardPause();
        column = row = 0;
        if (const FieldWindow* top = TopFieldWindow(); top != nullptr) {
            int x = static_cast<int>(top->column) + pageDx;
            int y = static_cast<int>(top->row) + pageDy;
            x = x < 0 ? 1 : (x > 30 ? 21 : x);
            y = std::clamp(y, 0, 25);
            SetFieldWindowGlyph(static_cast<int>(top->width) - 3, static_cast<int>(top->height) - 3, -1);
            OpenFieldWindow(x, y, kBalloonWidth, kBalloonHeight, 0, 0);
        } else {
            const int d = ActorTable[0].col - ScrollColumn;
            const int r = ActorTable[0].row;
            pageDx = d < 20 ? 2 : -2;
            pageDy = r < 15 ? 2 : -2;
            const int x = d < 10 ? 1 : (d > 30 ? 21 : d - 9);
            const int y = r < 9 ? r + 1 : r - 9;
            OpenFieldWindow(x, y, kBalloonWidth, kBalloonHeight, std::max(openMode - 1, 0), 0);
        }
    }
    uint16_t glyphs[kPieceGlyphs + 1];
    uint32_t count = 0;
    if (text != nullptr) {
        count = SjisToGlyphs(text, std::strlen(text), glyphs, std::size(glyphs));
    } else if (codes != nullptr) {
        while (count < kPieceGlyphs && codes[count] != kGlyphEnd) {
            glyphs[count] = codes[count];
            ++count;
        }
    }
    for (uint32_t i = 0; i < count; ++i) MsgPutChar(column, row, glyphs[i], glyphColour);
    if (newlineAfter) {
        column = 0;
        if (row < 2) ++row;
    }
    ScriptRun.keyWait = 1;
}

void ScriptEngine::WaitMessageKey() {
    if (const FieldWindow* top = TopFieldWindow()) {
        const int32_t blink = (platform::Ticks() >> 8) & 1;
        SetFieldWindowGlyph(static_cast<int>(top->width) - 3, static_cast<int>(top->height) - 3,
                            kPromptMarker + (blink != 0 ? 1 : 0));
    }
    SubState |= kSubStateMessage;
    if (!MessageKeyPressed()) {
        UpdateCursorShape();
        return;
    }
    SubState &= static_cast<uint16_t>(~kSubStateMessage);
    ScriptRun.keyWait = 0;
    ClearRewardPause();
    CloseFieldWindow();
    UpdateCursorShape();
}

void ScriptEngine::TickRewardPause() {
    if (ScriptRun.rewardFrames != 0) --ScriptRun.rewardFrames;
    if (ScriptRun.rewardFrames == 0) ScriptRun.rewardPause = 0;
}

void ScriptEngine::ClearRewardPause() {
    if (ScriptRun.rewardPause == 0) return;
    ScriptRun.rewardFrames = 0;
    ScriptRun.rewardPause = 0;
}

// The field's own messages go through the script engine's program messages.
void ShowFieldMessage(const char* text, int colour, bool newLine, int openMode) {
    // The field's own texts are written in UTF-8; the balloon takes Shift-JIS.
    if (GameScriptEngine != nullptr) GameScriptEngine->ShowMessage(Sjis(text), nullptr, static_cast<uint16_t>(colour), newLine, openMode);
}

void ShowFieldGlyphs(const uint16_t* glyphs, int colour) {
    if (GameScriptEngine != nullptr) GameScriptEngine->ShowMessage(nullptr, glyphs, static_cast<uint16_t>(colour), false, 0);
}

void EndRewardPause() {
    if (GameScriptEngine != nullptr) GameScriptEngine->ClearRewardPause();
}
