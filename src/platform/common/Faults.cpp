#include "platform/common/Faults.h"

#include <atomic>
#include <map>
#include <mutex>

namespace platform::common {
namespace {

std::atomic<int> g_faults[static_cast<int>(CommonFault::Count)];
std::atomic<int> g_faultDelays[static_cast<int>(CommonFault::Count)];
std::mutex g_openMutex;
// Counts by path: a long session opens the same few files again and again, so this stays small
// where a list of every open would grow for as long as the game runs.
std::map<std::string, int> g_opens;
int g_openTotal = 0;

}  // namespace

void SetFault(CommonFault fault, int count, int after) {
    g_faultDelays[static_cast<int>(fault)].store(after < 0 ? 0 : after);
    g_faults[static_cast<int>(fault)].store(count < 0 ? 0 : count);
}

bool TakeFault(CommonFault fault) {
    std::atomic<int>& left = g_faults[static_cast<int>(fault)];
    if (left.load() == 0) return false;
    std::atomic<int>& delay = g_faultDelays[static_cast<int>(fault)];
    int wait = delay.load();
    while (wait > 0) {
        if (delay.compare_exchange_weak(wait, wait - 1)) return false;
    }
    int now = left.load();
    while (now > 0) {
        if (left.compare_exchange_weak(now, now - 1)) return true;
    }
    return false;
}

void CountOpen(const std::string& gamePath) {
    std::lock_guard lock(g_openMutex);
    ++g_opens[gamePath];
    ++g_openTotal;
}

int OpenCount() {
    std::lock_guard lock(g_openMutex);
    return g_openTotal;
}

int OpenCount(const std::string& gamePathSubstring) {
    std::lock_guard lock(g_openMutex);
    int n = 0;
    for (const auto& [path, count] : g_opens) {
        if (path.find(gamePathSubstring) != std::string::npos) n += count;
    }
    return n;
}

void ResetCommonState() {
    for (auto& fault : g_faults) fault.store(0);
    for (auto& delay : g_faultDelays) delay.store(0);
    {
        std::lock_guard lock(g_openMutex);
        g_opens.clear();
        g_openTotal = 0;
    }
    ResetFolders();
}

}  // namespace platform::common
