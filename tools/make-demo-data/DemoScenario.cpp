/*
 * Builds the pieces of a small scenario as plain values that a caller puts together. A front layer
 * starts as air over ground and is then changed in place by PutMetatile and PutEndWalls. A script
 * is assembled first and handed to GroundMap, which joins it to the shared area parameters.
 * Finished members go to the end of an archive's list through AddPackedMember, in the order of the
 * calls.
 */
#include "DemoScenario.h"

#include <algorithm>
#include <iostream>

#include "DemoArea.h"
#include "FieldDemoData.h"
#include "field/AreaParams.h"

namespace fielddemo {

namespace {

constexpr int kLayerColumns = 128;
constexpr int kLayerRows = 15;
// The 65,536 pixels end 384 bytes before this offset, and the gap stays zero.
constexpr size_t kPictureColours = 65920;

}  // namespace

std::vector<uint8_t> GroundFrontLayer() {
    std::vector<uint8_t> layer(kLayerColumns * kLayerRows, kAir);
    for (int column = 0; column < kLayerColumns; ++column) PutMetatile(layer, column, kGroundMetatileRow, kGround);
    return layer;
}

void PutMetatile(std::vector<uint8_t>& layer, int column, int row, uint8_t metatile) {
    // Columns lie one after another, so column 2, row 14 is byte 2 * 15 + 14 = 44. The range is
    // not checked here: the caller must keep column within 0..127 and row within 0..14.
    layer[static_cast<size_t>(column * kLayerRows + row)] = metatile;
}

void PutEndWalls(std::vector<uint8_t>& layer, int width) {
    // Rows 9 to 13: the wall ends just above ground row 14 and leaves it whole.
    for (int row = kGroundMetatileRow - 5; row < kGroundMetatileRow; ++row) {
        PutMetatile(layer, 0, row, kWall);
        PutMetatile(layer, width - 1, row, kWall);
    }
}

datakit::AssembledScript AssembleDemoScript(const std::string& source) {
    std::string errors;
    datakit::AssembledScript script;
    if (!datakit::AssembleScript(source, script, errors)) std::cerr << "make-demo-data: " << errors << "\n";
    return script;
}

datakit::MapMemberSpec GroundMap(int width, const char* frontLayer, const datakit::AssembledScript& script) {
    datakit::MapMemberSpec spec;
    spec.area = DemoArea(width);
    // Replaces the default front map that DemoArea has just set, so it must come after that call.
    spec.area.names[kSlotFrontMetatileMap] = frontLayer;
    spec.script = script.main;
    spec.messages = script.message;
    const auto idle = script.mainLabels.find("idle");
    // A script without an "idle" label gets entry 0.
    spec.idleEntry = idle != script.mainLabels.end() ? idle->second : 0;
    return spec;
}

datakit::ObjectInitSpec MonsterAt(int column, int row, int type, uint16_t actorFlags) {
    datakit::ObjectInitSpec monster;
    monster.column = static_cast<uint8_t>(column);
    monster.row = static_cast<uint8_t>(row);
    monster.type = static_cast<uint8_t>(type);
    monster.actorFlags = static_cast<uint16_t>(0x1000 | actorFlags);
    return monster;
}

datakit::ScenInit GroundStart(const std::string& title, const std::vector<std::string>& description, int startColumn,
                              const char* firstMap) {
    datakit::ScenInit init;
    init.title = datakit::TextGlyphs(title);
    init.description = datakit::DescriptionGlyphs(description);
    init.startColumn = static_cast<uint8_t>(startColumn);
    init.startRow = kGroundCellRow;
    init.startFlags = 0x01;
    init.firstMap = firstMap;
    return init;
}

void AddPackedMember(std::vector<datakit::ArchiveMember>& members, const std::string& name, std::vector<uint8_t> data) {
    members.push_back({name, std::move(data), false, datakit::PackMethod::Token});
}

std::vector<uint8_t> ScenarioPicture(const std::function<uint8_t(int x, int y)>& pixel,
                                     const std::function<std::array<uint8_t, 3>(int i)>& colour) {
    std::vector<uint8_t> file(kPictureColours + 48 * 4, 0);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) file[static_cast<size_t>(y * 256 + x)] = pixel(x, y);
    }
    for (int i = 0; i < 48; ++i) {
        const std::array<uint8_t, 3> rgb = colour(i);
        // Entries are 4 bytes apart but only 3 are copied, so the fourth stays 0; the last colour,
        // 47, fills bytes 66,108 to 66,110.
        std::copy(rgb.begin(), rgb.end(), file.begin() + static_cast<long>(kPictureColours + 4 * static_cast<size_t>(i)));
    }
    return file;
}

}  // namespace fielddemo
