// The eleven built-in models of the model renderer.
#include "engine/ModelRendererModels.h"

namespace {

using V = BuiltinVertex;
using F = BuiltinFace;

// 0: a square of colour-table faces, both sides.
constexpr V kSquare[] = {{-50, -50, 0, 0}, {50, -50, 0, 0}, {-50, 50, 0, 0}, {50, 50, 0, 0}};
// The corners are stored row by row, so 0, 1, 3, 2 walks round the edge, where 0, 1, 2, 3 would
// cross over. The second face lists the same corners backwards, which makes it the other side,
// with its own column (0 instead of 4) in colour row 0.
constexpr F kSquareFaces[] = {{{0, 1, 3, 2}, 2, 4, 0}, {{2, 3, 1, 0}, 2, 0, 0}};

// 1: a cube, each face in its own colour.
constexpr V kCube[] = {{-50, -50, 50, 0}, {50, -50, 50, 0},  {-50, 50, 50, 0},  {50, 50, 50, 0},
                       {-50, -50, -50, 0}, {50, -50, -50, 0}, {-50, 50, -50, 0}, {50, 50, -50, 0}};
// All six faces turn the same way seen from outside the cube; a new face must keep that sense. The
// last number is the colour itself here, not a row.
constexpr F kCubeFaces[] = {{{0, 2, 3, 1}, 0, 0, 209}, {{4, 5, 7, 6}, 0, 0, 210},
                            {{0, 1, 5, 4}, 0, 0, 211}, {{2, 6, 7, 3}, 0, 0, 212},
                            {{0, 4, 6, 2}, 0, 0, 213}, {{1, 3, 7, 5}, 0, 0, 214}};

// 2 and 3: a shaded three-pointed flash, two windings.
constexpr V kFlash[] = {{-98, -80, 0, 0}, {-50, -50, 0, 6}, {0, 0, 0, 12},  {50, -40, 0, 6},
                        {88, -64, 0, 0},  {-28, 80, 0, 0},  {-10, 50, 0, 12}};
// A triangle fills its fourth index by repeating the first. The three meet at vertex 2, whose
// shade 12 falls to 0 at the tips.
constexpr F kFlashFacesA[] = {{{2, 3, 4, 2}, 3, 0, 0}, {{0, 1, 2, 0}, 3, 0, 0}, {{2, 6, 5, 2}, 3, 0, 0}};
// The same three triangles as in the list above, with the first two swapped and two of them
// starting at another corner.
constexpr F kFlashFacesB[] = {{{0, 1, 2, 0}, 3, 0, 0}, {{3, 4, 2, 3}, 3, 0, 0}, {{6, 5, 2, 6}, 3, 0, 0}};

// 4 and 5: an octahedron crystal in colour rows 0 and 1.
constexpr V kCrystal[] = {{0, -20, 0, 0}, {0, 0, -10, 0}, {10, 0, 0, 0},
                          {0, 0, 10, 0},  {-10, 0, 0, 0}, {0, 20, 0, 0}};
// The eight faces use columns 0 to 7 once each. A lower face takes the column one below that of
// the upper face it shares an edge with, such as 3 above and 2 below.
constexpr F kCrystalFacesA[] = {{{0, 2, 1, 0}, 2, 3, 0}, {{0, 3, 2, 0}, 2, 5, 0}, {{0, 4, 3, 0}, 2, 7, 0},
                                {{0, 1, 4, 0}, 2, 1, 0}, {{5, 1, 2, 5}, 2, 2, 0}, {{5, 2, 3, 5}, 2, 4, 0},
                                {{5, 3, 4, 5}, 2, 6, 0}, {{5, 4, 1, 5}, 2, 0, 0}};
constexpr F kCrystalFacesB[] = {{{0, 2, 1, 0}, 2, 3, 1}, {{0, 3, 2, 0}, 2, 5, 1}, {{0, 4, 3, 0}, 2, 7, 1},
                                {{0, 1, 4, 0}, 2, 1, 1}, {{5, 1, 2, 5}, 2, 2, 1}, {{5, 2, 3, 5}, 2, 4, 1},
                                {{5, 3, 4, 5}, 2, 6, 1}, {{5, 4, 1, 5}, 2, 0, 1}};

// 6: a four-pointed star.
constexpr V kStar[] = {{0, -40, 0, 0}, {0, 0, -10, 0}, {10, -10, 0, 0}, {40, 0, 0, 0}, {10, 10, 0, 0},
                       {0, 40, 0, 0},  {-10, 10, 0, 0}, {-40, 0, 0, 0}, {-10, -10, 0, 0}, {0, 0, 10, 0}};
// Eight faces fan round vertex 1 and eight round vertex 9, the two centres at z -10 and 10. Each
// fan uses all eight columns of row 2 once.
constexpr F kStarFaces[] = {
    {{0, 2, 1, 0}, 2, 3, 2}, {{1, 2, 3, 1}, 2, 5, 2}, {{1, 3, 4, 1}, 2, 2, 2}, {{1, 4, 5, 1}, 2, 4, 2},
    {{1, 5, 6, 1}, 2, 7, 2}, {{1, 6, 7, 1}, 2, 1, 2}, {{1, 7, 8, 1}, 2, 0, 2}, {{0, 1, 8, 0}, 2, 6, 2},
    {{0, 9, 2, 0}, 2, 0, 2}, {{9, 3, 2, 9}, 2, 2, 2}, {{9, 4, 3, 9}, 2, 7, 2}, {{9, 5, 4, 9}, 2, 1, 2},
    {{9, 6, 5, 9}, 2, 4, 2}, {{9, 7, 6, 9}, 2, 6, 2}, {{9, 8, 7, 9}, 2, 5, 2}, {{0, 8, 9, 0}, 2, 3, 2}};

// 7: a small square; 8: a small triangle.
constexpr V kSmallSquare[] = {{-5, -5, 0, 0}, {5, -5, 0, 0}, {-5, 5, 0, 0}, {5, 5, 0, 0}};
constexpr F kSmallSquareFaces[] = {{{0, 1, 3, 2}, 2, 7, 1}, {{2, 3, 1, 0}, 2, 0, 1}};
constexpr V kTriangle[] = {{0, -7, 0, 0}, {7, 7, 0, 0}, {-7, 7, 0, 0}};
constexpr F kTriangleFaces[] = {{{0, 1, 2, 0}, 2, 7, 2}, {{0, 2, 1, 0}, 2, 0, 2}};

// 9: an outlined diamond.
constexpr V kDiamond[] = {{0, -10, 0, 0}, {10, 0, 0, 0}, {-10, 0, 0, 0}, {0, 10, 0, 0}};
// One face only, with no reversed twin.
constexpr F kDiamondFaces[] = {{{0, 1, 3, 2}, 6, 0, 253}};

// 10: the town picture's square, textured on both sides.
constexpr V kPicture[] = {{-128, -128, 0, 0}, {128, -128, 0, 0}, {-128, 128, 0, 0}, {128, 128, 0, 0}};
constexpr F kPictureFaces[] = {{{0, 1, 3, 2}, 4, 0, 0}, {{2, 3, 1, 0}, 4, 0, 0}};

// Takes both counts from the array types, so they follow any edit of the tables. Only pointers are
// kept, so the arrays must have static storage.
template <size_t NV, size_t NF>
constexpr BuiltinModel Model(const V (&v)[NV], const F (&f)[NF]) {
    return BuiltinModel{v, static_cast<uint16_t>(NV), f, static_cast<uint16_t>(NF)};
}

}  // namespace

// The position is the model number that callers pass, so the order must stay. The header's extern
// declaration gives this const array external linkage.
const BuiltinModel BuiltinModels[kModelCount] = {
    Model(kSquare, kSquareFaces),          Model(kCube, kCubeFaces),
    Model(kFlash, kFlashFacesA),           Model(kFlash, kFlashFacesB),
    Model(kCrystal, kCrystalFacesA),       Model(kCrystal, kCrystalFacesB),
    Model(kStar, kStarFaces),              Model(kSmallSquare, kSmallSquareFaces),
    Model(kTriangle, kTriangleFaces),      Model(kDiamond, kDiamondFaces),
    Model(kPicture, kPictureFaces),
};
