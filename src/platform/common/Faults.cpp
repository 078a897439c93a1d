#include "platform/common/Faults.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace platform::common {
namespace {

std::atomic<int> g_faults[static_cast<int>(CommonFault::Count)];
std::mutex g_openMutex;
std::vector<std::string> g_opens;

}  // namespace

void SetFault(CommonFault fault, int count) {
    g_faults[static_cast<int>(fault)].store(count < 0 ? 0 : count);
}

bool TakeFault(CommonFault fault) {
    std::atomic<int>& left = g_faults[static_cast<int>(fault)];
    int now = left.load();
    while (now > 0) {
        if (left.compare_exchange_weak(now, now - 1)) return true;
    }
    return false;
}

void CountOpen(const std::string& gamePath) {
    std::lock_guard lock(g_openMutex);
    g_opens.push_back(gamePath);
}

int OpenCount() {
    std::lock_guard lock(g_openMutex);
    return static_cast<int>(g_opens.size());
}

int OpenCount(const std::string& gamePathSubstring) {
    std::lock_guard lock(g_openMutex);
    int n = 0;
    for (const std::string& path : g_opens) {
        if (path.find(gamePathSubstring) != std::string::npos) ++n;
    }
    return n;
}

void ResetCommonState() {
    for (auto& fault : g_faults) fault.store(0);
    {
        std::lock_guard lock(g_openMutex);
        g_opens.clear();
    }
    ResetFolders();
}

}  // namespace platform::common
