#pragma once
// Controls of the headless backend, for tests, benchmarks and tools. There is no window and no
// sound card: time is virtual and only moves when the game waits or sleeps (or a test advances
// it), events are scripted, and faults can be injected.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/Events.h"
#include "platform/Keys.h"
#include "platform/Pointer.h"
#include "platform/System.h"

namespace platform::headless {

// Puts every piece of backend state back to how a fresh process finds it.
void Reset();

// ---- virtual clock
uint32_t NowMs();
uint64_t NowMicros();
// Moves virtual time forward; periodic timers fire (on their own threads) for every period
// crossed, and this returns only when those callbacks have finished.
void Advance(uint32_t ms);
void AdvanceMicros(uint64_t micros);  // the same, to the microsecond
// Instant blanks: vertical-blank waits and flips cost no virtual time.
void SetInstantVerticalBlank(bool instant);
// Moves virtual time to the start of the count-th next vertical blank, as if the game had been
// busy that long; it is not a wait, so VerticalBlankCount does not change.
void AdvanceVerticalBlanks(int count);

// ---- scripted input
void PushEvent(const Event& event);
void PushKeyPress(Key key);  // key down then key up, and the held state follows the events
void SetKeyDown(Key key, bool down);  // held state only, no events
void SetPointer(int x, int y);        // pointer position only, no events
void PushMouseButton(MouseButton button, bool down, int x, int y);
size_t PendingEventCount();
// When the event queue runs dry, WaitEvent raises quit (the default) or returns false only.
void SetQuitWhenIdle(bool quit);

struct Joystick {
    JoystickCaps caps;
    JoystickPosition position;
    bool answers = true;
};
void SetJoysticks(const std::vector<Joystick>& sticks);

// ---- faults
enum class Fault : uint8_t {
    Open,             // the next opens fail
    Read,             // the next reads fail
    Write,            // the next writes fail
    Rename,           // the next renames into place fail
    Link,             // the next hard links fail (as on a file system without them)
    Allocate,         // the next memory allocations fail
    Lock,             // the next surface locks fail
    DisplayOpen,
    DisplayExclusive,
    DisplayMode,
    DisplayPages,
    DisplaySurface,
    DisplayColourKey,
    Palette,
    WindowCreate,
    SettingsLoad,
    SettingsSave,
    Count
};
// The next `count` calls of that kind fail; 0 clears.
void InjectFault(Fault fault, int count = 1);
// For the file and memory faults (Open, Read, Write, Rename, Link, Allocate): `after` calls succeed
// first, then `count` fail.
void InjectFaultAfter(Fault fault, int after, int count = 1);
// Opens attempted since the last reset (successful or not), by game path.
int OpenCount();
int OpenCount(const std::string& gamePathSubstring);
void MarkSurfaceLost(SurfaceId surface);

// ---- display read-back
// The pitch that lock reports for every surface (bytes per row); a value above the width makes
// code that ignores the pitch fail visibly. Set before the display is opened.
void SetSurfacePitch(int pitch);
int FlipCount();
// A copy of a surface's pixels, row by row without padding.
std::vector<uint8_t> SurfacePixels(SurfaceId surface);
std::vector<PaletteColour> CurrentPalette();
int PaletteUploadCount();

// ---- host services
struct MessageBoxRecord {
    std::string text, caption;
};
const std::vector<MessageBoxRecord>& MessageBoxes();
void SetOtherInstanceRunning(bool running);
std::map<std::string, uint32_t>& SettingsKey(const std::string& keyPath);  // in-memory store
bool SettingsKeyExists(const std::string& keyPath);
void RemoveSettingsKey(const std::string& keyPath);
void SetVolumes(const std::vector<Volume>& volumes);
void SetLocalTime(const LocalTime& time);
void UseHostLocalTime();  // the host's clock again, as before any SetLocalTime
bool SystemCursorShown();
bool NumLockOn();

}  // namespace platform::headless
