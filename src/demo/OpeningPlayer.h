#pragma once
// The opening (game mode 1): the movie player. Its script (OpeningScript.cpp) makes tracks
// (DemoTrack.h) whose pictures are drawn on the back surface frame by frame at 15 frames a
// second and copied to the screen; palette tracks set the display's colours. One cue requests
// the opening music. A key, a click, the end of the movie or the Opening setting starts the
// title intro.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "demo/DemoTrack.h"
#include "platform/Display.h"

// FrameResult bits of OpeningPlayer::PlayFrame.
enum : uint16_t {
    kFrameCueStarted = 1,
    kFrameLastReached = 4,
};

constexpr int kCueCount = 16;
constexpr uint32_t kDefaultLastFrame = 1800;  // two minutes
constexpr int kTrackSlots = 256;
constexpr int kPictureTracks = 240;  // 240..255 are the sound tracks a script load makes
constexpr int kPathSlots = 3;
// The display's colour depth as the tracks are given it: the game's display is always 8-bit.
constexpr uint32_t kDisplayMode8Bit = 2;

class OpeningPlayer {
public:
    // Makes the player ready; false when it already was (nothing changes then).
    bool InitPlayer();
    // Reads the opening script (OpeningScript.cpp); false when it cannot be opened or is damaged
    // (what was read before the damage stays). A null folder leaves the slot to the script.
    bool LoadScript(const std::string& path, const char* folder0, const char* folder1, const char* folder2);
    void RestartPlayback();
    void PausePlayback();
    void ResumePlayback();
    // Plays one frame when it is due: cues, drawing and presentation; returns FrameResult bits.
    uint16_t PlayFrame();
    void SeekFrame(uint16_t frame);
    void ShutdownPlayer();
    // 1 when a cue that had not fired holds the frame (it fires now), else 0.
    int CheckSoundCues(uint16_t frame);
    // The back surface onto the screen.
    void Present();
    // The last track slot the per-track loops visit.
    int TrackLimit() const;

    uint16_t cueStart[kCueCount] = {};
    uint16_t cueEnd[kCueCount] = {};
    uint8_t cueNumber[kCueCount] = {};     // kept, not used
    std::string cueName[kCueCount];        // kept, not used
    std::array<std::unique_ptr<DemoTrack>, kTrackSlots> tracks;
    uint32_t displayMode = kDisplayMode8Bit;
    int32_t clearRectTrack = -1;
    int32_t lastTrack = 0;                  // the highest track the script named
    uint32_t cueFired[kCueCount] = {};
    std::array<std::string, kPathSlots> directories;  // each ends in a backslash (or is empty)
    std::string deviceName[kPathSlots];     // kept, not used
    uint32_t deviceNumber[kPathSlots] = {}; // kept, not used
    OpeningPalette paletteBuffer{};
    uint32_t currentFrame = 0;
    uint32_t lastFrame = kDefaultLastFrame;
    uint32_t startTick = 0;
    uint32_t pauseTick = 0;
    uint32_t paused = 0;
    uint32_t frameBase = 0;
    uint32_t playing = 0;
    uint32_t initialised = 0;
    std::string scriptPath;
};

// The three picture archives that archive entries of the script name.
constexpr int kArchiveSlots = 3;
constexpr int kArchiveSlotNameSize = 20;
void SetArchiveName(int slot, const char* name);

// Fills the rectangle of the surface, or all of it, with palette index 0.
void ClearBackBuffer(platform::SurfaceId surface, const platform::Rect* rect);

// The mode-1 frame.
void OpeningFrame();
