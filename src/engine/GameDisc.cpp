#include "engine/GameDisc.h"

#include <cstring>
#include <string>

#include "platform/System.h"

namespace {

void SetDiscRoot(const std::string& root) {
    std::string withSlash = root;
    if (withSlash.empty() || withSlash.back() != '/') {
        withSlash += '/';
    }
    // A root too long to hold is no use as a music fallback: leave the slot empty instead of
    // keeping a cut path.
    if (withSlash.size() >= sizeof(DiscRoot)) {
        DiscRoot[0] = '\0';
        return;
    }
    std::memcpy(DiscRoot, withSlash.c_str(), withSlash.size() + 1);
}

}  // namespace

void FindGameDisc() {
    DiscRoot[0] = '\0';
    for (const platform::Volume& volume : platform::ListVolumes()) {
        if (!volume.optical) {
            continue;
        }
        SetDiscRoot(volume.root);
        if (volume.labelReadable && volume.label == "VELO_CD") {
            return;
        }
    }
}
