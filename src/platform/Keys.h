#pragma once
// Keys named by what they are. The keypad is read by position, whatever NumLock says.
#include <cstdint>

namespace platform {

enum class Key : uint16_t {
    None = 0,
    Left, Up, Right, Down,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, KpEnter,
    Enter, Space, Escape, Insert, Shift, Ctrl, Backspace, Tab, PrintScreen,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

constexpr Key LetterKey(char upper) { return static_cast<Key>(static_cast<int>(Key::A) + (upper - 'A')); }
constexpr Key FunctionKey(int n) { return static_cast<Key>(static_cast<int>(Key::F1) + (n - 1)); }

// Is the key held now (not queued: the state at the time of the call).
bool IsKeyDown(Key key);

// Short readable name ("Enter", "F5", "A"), and the reverse; None when unknown.
const char* KeyName(Key key);
Key KeyFromName(const char* name);

// The keypad always reports positions, so NumLock only has to be kept and given back.
bool GetNumLock();
void SetNumLock(bool on);

// Input method state: -1 when the host has none to report.
int GetImeState();
void SetImeState(int state);

}  // namespace platform
