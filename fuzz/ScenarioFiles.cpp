// The checks of scenario files from arbitrary bytes: the first byte chooses SCENINIT.SIN or a map
// member, the rest is the member. A member that passes is copied as the loaders copy it, so a
// check that lets anything outside the member through is caught.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "script/ScenarioLoader.h"

namespace {

void CopyAsTheStartDoes(const std::vector<uint8_t>& member, const ScenInitView& view) {
    static ScenarioRecords records;
    const uint32_t* o = view.offsets;
    const uint32_t text = o[kSectionItems] - o[kSectionTitle];
    if (text > kScenarioTextBytes) __builtin_trap();
    static uint8_t texts[kScenarioTextBytes];
    std::memcpy(texts, member.data() + o[kSectionTitle], text);
    std::memcpy(records.foundItems, member.data() + o[kSectionItems], sizeof records.foundItems);
    std::memcpy(records.objectTypes, member.data() + o[kSectionObjectTypes], sizeof records.objectTypes);
    if (o[kSectionGuest] != 0) std::memcpy(&records.guest, member.data() + o[kSectionGuest], sizeof records.guest);
    if (std::strlen(view.firstMap) == 0 || std::strlen(view.firstMap) >= kMemberNameBytes) __builtin_trap();
}

void CopyAsTheMapLoadDoes(const std::vector<uint8_t>& member, const MapMemberView& view) {
    static MapRecords records;
    const uint32_t* o = view.offsets;
    if (view.triggerCount > kMaxTriggers || view.doorCount > kMaxDoors || view.pathCount > kMaxPathPoints) {
        __builtin_trap();
    }
    std::memcpy(records.triggers, member.data() + o[kMapTriggers], view.triggerCount * sizeof(AreaTrigger));
    std::memcpy(records.doors, member.data() + o[kMapDoors], view.doorCount * sizeof(DoorRecord));
    std::memcpy(records.path, member.data() + o[kMapPath], view.pathCount * sizeof(PathPoint));
    std::memcpy(records.behavioursA.entries, member.data() + o[kMapBehavioursA] + 2, view.behaviourCount[0] * 4);
    std::memcpy(records.behavioursB.entries, member.data() + o[kMapBehavioursB] + 2, view.behaviourCount[1] * 4);
    std::memcpy(records.objectInits, member.data() + o[kMapObjects], sizeof records.objectInits);
    for (uint32_t i = 0; i < view.doorCount; ++i) {
        if (std::memchr(records.doors[i].target, 0, sizeof records.doors[i].target) == nullptr) __builtin_trap();
    }
    if (o[kMapScriptBase] >= member.size() || o[kMapIdleEntry] >= member.size() || o[kMapMessageBase] > member.size()) {
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // An exact-size copy, so that the sanitizer sees every read past the member's end.
    const std::vector<uint8_t> member(data + 1, data + size);
    std::string reason;
    if (data[0] & 1) {
        MapMemberView view;
        if (ParseMapMember(member.data(), member.size(), view, reason)) CopyAsTheMapLoadDoes(member, view);
    } else {
        ScenInitView view;
        if (ParseScenInit(member.data(), member.size(), view, reason)) CopyAsTheStartDoes(member, view);
    }
    return 0;
}
