// Field drawing that frame presentation calls but that is not built yet.
#include "field/FieldMap.h"

// PENDING: the back-layer renderer; draws nothing yet.
void FieldMap::DrawBackLayer() {}
// PENDING: the field frame composition (front layer, sprites, windows, overlays); draws nothing.
void FieldMap::DrawFieldFrame() {}
// PENDING: the command bar's strip; paints nothing yet.
void FieldMap::PaintCommandBarBase() {}
// PENDING: the field's border columns; paints nothing yet.
void FieldMap::PaintFieldBorders() {}
