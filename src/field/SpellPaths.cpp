/*
 * Builds the orbit and wave point tables by walking along ellipses one pixel at a time, and
 * computes the orbit swell. TraceArc draws a single arc; MakeCircle and MakeWave join four of
 * them, each starting where the last one stopped. Each table is built on the first call of its
 * accessor and kept, so the returned pointers stay valid.
 */
#include "field/SpellPaths.h"

#include <cmath>
#include <cstdlib>

namespace {

struct Ellipse {
    double cx, cy, rx, ry;
};

// Walks from `from` to `to` in exactly `steps` moves of at most one pixel in each coordinate,
// choosing at each move the diagonal, level or upright step that keeps nearest to the ellipse.
// Writes `steps` points (the start included, the end not).
void TraceArc(PathPoint16 from, PathPoint16 to, int steps, const Ellipse& e, PathPoint16* out) {
    const int sx = (to.x > from.x) - (to.x < from.x);
    const int sy = (to.y > from.y) - (to.y < from.y);
    const int ax = std::abs(to.x - from.x);
    const int ay = std::abs(to.y - from.y);
    // A diagonal covers one pixel on both axes, so the total distance less the steps gives the
    // number of diagonals. From (0, 0) to (64, -47) in 80 steps: 31 diagonal, 33 level, 16
    // upright. `steps` must lie between the longer distance and the sum of both, or a count turns
    // negative.
    int left[3] = {ax + ay - steps, 0, 0};  // diagonal, level, upright
    left[1] = ax - left[0];
    left[2] = ay - left[0];
    const int moves[3][2] = {{sx, sy}, {sx, 0}, {0, sy}};
    int x = from.x;
    int y = from.y;
    for (int k = 0; k < steps; ++k) {
        out[k] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        int best = -1;
        double bestError = 0;
        for (int m = 0; m < 3; ++m) {
            if (left[m] <= 0) continue;
            const double nx = (x + moves[m][0] - e.cx) / e.rx;
            const double ny = (y + moves[m][1] - e.cy) / e.ry;
            const double error = std::fabs(std::hypot(nx, ny) - 1.0);
            // The strict comparison lets the earlier move win a tie, the diagonal first.
            if (best < 0 || error < bestError) {
                best = m;
                bestError = error;
            }
        }
        if (best < 0) break;
        --left[best];
        x += moves[best][0];
        y += moves[best][1];
    }
}

template <int N>
struct Trace {
    PathPoint16 points[N];
};

template <int N>
Trace<N> MakeCircle(int r) {
    Trace<N> t{};
    // N must be a multiple of 4 for the quarters to fill the table: 268 gives 67 points each, 540
    // gives 135.
    const int q = N / 4;
    const int16_t a = static_cast<int16_t>(r);
    const int16_t b = static_cast<int16_t>(r - 1);
    const PathPoint16 marks[5] = {{static_cast<int16_t>(-a), 0}, {0, static_cast<int16_t>(-b)}, {a, 0}, {0, b},
                                  {static_cast<int16_t>(-a), 0}};
    const Ellipse circle{0, 0, static_cast<double>(r), static_cast<double>(r)};
    for (int i = 0; i < 4; ++i) TraceArc(marks[i], marks[i + 1], q, circle, t.points + i * q);
    return t;
}

Trace<kWavePathPoints> MakeWave(int sign) {
    Trace<kWavePathPoints> t{};
    const Ellipse first{64, 0, 64, 47};
    const Ellipse second{192, 0, 63, 47};
    TraceArc({0, 0}, {64, -47}, 80, first, t.points);
    TraceArc({64, -47}, {128, 0}, 80, first, t.points + 80);
    TraceArc({128, 0}, {192, 47}, 80, second, t.points + 160);
    TraceArc({192, 47}, {255, 0}, 79, second, t.points + 240);
    // The arcs fill 80 + 80 + 80 + 79 = 319 points and omit their ends, so the last point is set
    // by hand. It lies one pixel short of the next lap's start.
    t.points[319] = {255, 0};
    if (sign < 0) {
        for (PathPoint16& p : t.points) p.y = static_cast<int16_t>(-p.y);
    }
    return t;
}

}  // namespace

const PathPoint16* Orbit48() {
    static const Trace<kOrbit48Points> trace = MakeCircle<kOrbit48Points>(48);
    return trace.points;
}

const PathPoint16* Orbit96() {
    static const Trace<kOrbit96Points> trace = MakeCircle<kOrbit96Points>(96);
    return trace.points;
}

const PathPoint16* WavePathA() {
    static const Trace<kWavePathPoints> trace = MakeWave(1);
    return trace.points;
}

const PathPoint16* WavePathB() {
    static const Trace<kWavePathPoints> trace = MakeWave(-1);
    return trace.points;
}

// Neighbouring values differ by 1, also from index 63 back to 0, so the orbit swells without
// jumps. An offset of 48 grows to 84 at the peak of 24 and shrinks to 36 at -8.
int OrbitPulse(int index) {
    // 1..24, 23 down to 0, -1 down to -8, -7 up to 0.
    if (index < 0 || index >= kOrbitPulseValues) return 0;
    if (index < 24) return index + 1;
    if (index < 56) return 47 - index;
    return index - 63;
}
