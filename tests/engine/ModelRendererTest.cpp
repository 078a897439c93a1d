// The flat-shaded model renderer: the tables, the drawing kinds and the clip of every face.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "engine/ModelRenderer.h"
#include "engine/DisplayFixture.h"

namespace {

constexpr int kPitch = displaytest::kTestPitch;
constexpr int kBackground = 1;

// A 640x480 target whose rows are longer than the picture; the padding must stay untouched.
struct Canvas {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(kPitch) * 480, kBackground);
    uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * kPitch + x]; }
    std::set<int> Colours() const {
        std::set<int> found;
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                if (At(x, y) != kBackground) found.insert(At(x, y));
            }
        }
        return found;
    }
    // True when nothing outside columns [left, right] and rows [0, lastRow] changed.
    bool StaysInside(int left, int right, int lastRow) const {
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < kPitch; ++x) {
                bool inside = x >= left && x <= right && y <= lastRow;
                if (!inside && At(x, y) != kBackground) return false;
            }
        }
        return true;
    }
    int CountDrawn(int fromX, int toX) const {
        int n = 0;
        for (int y = 0; y < 480; ++y) {
            for (int x = fromX; x <= toX; ++x) n += At(x, y) != kBackground;
        }
        return n;
    }
};

class ModelRendererTest : public ::testing::Test {
protected:
    std::unique_ptr<ModelRenderer> renderer = std::make_unique<ModelRenderer>();

    void Draw(Canvas& canvas, int x, int y, int ax, int ay, int az, double scale, int model) {
        renderer->SetPosition(x, y);
        renderer->SetOrientation(ax, ay, az, model);
        renderer->SetScale(static_cast<int32_t>(scale * 65536.0 + 0.5));
        renderer->Render(canvas.pixels.data(), kPitch, 0, 0, 0, model);
    }
};

TEST_F(ModelRendererTest, StartsWithItsTablesModelsAndPlace) {
    const int32_t* sine = renderer->SineTable();
    const int32_t* cosine = renderer->CosineTable();
    EXPECT_EQ(sine[0], 0);
    EXPECT_EQ(sine[64], 65536);
    EXPECT_EQ(sine[32], 46340);
    EXPECT_EQ(sine[192], -65536);
    EXPECT_EQ(cosine[0], 65536);
    EXPECT_EQ(cosine[128], -65536);
    EXPECT_EQ(renderer->Model(1).vertexCount, 8);
    EXPECT_EQ(renderer->Model(1).faceCount, 6);
    EXPECT_EQ(renderer->Model(6).faceCount, 16);
    EXPECT_EQ(renderer->Model(1).vertices[0].z, 50 - 380);
    EXPECT_EQ(renderer->Model(2).shades[2], 12);
    EXPECT_EQ(renderer->Model(4).angles[2], 128);
    renderer->SetOrientation(10, 20, 200, 4);
    EXPECT_EQ(renderer->Model(4).angles[0], 10);
    EXPECT_EQ(renderer->Model(4).angles[2], (200 + 128) % 256);
    renderer->SetScreenQuad(10, 20, 256, 128, 3);
    const ScreenQuad& q = renderer->Quad(3);
    EXPECT_EQ(q.x[1], 265);
    EXPECT_EQ(q.y[2], 147);
    EXPECT_EQ(q.x[3], 10);
    EXPECT_EQ(q.y[3], 20);
}

// The cube is the one closed model. The face test and the depth order as the renderer has them
// keep the faces whose far side looks at the eye and draw the nearest last, so the cube shows its
// inside: the face nearest the eye is dropped and the far face fills the middle. The game itself
// draws only flat two-sided models, for which one side is always kept.
TEST_F(ModelRendererTest, TurnedCubeDropsItsNearFaceAndKeepsItsColours) {
    struct Case {
        int ax, ay, az;
        int middle, dropped;
    };
    const Case cases[] = {{0, 0, 0, 210, 209}, {0, 64, 0, 213, 214}, {0, 128, 0, 209, 210}};
    for (const Case& c : cases) {
        Canvas canvas;
        Draw(canvas, 320, 240, c.ax, c.ay, c.az, 1.0, 1);
        SCOPED_TRACE(testing::Message() << c.ax << "," << c.ay << "," << c.az);
        std::set<int> colours = canvas.Colours();
        EXPECT_EQ(canvas.At(320, 240), c.middle);
        EXPECT_EQ(colours.count(c.dropped), 0u);
        for (int colour : colours) {
            EXPECT_GE(colour, 209);
            EXPECT_LE(colour, 214);
        }
    }
}

