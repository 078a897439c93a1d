#pragma once
// The area parameters of a demo map drawn with the field's demo art (FieldDemoData).
#include "datakit/ScenarioWriter.h"

namespace fielddemo {

// An area `width` metatiles wide: the demo tiles, front and back layers, their animation, the
// object sheet and both palettes; scene kind 0, no music of its own.
datakit::AreaSpec DemoArea(int width);

}  // namespace fielddemo
