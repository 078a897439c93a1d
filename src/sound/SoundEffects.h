#pragma once
// The game's 79 sound effects: loaded once at start-up from SE\<name>.WAV, played by number on
// one of 32 play slots, with a short window that throttles bursts.
#include <cstddef>
#include <cstdint>

#include "sound/SoundIds.h"

constexpr int kSeCount = 79;
constexpr int kSeSlotCount = 32;
constexpr int kSeCopyLimit = 5;       // copies of one effect that may sound at once
constexpr uint32_t kSeWindowMs = 62;  // the throttle window

// Base names of the effect files, by effect number.
extern const char* const SeNames[kSeCount];

// The loaded effects and the play slots (SoundReady, SeMasters, SeSlots, SeThrottle) live in the
// sound layer's state.
struct SeSlot {
    uint32_t voice;  // platform voice id, 0 for none
    int32_t id;      // the effect it plays
};
struct SeThrottleState {
    uint32_t windowStart;  // ms
    int32_t lastId;        // the effect played last
    uint32_t extraCount;   // 1 once a second effect played in the window
};

// Opens the sound device and loads every effect (start-up, with the DSound setting on). A
// missing device is passed over quietly; the first effect that cannot be loaded is named in
// an error box, and it and every effect after it stay silent.
void InitSoundEffects();
// An effect's WAV image (as loaded, at most the 1 MB load buffer) made into the device's sample
// data. 0 when it is refused: not a PCM WAV, a format the device cannot play, or longer than the
// device takes once converted; `why` then says which.
uint32_t CreateEffectSample(const void* image, size_t size, const char** why);
// Frees every effect and every play slot (shutdown).
void ShutdownSoundEffects();

// Plays effect `id` (0..78). A forced request skips the throttle window but still obeys the
// copy limit and the slots. True also when the request was refused by the throttle, the copy
// limit or full slots, and when effects are off; false for an effect that was never loaded,
// an id out of range, or a voice that would not start.
bool PlaySe(int id, bool force = false);
// Stops every copy of effect `id` that sounds.
void StopSe(int id);
// True while any play slot sounds.
bool IsAnySePlaying();
// Stops and frees every play slot.
void StopAllSe();

// A message box owned by the main window: "VELMORAND:" + the formatted text + "\r\n", with the
// window title as caption. The format and arguments are UTF-8.
void ShowErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The values named above live in the sound layer's state; it needs this file's types first.
#include "sound/SoundState.h"
