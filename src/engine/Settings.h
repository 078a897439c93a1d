#pragma once
// The player's settings: 17 named 32-bit values, read once at start-up into these globals,
// changed in memory by option screens and keys, and written back whole.
#include <cstdint>

extern uint32_t BgmFlag;      // music on
extern uint32_t EfcFlag;      // sound effects on
extern uint32_t DSound;       // 0 leaves the game silent
extern uint32_t ClearFlag;    // 1 the ending was reached, 2 the town showed its notice
extern uint32_t HelpFlag;     // the town's help line
extern uint32_t Vsync;        // 1 page flips pace the field, 0 software pacing
extern uint8_t FrameSkip;     // 0 draws every frame; 1..2 drop frames
extern uint8_t RunType;       // pair of walking and dashing speeds, 0..2
extern uint32_t ShowFPS;      // the frame-rate readout
extern uint32_t StatusStyle;  // the status panel's layout
extern uint32_t VolumeBGM;    // music volume index 0..9
extern uint32_t VolumeSE;     // effect volume index 0..9
extern uint32_t DashFlag;     // dashing
extern uint32_t SwordFlag;    // the party's sword mode
extern uint32_t JoyStick;     // 0 look for a joystick at start-up
extern uint32_t Surface;      // 1 layer surfaces in system memory (a hint only)
extern uint32_t Opening;      // nonzero skips the opening movie

// The music source preference: 0 is WAV, the only source this game plays.
extern uint32_t MusicSourcePreference;
// A requested dash toggle, carried out by the next scenario frame without a movement step.
extern uint32_t DashToggleRequest;

constexpr const char* kSettingsKey = "SOFTWARE\\Orvessa\\Velmorand";

void LoadSettings();
void SaveSettings();
