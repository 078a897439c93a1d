#pragma once
// Scenario archives as the game reads them: the start member SCENINIT.SIN, one data member per
// map (its area parameters, field objects, triggers, doors, walk path, behaviour tables and
// script bytes), and the map files its area parameters name (metatile maps and definitions, tile
// animations; sheet halves and palettes come from SheetWriter). The writers lay every section
// out in order at even offsets; offsets can be overridden afterwards to make damaged members.
// A reader decodes the same members again, for the `datakit scenario` command and for tests.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datakit {

// ---- SCENINIT.SIN
constexpr size_t kScenInitHeaderBytes = 7 * 4;
constexpr size_t kScenarioItems = 8;
constexpr size_t kObjectTypes = 64;
constexpr size_t kObjectTypeBytes = 16;
constexpr uint16_t kTextEnd = 0x8000;
constexpr uint16_t kTextNewLine = 0x8002;
constexpr uint16_t kTextColour = 0x8008;

struct ScenInit {
    std::vector<uint16_t> title;        // glyph codes; the 0x8000 end is added
    std::vector<uint16_t> description;  // glyph codes and controls; the 0x8000 end is added
    std::vector<uint16_t> knowledge;    // monster-knowledge words, as they stand
    std::vector<uint8_t> items;         // 8 x 41 bytes (shorter is zero-filled)
    std::vector<uint8_t> objectTypes;   // 64 x 16 bytes (shorter is zero-filled)
    uint8_t startColumn = 2;
    uint8_t startRow = 27;
    uint8_t startFlags = 0;             // bits 0-2 door strength; bit 7 a sequel
    std::string firstMap;
    std::optional<std::vector<uint8_t>> guest;  // a 424-byte character record
};

// Glyph codes of a UTF-8 text, without an end mark.
std::vector<uint16_t> TextGlyphs(const std::string& utf8);
// A description: lines of UTF-8 text separated by new-line codes.
std::vector<uint16_t> DescriptionGlyphs(const std::vector<std::string>& lines);

std::vector<uint8_t> ScenInitFile(const ScenInit& init);
// Rewrites header entry k (0..6) of a built file.
void SetScenInitOffset(std::vector<uint8_t>& file, size_t entry, uint32_t offset);

// ---- map data members
constexpr size_t kMapHeaderBytes = 11 * 4;
constexpr size_t kAreaParamsBytes = 188;
constexpr size_t kObjectInitBytes = 16;
constexpr size_t kMapObjects = 64;
constexpr size_t kTriggerBytes = 12;
constexpr size_t kDoorBytes = 20;
constexpr size_t kPathPointBytes = 4;
constexpr uint32_t kNoScript = 0xFFFFFFFF;
constexpr uint16_t kMessageTrigger = 113;

struct AreaSpec {
    uint8_t width = 20;      // metatiles, 20..128
    uint8_t backWidth = 20;
    uint8_t sceneKind = 0;
    uint8_t sceneVariant = 1;
    std::array<std::string, 14> names;  // "NULL" where empty
    uint16_t music = 0xFFFF;
    AreaSpec() { names.fill("NULL"); }
};

struct ObjectInitSpec {
    uint8_t column = 0, row = 0, kind = 0, type = 0;
    uint16_t link = 0xFFFF;
    uint16_t actorFlags = 0;
    uint8_t options = 0, pattern = 0, facing = 0, messageFlag = 0;
    uint32_t script = kNoScript;
};

struct TriggerSpec {
    uint8_t column = 0, row = 0, width = 1, height = 1;
    uint16_t flags = 0;
    uint16_t kind = 0;  // 113: a message script
    uint32_t script = kNoScript;
};

struct DoorSpec {
    uint8_t column = 0, row = 0, width = 1, height = 1;
    uint8_t flags = 0;
    uint8_t targetColumn = 255, targetRow = 255;
    std::string target;  // a member name or "TOWN", at most 12 characters
};

struct PathPointSpec {
    uint8_t column = 255, value = 0;
};

struct MapMemberSpec {
    AreaSpec area;
    std::vector<ObjectInitSpec> objects;  // the rest of the 64 are empty slots
    std::vector<TriggerSpec> triggers;
    std::vector<DoorSpec> doors;
    std::vector<PathPointSpec> path;
    std::vector<uint32_t> behavioursA, behavioursB;
    std::vector<uint8_t> script;          // at the script base: the initial script runs first
    uint32_t idleEntry = 0;               // offset of the idle script from the script base
    std::vector<uint8_t> messages;        // at the message base
};

// Main script bytes that end at once (opcode 0).
std::vector<uint8_t> EndScript();

std::vector<uint8_t> MapMemberFile(const MapMemberSpec& spec);
// Rewrites header entry k (0..10) of a built member.
void SetMapOffset(std::vector<uint8_t>& file, size_t entry, uint32_t offset);

// ---- map files
struct MetatileCorners {
    uint16_t topLeft = 0, bottomLeft = 0, topRight = 0, bottomRight = 0;
};
// The corner word of tile t (0..1023) with cell flags f (bits 0..5).
constexpr uint16_t Corner(uint16_t tile, uint16_t flags = 0) {
    return static_cast<uint16_t>((tile & 0x3FF) | (flags << 10));
}
// 1,920 bytes: metatile number of (mc, mr) at mc x 15 + mr.
std::vector<uint8_t> MetatileMapFile(const std::array<uint8_t, 128 * 15>& metatiles);
// 2,048 bytes: 256 definitions.
std::vector<uint8_t> MetatileDefFile(const std::array<MetatileCorners, 256>& defs);
// One frame of a tile animation; duration 0xFFFF ends the cycle.
struct AnimFrameSpec {
    MetatileCorners corners;
    uint16_t duration = 0xFFFF;
};
// 3,072 bytes: records for metatiles 224..255; a record without frames is not animated.
std::vector<uint8_t> AnimDefFile(const std::array<std::vector<AnimFrameSpec>, 32>& records);

// ---- reading back
struct ScenarioSummary {
    std::vector<std::string> lines;  // what the `datakit scenario` command prints
};
// Decodes SCENINIT.SIN; false with a message when an offset or section lies outside it.
bool DescribeScenInit(const std::vector<uint8_t>& file, std::vector<std::string>& lines,
                      std::string* error = nullptr);
// Decodes a map data member; false with a message when an offset or section lies outside it.
bool DescribeMapMember(const std::vector<uint8_t>& file, std::vector<std::string>& lines,
                       std::string* error = nullptr);

}  // namespace datakit
