// Drawing a model onto the back page, as the field's effects do.
#include <gtest/gtest.h>

#include "engine/ModelRenderer.h"
#include "engine/DisplayFixture.h"

namespace {

// Lies outside the 209 to 214 expected of the model, so an untouched pixel can't pass as a drawn
// one.
constexpr int kBackground = 1;

class DrawModelAtTest : public displaytest::DisplayTest {};

TEST_F(DrawModelAtTest, DrawsIntoTheBackPageUnlessItCannotBeLocked) {
    ModelRenderer renderer;
    GameModelRenderer = &renderer;
    Fill(DisplaySurfaces.BackSurface, kBackground);
    // Set after Fill, whose own lock would use the fault up. The second, identical draw succeeds,
    // showing that a failed lock leaves nothing blocked.
    platform::headless::InjectFault(platform::headless::Fault::Lock, 1);
    DrawModelAt(320, 240, 0, 64, 0, 1.0f, 1);
    EXPECT_EQ(PixelAt(DisplaySurfaces.BackSurface, 320, 240), kBackground);
    DrawModelAt(320, 240, 0, 64, 0, 1.0f, 1);
    int centre = PixelAt(DisplaySurfaces.BackSurface, 320, 240);
    EXPECT_GE(centre, 209);
    EXPECT_LE(centre, 214);
    GameModelRenderer = nullptr;
}

}  // namespace
