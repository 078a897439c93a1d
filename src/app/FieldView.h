#pragma once
// Where the field view stands on the map. The scenario frame's scroll steps move it; the field
// map converts screen columns to map columns with it while the view scrolls by itself.
#include <cstdint>

extern uint8_t ScrollColumn;       // map column of the view's left edge
extern int32_t ScrollPos;          // the view's left edge in map pixels
extern uint8_t LastScrollColumn;   // the largest column the view can scroll to
extern uint32_t AutoScroll;        // nonzero while the view scrolls by itself (script-driven)
