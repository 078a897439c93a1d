/*
 * Fills in the area parameters and ground doors that demo maps share, returned by value so that a
 * caller can still change its own copy, as GroundMap does.
 */
#include "DemoArea.h"

#include "FieldDemoData.h"
#include "field/AreaParams.h"

datakit::AreaSpec DemoArea(uint8_t width, const char* frontMap) {
    using namespace fielddemo;
    datakit::AreaSpec area;
    area.width = width;
    area.backWidth = width;
    area.sceneKind = 0;
    area.sceneVariant = 2;
    area.names[kSlotTileSheetLow] = kTileSheetLow;
    area.names[kSlotFrontMetatileMap] = frontMap;
    area.names[kSlotBackMetatileMap] = kBackMap;
    area.names[kSlotFrontMetatileDefs] = kFrontDefs;
    area.names[kSlotBackMetatileDefs] = kBackDefs;
    area.names[kSlotFrontAnimDefs] = kFrontAnims;
    area.names[kSlotBackAnimDefs] = kBackAnims;
    area.names[kSlotObjectSheetLow] = kObjectSheetLow;
    area.names[kSlotMapPalette] = kMapPalette;
    area.names[kSlotObjectPalette] = kObjectPalette;
    area.music = 0xFFFF;
    return area;
}

namespace fielddemo {

// The leading :: reaches the two-argument function, whose name is hidden inside this namespace;
// the cast keeps only the low 8 bits, so a width must not exceed 255.
datakit::AreaSpec DemoArea(int width) { return ::DemoArea(static_cast<uint8_t>(width), kFrontMap); }

datakit::DoorSpec GroundDoor(int column, const std::string& target, int targetColumn) {
    datakit::DoorSpec door;
    door.column = static_cast<uint8_t>(column);
    // With height 4 the door covers rows 24 to 27, its foot on the row where the party stands.
    door.row = 24;
    door.width = 2;
    door.height = 4;
    door.targetColumn = static_cast<uint8_t>(targetColumn);
    door.targetRow = 27;
    door.target = target;
    return door;
}

}  // namespace fielddemo
