#include "DemoArea.h"

#include "FieldDemoData.h"
#include "field/AreaParams.h"

namespace fielddemo {

datakit::AreaSpec DemoArea(int width) {
    datakit::AreaSpec area;
    area.width = static_cast<uint8_t>(width);
    area.backWidth = static_cast<uint8_t>(width);
    area.sceneKind = 0;
    area.sceneVariant = 2;
    area.names[kSlotTileSheetLow] = kTileSheetLow;
    area.names[kSlotFrontMetatileMap] = kFrontMap;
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

}  // namespace fielddemo
