#pragma once
// The area parameters of a demo map drawn in the field's demo art: its width, the front layer
// it names, and the tiles, definitions, animations, object sheet and palettes every demo map
// shares; scene kind 0, no music of its own.
#include <cstdint>
#include <string>

#include "datakit/ScenarioWriter.h"

datakit::AreaSpec DemoArea(uint8_t width, const char* frontMap);

namespace fielddemo {

// An area `width` metatiles wide on the demo front layer.
datakit::AreaSpec DemoArea(int width);

// The door of a demo map's ground, four cells high at `column`, to `target` (a map of the
// scenario, or "TOWN"), where the party stands on the ground at `targetColumn`.
datakit::DoorSpec GroundDoor(int column, const std::string& target, int targetColumn);

}  // namespace fielddemo
