#pragma once
// The area parameters of a demo map drawn in the field's demo art: its width, the front layer
// it names, and the tiles, definitions, animations, object sheet and palettes every demo map
// shares; scene kind 0, no music of its own.
#include <cstdint>

#include "datakit/ScenarioWriter.h"

datakit::AreaSpec DemoArea(uint8_t width, const char* frontMap);

namespace fielddemo {

// An area `width` metatiles wide on the demo front layer.
datakit::AreaSpec DemoArea(int width);

}  // namespace fielddemo
