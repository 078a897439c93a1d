#pragma once
// The demo layer's state (the opening, the title intro and the ending), gathered by what forgets
// it. The old names stay as references into the structs:
//   demoOpening   the opening's player, its archive names, the first-frame flag
//                 program start, opening start
//   demoSequence  the stars, the changed cells and the star frame count that the title intro and
//                 the ending share
//                 program start, title intro start, ending start
//   demoTitle     the title intro's timeline and the colours kept from its members
//                 program start, title intro start (the colours are loaded again there)
//   demoEnding    the ending's run and the ending picture's colours
//                 program start, ending start
// The link to the program's return to the title (Ending.cpp) is installed by the program and
// is no state of a run.
#include <cstddef>
#include <cstdint>

#include "demo/OpeningPlayer.h"
#include "engine/Palette.h"

// ---- the stars and cells the title intro and the ending share (SequenceCells.h)
struct StarRecord {
    uint32_t delay;  // 0: moving and drawn; otherwise frames until it may come back
    int32_t x, y;    // top-left pixel on the screen
    uint32_t layer;  // speed layer 0, 1 or 2
    uint32_t phase;  // twinkle phase 0..3
    int32_t sourceLeft, sourceTop, sourceRight, sourceBottom;  // clipped rectangle in the sheet
    int32_t screenX, screenY;                                   // where it is drawn
};
static_assert(sizeof(StarRecord) == 44);

constexpr int kStarCount = 256;

constexpr int kCellColumns = 80;
constexpr int kCellRows = 60;

// ---- the title intro (TitleIntro.h)
struct TitleState {
    uint32_t startMs = 0;
    uint32_t elapsedMs = 0;
    uint32_t state = 0;  // 0..18 along the timeline
    int32_t level = 0;   // palette level of the fade in progress, 0..256
    uint32_t pageOffset = 0;
    uint32_t textShown = 0;
    uint32_t overlayShown = 0;
    uint32_t overlayTaller = 0;
    uint32_t revealRunning = 0;
    uint32_t sliceCounter = 0;
    uint32_t revealCounter = 16;
    uint32_t revealFrames = 0;
};

// ---- the ending (Ending.h)
enum EndingPhase : uint32_t {
    kEndingScroll = 0,     // the credits scroll; afterwards, wait for the ending's music
    kEndingTextFade = 1,   // the text and the stars fade out
    kEndingPicture = 2,    // the picture fades in
    kEndingWaitKey = 3,    // a button ends it
};

struct EndingState {
    uint32_t phase = kEndingScroll;
    int32_t scrollOffset = 0;   // characters to the first line shown; a multiple of 24
    int32_t scrollLimit = 0;    // the text's length less 480 (20 lines)
    uint32_t lineOffset = 0;    // 0..31 pixels the lines have moved up past the scroll offset
    int32_t level = 0;          // the palette step of the fade in progress, 0..256
    uint32_t startMs = 0;
    uint32_t elapsedMs = 0;
    uint32_t lastTickMs = 0;
    uint32_t lastFadeMs = 0;
    uint32_t creditsShown = 0;
    uint32_t endFlag = 0;
    uint32_t dissolveStep = 0;  // 0..64: the next mask of the border dissolve
    uint32_t scrollEndMs = 0;   // when the scroll reached its end (the music wait's bound counts from it)
    // The text the ending scrolls; CreditText() unless a test gives a shorter one.
    const char* text = nullptr;
    int32_t textLength = 0;
};

// ---- the structs

struct DemoOpeningState {
    OpeningPlayer GameOpeningPlayer;
    // The three picture archives that archive entries of the script name.
    char ArchiveSlotName[kArchiveSlots][kArchiveSlotNameSize] = {};
    // Set while the next opening frame must start the player (at start-up and after each
    // hand-over).
    uint32_t OpeningFirstFrame = 1;
};

struct DemoSequenceState {
    StarRecord Stars[kStarCount] = {};
    uint8_t SequenceCellMaps[2][kCellRows][kCellColumns] = {};
    uint32_t StarFrameCounter = 0;
};

struct DemoTitleState {
    TitleState Title;
    // Colours kept from the title's members.
    PaletteEntry StoryColours[16] = {};
    PaletteEntry TitleStarPalettes[4][16] = {};
    PaletteEntry TitlePictureColours[160] = {};
};

struct DemoEndingState {
    EndingState Ending;
    PaletteEntry EndingPictureColours[192] = {};  // the ending picture's, for master entries 16..207
};

extern DemoOpeningState demoOpening;
extern DemoSequenceState demoSequence;
extern DemoTitleState demoTitle;
extern DemoEndingState demoEnding;

inline auto& GameOpeningPlayer = demoOpening.GameOpeningPlayer;
inline auto& ArchiveSlotName = demoOpening.ArchiveSlotName;
inline auto& OpeningFirstFrame = demoOpening.OpeningFirstFrame;
inline auto& Stars = demoSequence.Stars;
inline auto& SequenceCellMaps = demoSequence.SequenceCellMaps;
inline auto& StarFrameCounter = demoSequence.StarFrameCounter;
inline auto& Title = demoTitle.Title;
inline auto& StoryColours = demoTitle.StoryColours;
inline auto& TitleStarPalettes = demoTitle.TitleStarPalettes;
inline auto& TitlePictureColours = demoTitle.TitlePictureColours;
inline auto& Ending = demoEnding.Ending;
inline auto& EndingPictureColours = demoEnding.EndingPictureColours;

// ---- the edges

// Program start: all of the demo layer's state as the program holds it before it starts.
void ResetDemoForProgramStart();
// The opening's start (StartPlayer): a player that has never played (a player left initialised
// by an earlier showing is freed, so none of its tracks, cues or frame carries over), the
// script's archive names and the first-frame flag. The player is made ready after it.
void ResetDemoForOpeningStart();
// The title intro's start (TitleDemoStart; BeginTitleSequence at start-up and after the ending):
// its timeline, the star frame count and the changed cells; the next opening frame starts the
// player again. The stars and the colours are set by the start after it.
void ResetDemoForTitle();
// The ending's start (InitEnding): its run from the first phase, keeping the text it is given,
// and the stars, the star frame count and the changed cells. The stars are set after it.
void ResetDemoForEndingStart();
