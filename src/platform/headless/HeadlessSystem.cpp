// Host services without a host: message boxes are recorded, the settings store is a map, the
// other instance, the volumes and the local time are whatever the test says. Reset() lives here.
#include <array>
#include <atomic>
#include <mutex>

#include "platform/System.h"
#include "platform/common/Faults.h"
#include "platform/common/HostServices.h"
#include "platform/headless/HeadlessInternal.h"

namespace platform {
namespace headless {
// The audio device's reset, when the audio part is linked in (weak: a program that never
// touches audio does not pull it in).
void ResetAudio() __attribute__((weak));
}  // namespace headless

namespace {

struct SystemState {
    bool initialised = false;
    bool window = false;
    std::vector<headless::MessageBoxRecord> messageBoxes;
    bool otherInstance = false;
    bool holdsInstance = false;
    std::map<std::string, std::map<std::string, uint32_t>> settings;
    std::vector<Volume> volumes;
    bool fixedTime = false;
    LocalTime localTime;
};

// Guards SystemState. The fault counters are atomics and the hooks have a mutex of their own, so
// neither depends on it.
std::mutex g_mutex;
// Never destroyed, so that game objects released at exit still find it.
SystemState& Sys() {
    static SystemState* state = new SystemState;
    return *state;
}
// How many more calls are to fail, one counter for each fault. Those that CommonFaultOf maps stay
// at 0 here, because InjectFault sends them to the common code.
std::array<std::atomic<int>, static_cast<size_t>(headless::Fault::Count)> g_faults{};
std::mutex g_hookMutex;
std::vector<void (*)()> g_resetHooks;

// The file and memory faults are honoured by the common code, which keeps their counters.
bool CommonFaultOf(headless::Fault fault, common::CommonFault& out) {
    switch (fault) {
    case headless::Fault::Open: out = common::CommonFault::Open; return true;
    case headless::Fault::Read: out = common::CommonFault::Read; return true;
    case headless::Fault::Write: out = common::CommonFault::Write; return true;
    case headless::Fault::Rename: out = common::CommonFault::Rename; return true;
    case headless::Fault::Link: out = common::CommonFault::Link; return true;
    case headless::Fault::Allocate: out = common::CommonFault::Allocate; return true;
    default: return false;
    }
}

}  // namespace

namespace headless {
namespace detail {

bool TakeFault(Fault fault) {
    std::atomic<int>& left = g_faults[static_cast<size_t>(fault)];
    int now = left.load();
    while (now > 0) {
        // On failure the exchange reloads `now`, so the loop tries again with the current count.
        // Two threads can't take the same count and it never drops below 0: after InjectFault with
        // 2, two calls return true and the next returns false.
        if (left.compare_exchange_weak(now, now - 1)) return true;
    }
    return false;
}

void AddResetHook(void (*hook)()) {
    std::lock_guard lock(g_hookMutex);
    g_resetHooks.push_back(hook);
}

// Besides the recorded state, this cancels the faults that are still waiting in g_faults.
void ResetSystem() {
    std::lock_guard lock(g_mutex);
    Sys() = SystemState{};
    for (auto& fault : g_faults) fault.store(0);
}

}  // namespace detail

// The backend's own parts go first, then the common code, then audio and the hooks, which
// therefore run with the clock already at 0.
void Reset() {
    detail::ResetClock();
    detail::ResetDisplay();
    detail::ResetInput();
    detail::ResetSystem();
    common::ResetCommonState();
    // A weak function that was not linked in has a null address, so this test must stay in front
    // of the call.
    if (ResetAudio) ResetAudio();
    std::vector<void (*)()> hooks;
    {
        std::lock_guard lock(g_hookMutex);
        // The hooks run from a copy after the lock is released, so a hook may itself call
        // AddResetHook without a deadlock. One added that way first runs at the next Reset.
        hooks = g_resetHooks;
    }
    for (auto hook : hooks) hook();
}

// Sets the count rather than adding to it, so 0 cancels what is left. For the faults counted here
// a negative count also means 0.
void InjectFault(Fault fault, int count) {
    // Keeps the index below inside g_faults.
    if (fault >= Fault::Count) return;
    common::CommonFault common;
    if (CommonFaultOf(fault, common)) {
        common::SetFault(common, count);
    } else {
        g_faults[static_cast<size_t>(fault)].store(count < 0 ? 0 : count);
    }
}

// The delay exists only for faults handled by the common code; for the others the call does
// nothing.
void InjectFaultAfter(Fault fault, int after, int count) {
    common::CommonFault common;
    if (fault < Fault::Count && CommonFaultOf(fault, common)) {
        common::SetFault(common, count, after);
    }
}

int OpenCount() { return common::OpenCount(); }
int OpenCount(const std::string& gamePathSubstring) { return common::OpenCount(gamePathSubstring); }

// The lock covers only the fetching of the reference, not the reading through it. Later boxes
// appear in the same vector, and adding one may move the records, so copy whatever has to outlast
// the next ShowMessageBox or Reset.
const std::vector<MessageBoxRecord>& MessageBoxes() {
    std::lock_guard lock(g_mutex);
    return Sys().messageBoxes;
}

void SetOtherInstanceRunning(bool running) {
    std::lock_guard lock(g_mutex);
    Sys().otherInstance = running;
}

// Creates the key if it is absent, after which SettingsKeyExists is true and LoadSettingsKey
// succeeds with an empty map. The reference survives the adding of other keys, as a std::map does
// not move its elements, but ends with RemoveSettingsKey or Reset.
std::map<std::string, uint32_t>& SettingsKey(const std::string& keyPath) {
    std::lock_guard lock(g_mutex);
    return Sys().settings[keyPath];
}

bool SettingsKeyExists(const std::string& keyPath) {
    std::lock_guard lock(g_mutex);
    return Sys().settings.count(keyPath) != 0;
}

void RemoveSettingsKey(const std::string& keyPath) {
    std::lock_guard lock(g_mutex);
    Sys().settings.erase(keyPath);
}

void SetVolumes(const std::vector<Volume>& volumes) {
    std::lock_guard lock(g_mutex);
    Sys().volumes = volumes;
}

void SetLocalTime(const LocalTime& time) {
    std::lock_guard lock(g_mutex);
    Sys().fixedTime = true;
    Sys().localTime = time;
}

// Only the flag changes, so GetLocalTime goes back to the host's clock.
void UseHostLocalTime() {
    std::lock_guard lock(g_mutex);
    Sys().fixedTime = false;
}

}  // namespace headless

using headless::Fault;
using headless::detail::TakeFault;

bool Init() {
    std::lock_guard lock(g_mutex);
    Sys().initialised = true;
    return true;
}

void Shutdown() {
    std::lock_guard lock(g_mutex);
    Sys().initialised = false;
    Sys().window = false;
}

bool CreateGameWindow(const char* /*titleUtf8*/) {
    if (TakeFault(Fault::WindowCreate)) return false;
    std::lock_guard lock(g_mutex);
    Sys().window = true;
    return true;
}

void DestroyGameWindow() {
    std::lock_guard lock(g_mutex);
    Sys().window = false;
}

void ShowMessageBox(const char* textUtf8, const char* captionUtf8) {
    std::lock_guard lock(g_mutex);
    // A std::string must not be built from a null pointer, so null is recorded as an empty text.
    Sys().messageBoxes.push_back({textUtf8 != nullptr ? textUtf8 : "", captionUtf8 != nullptr ? captionUtf8 : ""});
}

// Refuses only when the test has announced another instance; the name plays no part, and repeated
// calls succeed.
bool AcquireSingleInstance(const char* /*name*/) {
    std::lock_guard lock(g_mutex);
    if (Sys().otherInstance) return false;
    Sys().holdsInstance = true;
    return true;
}

void ReleaseSingleInstance() {
    std::lock_guard lock(g_mutex);
    Sys().holdsInstance = false;
}

// A missing key and an injected fault both return false and leave `values` alone. On success the
// previous contents of `values` are replaced, not merged.
bool LoadSettingsKey(const std::string& keyPath, std::map<std::string, uint32_t>& values) {
    if (TakeFault(Fault::SettingsLoad)) return false;
    std::lock_guard lock(g_mutex);
    auto found = Sys().settings.find(keyPath);
    if (found == Sys().settings.end()) return false;
    values = found->second;
    return true;
}

bool SaveSettingsKey(const std::string& keyPath, const std::vector<std::pair<std::string, uint32_t>>& values) {
    if (TakeFault(Fault::SettingsSave)) return false;
    std::lock_guard lock(g_mutex);
    auto& key = Sys().settings[keyPath];
    // The saved list replaces the whole key, so names missing from it disappear. If a name occurs
    // twice, the later value wins. Clearing instead of erasing keeps references from SettingsKey
    // usable.
    key.clear();
    for (const auto& [name, value] : values) key[name] = value;
    return true;
}

// The in-memory store has no file to pass over.
std::string SettingsStoreRefusal() { return {}; }

std::vector<Volume> ListVolumes() {
    std::lock_guard lock(g_mutex);
    return Sys().volumes;
}

// A time set by the test stands still: it does not advance with the virtual clock.
LocalTime GetLocalTime() {
    {
        std::lock_guard lock(g_mutex);
        if (Sys().fixedTime) return Sys().localTime;
    }
    return common::HostLocalTime();
}

}  // namespace platform
