#include "engine/Settings.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "platform/System.h"

namespace {

// The settings in the order they are read and written. The byte-wide ones take the low byte
// of the stored number; every value is held within the range the game's tables allow, since
// the store is a text file a player can edit.
struct SettingSlot {
    const char* name;
    uint32_t defaultValue;
    uint32_t* wide;
    uint8_t* narrow;
    uint32_t maximum;
};

const SettingSlot kSlots[] = {
    {"BgmFlag", 1, &BgmFlag, nullptr, 0xFFFFFFFFu},
    {"EfcFlag", 1, &EfcFlag, nullptr, 0xFFFFFFFFu},
    {"DSound", 1, &DSound, nullptr, 0xFFFFFFFFu},
    {"ClearFlag", 0, &ClearFlag, nullptr, 0xFFFFFFFFu},
    {"HelpFlag", 1, &HelpFlag, nullptr, 0xFFFFFFFFu},
    {"Vsync", 1, &Vsync, nullptr, 0xFFFFFFFFu},
    {"FrameSkip", 0, nullptr, &FrameSkip, 2},
    {"RunType", 0, nullptr, &RunType, 2},
    {"ShowFPS", 0, &ShowFPS, nullptr, 0xFFFFFFFFu},
    {"StatusStyle", 0, &StatusStyle, nullptr, 0xFFFFFFFFu},
    {"VolumeBGM", 9, &VolumeBGM, nullptr, 9},
    {"VolumeSE", 9, &VolumeSE, nullptr, 9},
    {"DashFlag", 0, &DashFlag, nullptr, 0xFFFFFFFFu},
    {"SwordFlag", 0, &SwordFlag, nullptr, 0xFFFFFFFFu},
    {"JoyStick", 0, &JoyStick, nullptr, 0xFFFFFFFFu},
    {"Surface", 0, &Surface, nullptr, 0xFFFFFFFFu},
    {"Opening", 0, &Opening, nullptr, 0xFFFFFFFFu},
};

void SetDefault(const SettingSlot& slot) {
    if (slot.wide != nullptr) {
        *slot.wide = slot.defaultValue;
    } else {
        *slot.narrow = static_cast<uint8_t>(slot.defaultValue);
    }
}

void SetStored(const SettingSlot& slot, uint32_t stored) {
    if (slot.wide != nullptr) {
        uint32_t value = stored;
        if (value > slot.maximum) {
            value = slot.maximum;
        }
        *slot.wide = value;
        return;
    }
    // A speed row or frame-skip the options never offer falls back to the default: it is more
    // likely a damaged file than a wish.
    uint8_t value = static_cast<uint8_t>(stored & 0xFF);
    *slot.narrow = value > slot.maximum ? static_cast<uint8_t>(slot.defaultValue) : value;
}

uint32_t CurrentValue(const SettingSlot& slot) {
    return slot.wide != nullptr ? *slot.wide : *slot.narrow;
}

}  // namespace

void LoadSettings() {
    for (const SettingSlot& slot : kSlots) {
        SetDefault(slot);
    }
    MusicSourcePreference = 0;
    DashToggleRequest = 0;

    std::map<std::string, uint32_t> stored;
    if (platform::LoadSettingsKey(kSettingsKey, stored)) {
        for (const SettingSlot& slot : kSlots) {
            auto found = stored.find(slot.name);
            if (found != stored.end()) {
                SetStored(slot, found->second);
            }
        }
    }
    const std::string refused = platform::SettingsStoreRefusal();
    if (!refused.empty()) LogFault(LogChannel::Files, "", refused);

    // Dashing is switched back on by the first field frame, with its sound and speed.
    if (DashFlag != 0) {
        DashToggleRequest = 1;
        DashFlag = 0;
    }
}

void SaveSettings() {
    std::vector<std::pair<std::string, uint32_t>> values;
    values.reserve(std::size(kSlots));
    for (const SettingSlot& slot : kSlots) {
        uint32_t value = CurrentValue(slot);
        // A toggle still waiting for the field is the player's real preference: saving the
        // interim value would lose dashing whenever the game ends before a field frame.
        if (slot.wide == &DashFlag && DashToggleRequest != 0) {
            value = DashFlag != 0 ? 0 : 1;
        }
        values.emplace_back(slot.name, value);
    }
    platform::SaveSettingsKey(kSettingsKey, values);
}
