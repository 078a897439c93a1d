#pragma once
// The rest of the host: start-up, the window, message boxes, the single-instance lock, the
// settings store, mounted volumes, local time and raw memory.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {

// Brings the backend up (the window system, the clock); false when that is impossible.
bool Init();
void Shutdown();

// The game's one window. Titles and texts are UTF-8.
bool CreateGameWindow(const char* titleUtf8);
void DestroyGameWindow();

// A modal box with an OK button.
void ShowMessageBox(const char* textUtf8, const char* captionUtf8);

// A per-user lock: false when another instance already holds it (then bring that one forward
// where the host can; nothing else).
bool AcquireSingleInstance(const char* name);
void ReleaseSingleInstance();

// Named 32-bit settings under a key path. Loading a key that does not exist fails; saving
// replaces the stored key whole and atomically.
bool LoadSettingsKey(const std::string& keyPath, std::map<std::string, uint32_t>& values);
bool SaveSettingsKey(const std::string& keyPath,
                     const std::vector<std::pair<std::string, uint32_t>>& values);
// Why the last load passed over what the store found (a settings file that is no regular file,
// or far too large), for the log; empty when nothing was passed over.
std::string SettingsStoreRefusal();

// Mounted volumes in a stable order (the drive letters of old). VELMORAND_DISC, when set, names
// a folder that stands for the game disc and comes first as an optical drive labelled VELO_CD.
struct Volume {
    std::string root;   // host path of the volume's root
    bool optical = false;
    bool labelReadable = false;
    std::string label;
};
std::vector<Volume> ListVolumes();

struct LocalTime {
    uint16_t year = 0, month = 0, dayOfWeek = 0, day = 0;
    uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};
LocalTime GetLocalTime();

// Zero-filled memory for the game's movable blocks; Resize keeps the content and zeroes what
// grows. Both return null on failure (the old block is then unchanged).
void* AllocateMemory(size_t size);
void* ResizeMemory(void* block, size_t oldSize, size_t newSize);
void FreeMemory(void* block);

}  // namespace platform
