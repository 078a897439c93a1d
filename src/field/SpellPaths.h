#pragma once
// The traces and step tables that spell behaviours move by. The orbits and the wave path are
// traced pixel by pixel (from one point to the next neither coordinate changes by more than 1).
#include <cstdint>

struct PathPoint16 {
    int16_t x;
    int16_t y;
};

// A circle of radius 48 about the origin: (-48, 0) at 0, (0, -47) at 67, (48, 0) at 134,
// (0, 47) at 201, clockwise on screen.
constexpr int kOrbit48Points = 268;
// The same for radius 96: (-96, 0), (0, -95) at 135, (96, 0) at 270, (0, 95) at 405.
constexpr int kOrbit96Points = 540;
// Half an ellipse up over (64, -47) to (128, 0), then half down over (192, 47) to (255, 0);
// the next lap starts 256 pixels on.
constexpr int kWavePathPoints = 320;
constexpr int kWaveLapWidth = 256;
constexpr int kOrbitPulseValues = 64;

const PathPoint16* Orbit48();
const PathPoint16* Orbit96();
// WavePathB is WavePathA upside down.
const PathPoint16* WavePathA();
const PathPoint16* WavePathB();

// By speed setting 0..9: pixels per motion unit, wave points per frame, wide-orbit points per
// frame.
inline constexpr int8_t SpeedStep[10] = {16, 8, 5, 4, 3, 2, 2, 2, 1, 1};
inline constexpr int8_t PathStep[10] = {32, 16, 11, 8, 6, 5, 4, 3, 3, 3};
inline constexpr int8_t WideOrbitStep[10] = {34, 17, 11, 8, 6, 6, 5, 4, 3, 3};

// (dx, dy) in motion units by row and direction code; rows 3 and 4 are not used.
struct MotionUnit {
    int8_t dx;
    int8_t dy;
};
inline constexpr MotionUnit MotionRows[7][8] = {
    {{-1, 0}, {-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}},
    {{-2, 0}, {-1, -1}, {0, -2}, {1, -1}, {2, 0}, {1, 1}, {0, 2}, {-1, 1}},
    {{-3, 0}, {-2, -2}, {0, -3}, {2, -2}, {3, 0}, {2, 2}, {0, 3}, {-2, 2}},
    {},
    {},
    {{0, 3}, {-1, 3}, {1, 3}, {2, 2}, {-2, 2}, {-3, 1}, {2, 1}, {0, 2}},  // a falling spread
    {{-4, 0}, {-2, -2}, {0, -3}, {2, -2}, {4, 0}, {2, 2}, {0, 3}, {-2, 2}},
};
inline constexpr int8_t FallDrift[8] = {-2, -1, 0, 1, 2, 1, 0, -1};

// The 48-pixel orbit's swell: a value p scales an offset to offset + p x offset / 32.
int OrbitPulse(int index);
