#pragma once
// The ending (game mode 6): over the frozen last field picture stars drift down and to the left
// while the field's borders dissolve away; the credits scroll up in the picture font and the
// field darkens; when the scroll and the ending's music are over the text and the stars fade
// out, the credits music starts and the ending picture fades in; a button then fades it out and
// the game returns to the opening.
#include <cstddef>
#include <cstdint>

#include "demo/DemoState.h"

// The credits: 137 lines of 23 printable characters each followed by '#', the first 21 and the
// last 12 blank, so that the text enters from below and its last line comes to rest on screen.
constexpr size_t kCreditLines = 137;
constexpr size_t kCreditLineChars = 24;
constexpr size_t kCreditLength = kCreditLines * kCreditLineChars;  // 3,288
const char* CreditText();

// The longest the picture waits for the ending's music after the scroll has ended: a piece that
// loops, or a music state that never clears, must not hold the ending for ever.
constexpr uint32_t kEndingMusicWaitMs = 30000;

bool LoadEndingFont();
bool LoadEndingStarData();
void LoadEndingPicture();
void InitEnding();
// The mode-6 frame.
void EndingFrame();
void UpdateEndingStars();
void DrawEndingFrame();
void RevealEndingPicture();
void ShowEndingPicture();

// What the script's opcode hands over to after freezing the field: loads the ending, puts the
// frozen picture behind it, asks for the ending's music, starts it and sets mode 6.
void StartEnding();

// The program's return to the opening (it lies above the sequences), called when the last fade
// of the ending is done.
using ReturnToTitleHook = void (*)();
void SetReturnToTitleHook(ReturnToTitleHook hook);
