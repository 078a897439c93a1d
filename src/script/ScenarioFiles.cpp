// The checks of SCENINIT.SIN and of map members. Everything a loader later copies or follows is
// checked here against the bytes there are, so that the loaders never read or write outside.
#include <cstring>
#include <strings.h>

#include "engine/ByteReader.h"
#include "script/ScenarioLoader.h"

namespace {

// The sizes come from the structs themselves, so adding a field or padding to AreaParams or
// ItemRecord changes which files are accepted and what is read from them.
constexpr size_t kAreaParamsBytes = sizeof(AreaParams);
constexpr size_t kFoundItemBytes = kFoundItems * sizeof(ItemRecord);
constexpr size_t kObjectTypesBytes = kObjectTypeCount * kObjectTypeBytes;

// Returns false so that a check can set the reason and leave in one statement. A successful parse
// leaves the reason as the caller had it.
bool Refuse(std::string& reason, const std::string& text) {
    reason = text;
    return false;
}

// Subtracts instead of adding, so a huge offset or length can't wrap round and pass; the first
// test keeps the subtraction from going below zero. With size 100 and offset 90, 10 bytes fit and
// 11 do not. Zero bytes at the very end also fit.
bool Fits(uint64_t offset, uint64_t bytes, size_t size) { return offset <= size && bytes <= size - offset; }

// A zero-ended name within `limit` bytes from `offset`, inside the member.
bool ReadName(const uint8_t* data, size_t size, size_t offset, size_t limit, char* out, size_t outSize) {
    // Clearing the whole buffer first ends the name with a zero, as the loop copies only the
    // characters.
    std::memset(out, 0, outSize);
    for (size_t i = 0; i < limit && offset + i < size; ++i) {
        const char c = static_cast<char>(data[offset + i]);
        // The end is tested before the room left, so a name of outSize - 1 characters still
        // passes. A zero in the first byte means an empty name, which is refused.
        if (c == '\0') return i > 0;
        if (i + 1 >= outSize) return false;
        out[i] = c;
    }
    return false;
}

// A script offset from a base: none, or an even offset inside the member.
bool ScriptInside(uint32_t base, uint32_t offset, size_t size) {
    if (offset == kNoScriptOffset) return true;
    // Added in 64 bits, since two large 32-bit values could wrap to a small position that looks
    // valid. From base 0x100, offset 0x20 gives 0x120, while 0x21 is refused as odd.
    const uint64_t at = static_cast<uint64_t>(base) + offset;
    return at % 2 == 0 && at < size;
}

}  // namespace

// Fills the view as it goes, so after a false return its contents are incomplete and only the
// reason is of use.
bool ParseScenInit(const uint8_t* data, size_t size, ScenInitView& view, std::string& reason) {
    view = ScenInitView{};
    ByteReader header(data, size);
    for (uint32_t& offset : view.offsets) offset = header.U32();
    if (header.Failed()) return Refuse(reason, "shorter than its header of seven offsets");
    const uint32_t* o = view.offsets;
    // Neighbours may share an offset, which makes a section empty. This order must be proved
    // before the text block's length is taken below, or the unsigned subtraction could wrap.
    if (o[kSectionTitle] < kScenInitHeaderBytes || o[kSectionTitle] > o[kSectionDescription] ||
        o[kSectionDescription] > o[kSectionKnowledge] || o[kSectionKnowledge] > o[kSectionItems]) {
        return Refuse(reason, "the title, description, knowledge and item sections are out of order");
    }
    if (o[kSectionItems] - o[kSectionTitle] > kScenarioTextBytes) {
        return Refuse(reason, "its text block holds more than 8192 bytes");
    }
    // The text block ends where the items start, so this also proves that the text lies inside the
    // file.
    if (!Fits(o[kSectionItems], kFoundItemBytes, size)) return Refuse(reason, "the items lie past its end");
    if (!Fits(o[kSectionObjectTypes], kObjectTypesBytes, size)) {
        return Refuse(reason, "the object types lie past its end");
    }
    // Covers only the column, row and flags; ReadName checks the name behind them against the end
    // itself.
    if (!Fits(o[kSectionStart], 3, size)) return Refuse(reason, "the start record lies past its end");
    view.startColumn = data[o[kSectionStart]];
    view.startRow = data[o[kSectionStart] + 1];
    view.startFlags = data[o[kSectionStart] + 2];
    if (!ReadName(data, size, o[kSectionStart] + 3, kMemberNameBytes, view.firstMap, sizeof view.firstMap)) {
        return Refuse(reason, "the start record's map name is empty or does not end within 15 characters");
    }
    // The town is where a scenario ends; one that began there would have no map to play on.
    if (strcasecmp(view.firstMap, "TOWN") == 0) return Refuse(reason, "its first map is the town");
    // An offset of 0 means that the scenario has no guest, so there is no record to check.
    if (o[kSectionGuest] != 0 && !Fits(o[kSectionGuest], sizeof(CharacterRecord), size)) {
        return Refuse(reason, "the guest's record lies past its end");
    }
    return true;
}