TEST_F(ModelRendererTest, FacesStayInsideTheFieldViewWhereverTheyAre) {
    const int places[][2] = {{0, 0}, {639, 479}, {20, 470}, {630, 10}, {320, 470}, {8, 240}};
    for (int model = 0; model < kModelCount; ++model) {
        for (const auto& p : places) {
            for (double scale : {1.0, 6.0}) {
                Canvas canvas;
                Draw(canvas, p[0], p[1], 17, 33, 5, scale, model);
                SCOPED_TRACE(testing::Message() << "model " << model << " at " << p[0] << "," << p[1]
                                                << " scale " << scale);
                // Nothing reaches the command bar row; only pictures may use the border columns;
                // only outlines reach row 463.
                int lastRow = model == 9 ? 463 : 462;
                EXPECT_TRUE(model == 10 ? canvas.StaysInside(0, 639, lastRow)
                                        : canvas.StaysInside(16, 623, lastRow));
            }
        }
    }
}

TEST_F(ModelRendererTest, ShadedFaceWithAPointLeftOfTheBorderIsNotDrawn) {
    // Model 2 spans x - 66 .. x + 59 on screen; its face 0-1-2 reaches furthest left.
    Canvas inside;
    Draw(inside, 100, 240, 0, 0, 0, 1.0, 2);
    Canvas cut;
    Draw(cut, 76, 240, 0, 0, 0, 1.0, 2);  // its left point at x 10
    Canvas mirrored;
    Draw(mirrored, 76, 240, 0, 0, 0, 1.0, 3);
    EXPECT_GT(inside.CountDrawn(0, 81), 0);
    EXPECT_EQ(cut.CountDrawn(0, 57), 0);
    EXPECT_EQ(mirrored.CountDrawn(0, 57), 0);
    for (int c : inside.Colours()) {
        EXPECT_TRUE(c == 217 || c == 218 || c == 219 || c == 223) << c;
    }
}

TEST_F(ModelRendererTest, PictureIsMappedUprightAndNotMirrored) {
    // A 256x256 picture in four quadrants: 10 top-left, 20 top-right, 30 bottom-left,
    // 40 bottom-right.
    std::vector<uint8_t> picture(256 * 256);
    for (int v = 0; v < 256; ++v) {
        for (int u = 0; u < 256; ++u) {
            picture[static_cast<size_t>(v) * 256 + u] = static_cast<uint8_t>(v < 128 ? (u < 128 ? 10 : 20) : (u < 128 ? 30 : 40));
        }
    }
    renderer->SetTexture(picture.data(), 256);
    renderer->SetScreenQuad(0, 0, 256, 256, 0);
    Canvas canvas;
    Draw(canvas, 320, 240, 0, 0, 0, 1.0, 10);  // about 172 pixels square around the centre
    EXPECT_EQ(canvas.At(260, 180), 10);
    EXPECT_EQ(canvas.At(380, 180), 20);
    EXPECT_EQ(canvas.At(260, 300), 30);
    EXPECT_EQ(canvas.At(380, 300), 40);
    EXPECT_EQ(canvas.At(320, 100), kBackground);
}

TEST_F(ModelRendererTest, TownZoomStepsStayInsideTheScreen) {
    std::vector<uint8_t> picture(256 * 256, 77);
    renderer->SetTexture(picture.data(), 256);
    renderer->SetScreenQuad(0, 0, 256, 256, 0);
    Canvas canvas;
    for (int step = 0; step < 25; ++step) {
        Draw(canvas, 320, 192, 124 - 5 * step, 124 - 5 * step, 0, (step + 1) * 0.04f, 10);
    }
    EXPECT_TRUE(canvas.StaysInside(0, 639, 462));
    EXPECT_EQ(canvas.Colours(), std::set<int>{77});
}

TEST_F(ModelRendererTest, OutlineIsDrawnInTheFaceColour) {
    Canvas canvas;
    Draw(canvas, 320, 240, 0, 0, 0, 4.0, 9);
    EXPECT_EQ(canvas.Colours(), std::set<int>{253});
    EXPECT_EQ(canvas.At(320, 240), kBackground);  // only the edges
}

}  // namespace
