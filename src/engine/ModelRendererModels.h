#pragma once
// The built-in model tables, from which the renderer copies its models.
#include <cstddef>
#include <cstdint>

#include "engine/ModelRenderer.h"

struct BuiltinVertex {
    int16_t x, y, z;  // model space, z before the depth bias
    uint16_t shade;
};
struct BuiltinFace {
    uint16_t vertices[4];
    uint8_t kind;
    uint16_t shadeColumn;
    uint8_t colour;
};
struct BuiltinModel {
    const BuiltinVertex* vertices;
    uint16_t vertexCount;
    const BuiltinFace* faces;
    uint16_t faceCount;
};
extern const BuiltinModel BuiltinModels[kModelCount];