bool ParseMapMember(const uint8_t* data, size_t size, MapMemberView& view, std::string& reason) {
    view = MapMemberView{};
    // With this limit, offsets that have passed Fits stay small enough for the 32-bit sums further
    // down.
    if (size > kMapMemberBytes) return Refuse(reason, "larger than the 65536 bytes of the scenario data");
    ByteReader header(data, size);
    for (uint32_t& offset : view.offsets) offset = header.U32();
    if (header.Failed()) return Refuse(reason, "shorter than its header of eleven offsets");
    const uint32_t* o = view.offsets;
    if (!Fits(o[kMapArea], kAreaParamsBytes, size)) return Refuse(reason, "the area parameters lie past its end");
    std::memcpy(&view.area, data + o[kMapArea], kAreaParamsBytes);
    if (!Fits(o[kMapObjects], kMapObjectCount * kObjectInitBytes, size)) {
        return Refuse(reason, "the field objects lie past its end");
    }
    // Each of these sections ends where the next begins, so the order gives their lengths and the
    // last comparison keeps all three inside the member.
    if (o[kMapTriggers] > o[kMapDoors] || o[kMapDoors] > o[kMapPath] || o[kMapPath] > o[kMapBehavioursA] ||
        o[kMapBehavioursA] > size) {
        return Refuse(reason, "the trigger, door and path sections are out of order or past its end");
    }
    const uint32_t triggerBytes = o[kMapDoors] - o[kMapTriggers];
    const uint32_t doorBytes = o[kMapPath] - o[kMapDoors];
    const uint32_t pathBytes = o[kMapBehavioursA] - o[kMapPath];
    // A remainder means the length is no whole number of records. An empty section passes and
    // gives a count of 0.
    if (triggerBytes % sizeof(AreaTrigger) != 0 || triggerBytes / sizeof(AreaTrigger) > kMaxTriggers) {
        return Refuse(reason, "more than 32 area triggers, or a part of one");
    }
    if (doorBytes % sizeof(DoorRecord) != 0 || doorBytes / sizeof(DoorRecord) > kMaxDoors) {
        return Refuse(reason, "more than 16 doors, or a part of one");
    }
    if (pathBytes % sizeof(PathPoint) != 0 || pathBytes / sizeof(PathPoint) > kMaxPathPoints) {
        return Refuse(reason, "more than 256 path points, or a part of one");
    }
    view.triggerCount = triggerBytes / sizeof(AreaTrigger);
    view.doorCount = doorBytes / sizeof(DoorRecord);
    view.pathCount = pathBytes / sizeof(PathPoint);
    const uint32_t scriptBase = o[kMapScriptBase];
    const uint32_t messageBase = o[kMapMessageBase];
    // The idle entry is measured from the start of the member, unlike the other script offsets,
    // which are added to a base. A message base equal to the size is allowed; from there, only the
    // "no script" offset passes ScriptInside.
    if (scriptBase % 2 != 0 || scriptBase >= size || o[kMapIdleEntry] % 2 != 0 || o[kMapIdleEntry] >= size ||
        o[kMapIdleEntry] < scriptBase || messageBase % 2 != 0 || messageBase > size) {
        return Refuse(reason, "its script base, idle entry or message base is odd or outside it");
    }
    // Relies on the second table's offset directly following kMapBehavioursA in the header.
    for (int t = 0; t < 2; ++t) {
        const uint32_t at = o[kMapBehavioursA + t];
        if (!Fits(at, 2, size)) return Refuse(reason, "a behaviour table lies past its end");
        // One byte holds the count, so it is at most 255, and the four-byte entries start two
        // bytes after the table's start. A count of 3 therefore needs 2 + 12 = 14 bytes.
        const uint32_t count = data[at];
        if (!Fits(at + 2, static_cast<uint64_t>(count) * 4, size)) {
            return Refuse(reason, "a behaviour table runs past its end");
        }
        ByteReader entries(data + at + 2, count * 4);
        for (uint32_t e = 0; e < count; ++e) {
            if (!ScriptInside(scriptBase, entries.U32(), size)) {
                return Refuse(reason, "a behaviour script lies outside it");
            }
        }
        view.behaviourCount[t] = count;
    }
    for (uint32_t i = 0; i < view.triggerCount; ++i) {
        // Copied out because a record may start at an address that is not aligned for the struct.
        AreaTrigger trigger;
        std::memcpy(&trigger, data + o[kMapTriggers] + i * sizeof(AreaTrigger), sizeof trigger);
        // The kind decides which base the script offset counts from, so the same offset can be
        // valid for one kind and outside for another.
        const uint32_t base = trigger.kind == kMessageScriptKind ? messageBase : scriptBase;
        if (!ScriptInside(base, trigger.script, size)) {
            return Refuse(reason, "area trigger " + std::to_string(i) + "'s script lies outside it");
        }
    }
    for (uint32_t i = 0; i < view.doorCount; ++i) {
        const size_t at = o[kMapDoors] + i * sizeof(DoorRecord) + offsetof(DoorRecord, target);
        // The search stops at the field's own size, so a zero in the next record can't pass for
        // this name's end. An empty name is accepted here, unlike the scenario's first map.
        if (std::memchr(data + at, 0, sizeof(DoorRecord::target)) == nullptr) {
            return Refuse(reason, "door " + std::to_string(i) + "'s target name has no end");
        }
    }
    for (size_t i = 0; i < kMapObjectCount; ++i) {
        ByteReader init(data + o[kMapObjects] + i * kObjectInitBytes, kObjectInitBytes);
        // Byte 11 of an object's record chooses the base, and the four bytes after it are the
        // script offset; the reads must stay in this order.
        init.Skip(11);
        const bool message = init.U8() != 0;
        if (!ScriptInside(message ? messageBase : scriptBase, init.U32(), size)) {
            return Refuse(reason, "field object " + std::to_string(i) + "'s script lies outside it");
        }
    }
    return true;
}
