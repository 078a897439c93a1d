#pragma once
// The title intro (game mode 5): stars drift across a black screen, two pages of the story
// appear and fade away, the title picture builds up from the top, its colours fade in in stages,
// the logo dissolves into place pixel by pixel, and after 78 seconds the picture fades to black
// and the town is entered. A click or a fresh key ends it early.
#include <cstddef>
#include <cstdint>

#include "demo/DemoState.h"

// The story, built in: lines of 33 characters ended by '#', the first page ended by '$'.
constexpr size_t kStoryLength = 306;
constexpr uint32_t kSecondPageOffset = 170;
extern const char TitleStory[kStoryLength + 1];

// At start-up and after the ending: a black screen, the fixed speed values, the main archive,
// and the keys held now are no fresh presses.
void BeginTitleSequence();
// Enters mode 5 and prepares everything.
void TitleDemoStart();
// The mode-5 frame.
void TitleDemoFrame();
// Leaves for the town.
void TitleDemoEnd();

void UpdateTitleStars();
void TitleDemoRender();
void DrawStoryPage();
void EraseStoryPage();
void WipeInTitleSlice(uint32_t k);
void MarkAllCellsDirty();

bool LoadTitleFont();
bool LoadStarImage();
bool LoadTitlePictures();
