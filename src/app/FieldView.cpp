/*
 * Defines the view's scroll state, which begins at the map's left edge.
 */
#include "app/FieldView.h"

uint8_t ScrollColumn = 0;
int32_t ScrollPos = 0;
uint8_t LastScrollColumn = 0;
uint32_t AutoScroll = 0;
