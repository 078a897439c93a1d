#pragma once
// The field's command bar and hot keys, the fresh-press tests that every field screen uses, the
// choice cursor over the lines of a field window (the yes/no questions and the choices of
// scripted messages), and the text window builder of those questions.
#include <cstdint>

#include "field/FieldState.h"

// The line of the top field window under the choice cursor; 0 is the first inside line. A
// scripted choice leaves its answer here.
inline auto& FieldChoiceLine = fieldPlay.FieldChoiceLine;
// Frames before a held direction key acts again: 20 after a fresh press, 4 while held.
inline auto& FieldKeyRepeat = fieldPlay.FieldKeyRepeat;
// Frames before Tab may switch the status layout again.
inline auto& TabGuard = fieldPlay.TabGuard;

// Once a scenario frame while the view does not scroll by itself.
void HandleFieldCommandInput();

// A fresh press of a mouse button or of the confirm, second or cancel key (with the message
// key state's bookkeeping).
bool WaitAnyPress();
// The key test of message waits: the same presses, without side effects.
bool MessageKeyPressed();
bool ConfirmPressed();
bool CancelPressed();
// Whether the screen in the message window should react to the pointer this frame.
bool PointerInMessageWindow();
// The choice cursor over lines 0..lastLine of the top field window; true once one is chosen
// (it is then in FieldChoiceLine).
bool UpdateMenuSelection(int lastLine, int cancelLine, uint16_t colour);
// Opens a field window of style 2 and writes height - 2 Shift-JIS texts into its lines.
void CreateTextListWindow(int column, int row, int width, int height, uint16_t colour,
                          const char* const* texts);
