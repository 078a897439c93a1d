/*
 * Draws small quad-based models in software into an 8-bit picture. Render turns and projects the
 * vertices into transformed_, sorts the faces by depth and passes them to DrawFace one at a time.
 * For filled kinds, DrawFace clears the rows the face covers, walks its four edges to widen a left
 * and right end per row, and then fills between those ends. The span rows, row range and target
 * pointer are members reused by each face, so ResetRows must come before the edge walks and the
 * walks before the fill.
 */
#include "engine/ModelRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/ModelRendererModels.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Faces are drawn above the command bar row and inside the border columns.
constexpr int kLastRow = 463;
constexpr int kFirstColumn = 16;
constexpr int kLastColumn = 623;
// Shaded faces are drawn only when every point lies inside these bounds.
constexpr int kShadedMinX = 16, kShadedMaxX = 624, kShadedMaxY = 464;
// Textured faces likewise (the rows are still cut at kLastRow).
constexpr int kTexturedMaxX = 639, kTexturedMaxY = 959;
// The last index of ModelShadeTable, which has 13 colour pairs.
constexpr int kMaxShade = 12;

// The dither masks of the shaded faces: [shade mod 4][row mod 4] as four bits, x = 0 leftmost;
// a set bit picks the second colour of the shade's pair.
constexpr const char* kDither[4][4] = {
    {"1111", "1111", "1111", "1111"},
    {"1111", "0101", "1111", "0101"},
    {"1010", "0101", "1010", "0101"},
    {"1010", "0100", "1010", "0000"},
};

// Drops the 16 fraction bits left by multiplying with a 16.16 value. The shift rounds down rather
// than toward zero, so a product of -1 becomes -1.
int32_t Shift16(int64_t v) { return static_cast<int32_t>(v >> 16); }

}  // namespace


ModelRenderer::ModelRenderer() {
    for (int m = 0; m < kModelCount; ++m) {
        const BuiltinModel& b = BuiltinModels[m];
        ModelRecord& r = models_[m];
        r.vertexCount = b.vertexCount;
        for (int i = 0; i < b.vertexCount; ++i) {
            r.vertices[i] = ModelVertex{b.vertices[i].x, b.vertices[i].y,
                                        static_cast<int16_t>(b.vertices[i].z - kModelDepth)};
            r.shades[i] = b.vertices[i].shade;
        }
        r.faceCount = b.faceCount;
        for (int f = 0; f < b.faceCount; ++f) {
            const BuiltinFace& bf = b.faces[f];
            ModelFace& face = r.faces[f];
            std::copy(std::begin(bf.vertices), std::end(bf.vertices), face.vertices);
            face.kind = bf.kind;
            face.shadeColumn = bf.shadeColumn;
            face.colour = bf.colour;
        }
        // Same as SetOrientation(0, 0, 0, m): the half turn about z is the upright position, as
        // Transform explains.
        ResetOrientation(0, 0, 128, m);
    }
    for (int i = 0; i < 256; ++i) {
        // A whole turn is 256 steps in 16.16, so entry 64, a quarter turn, holds 65536 for the
        // sine.
        sine_[i] = static_cast<int32_t>(std::sin(i * 2.0 * kPi / 256.0) * 65536.0);
        cosine_[i] = static_cast<int32_t>(std::cos(i * 2.0 * kPi / 256.0) * 65536.0);
    }
}

void ModelRenderer::ResetOrientation(int ax, int ay, int az, int model) {
    if (model < 0 || model >= kModelCount) {
        return;
    }
    uint8_t* a = models_[model].angles;
    // Masking wraps the angle in both directions: -1 becomes 255 and 300 becomes 44. It also keeps
    // the index inside the 256-entry sine tables.
    a[0] = static_cast<uint8_t>(ax & 255);
    a[1] = static_cast<uint8_t>(ay & 255);
    a[2] = static_cast<uint8_t>(az & 255);
}

void ModelRenderer::SetOrientation(int ax, int ay, int az, int model) {
    ResetOrientation(ax, ay, az + 128, model);
}

void ModelRenderer::SetScreenQuad(int x, int y, int width, int height, int slot) {
    if (slot < 0 || slot >= kScreenQuadCount) {
        return;
    }
    ScreenQuad& q = quads_[slot];
    // The corners are inclusive, hence the -1. A 256x256 picture at (0, 0) gives the edge starts
    // (0, 0), (255, 0), (0, 255) and (0, 0), for the top, right, bottom and left edge.
    const int xs[4] = {x, x + width - 1, x, x};
    const int ys[4] = {y, y, y + height - 1, y};
    for (int e = 0; e < 4; ++e) {
        q.x[e] = static_cast<int16_t>(xs[e]);
        q.y[e] = static_cast<int16_t>(ys[e]);
    }
    q.width = static_cast<uint16_t>(width);
    q.height = static_cast<uint16_t>(height);
}

void ModelRenderer::SetTexture(const uint8_t* pixels, uint32_t pitch) {
    // Only the pointer is kept, so the pixels must stay valid through every Render that draws
    // textured faces.
    texture_ = pixels;
    texturePitch_ = pitch;
}

void ModelRenderer::SetPosition(int32_t x, int32_t y) {
    positionX_ = x;
    positionY_ = y;
}

void ModelRenderer::SetScale(int32_t scale16) { scale_ = scale16; }

void ModelRenderer::Render(uint8_t* pixels, uint32_t pitch, int offsetX, int offsetY,
                           int offsetZ, int model) {
    if (pixels == nullptr || model < 0 || model >= kModelCount) {
        return;
    }
    pixels_ = pixels;
    pitch_ = pitch;
    textureInUse_ = texture_;
    const ModelRecord& m = models_[model];
    // Must run before the sort, which reads the turned z values, and before DrawFace, which reads
    // the projected points.
    Transform(m, offsetX, offsetY, offsetZ);

    int count = std::min<int>(m.faceCount, kModelMaxFaces);
    int order[kModelMaxFaces];
    int16_t depth[kModelMaxFaces];
    for (int f = 0; f < count; ++f) {
        order[f] = f;
        int sum = 0;
        for (uint16_t v : m.faces[f].vertices) {
            // A vertex index out of range adds nothing here; DrawFace later drops such a face
            // entirely.
            sum += v < m.vertexCount ? transformed_[v].z : 0;
        }
        depth[f] = static_cast<int16_t>(sum);
    }
    // Neighbour swaps until none is needed: the deepest faces (largest sums) first.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (int i = 0; i + 1 < count; ++i) {
            // The strict comparison leaves faces of equal depth in table order and guarantees that
            // the loop ends.
            if (depth[order[i]] < depth[order[i + 1]]) {
                std::swap(order[i], order[i + 1]);
                swapped = true;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        DrawFace(m, m.faces[order[i]]);
    }
}

// Turns about x, then y, then z. The offsets are added first, so they turn with the model. z2 is
// normally negative, around -380, so the division flips both axes and the half turn from
// SetOrientation flips them back: with angles 0, 0, 128 and no offsets, x 38 at depth 0 becomes
// -38, and -38 * 256 / -380 gives 25, drawn at column 345 with the default scale and position.
void ModelRenderer::Transform(const ModelRecord& m, int offsetX, int offsetY, int offsetZ) {
    const int64_t sx = sine_[m.angles[0]], cx = cosine_[m.angles[0]];
    const int64_t sy = sine_[m.angles[1]], cy = cosine_[m.angles[1]];
    const int64_t sz = sine_[m.angles[2]], cz = cosine_[m.angles[2]];
    for (int i = 0; i < m.vertexCount && i < kModelMaxVertices; ++i) {
        const ModelVertex& v = m.vertices[i];
        int64_t x = v.x + offsetX;
        int64_t y = v.y + offsetY;
        // Cancels the stored -380, so that the model turns about its own origin and not about the
        // eye.
        int64_t w = v.z + offsetZ + kModelDepth;
        int64_t y1 = Shift16(cx * y + sx * w);
        int64_t z1 = Shift16(cx * w - sx * y) - kModelDepth;
        int64_t w1 = z1 + kModelDepth;
        int64_t x1 = Shift16(cy * x - sy * w1);
        int64_t z2 = Shift16(sy * x + cy * w1) - kModelDepth;
        int64_t y2 = Shift16(cz * y1 + sz * x1);
        int64_t x2 = Shift16(cz * x1 - sz * y1);
        // A point level with the eye would divide by zero.
        int64_t d = z2 != 0 ? z2 : 1;
        int32_t screenX = static_cast<int32_t>(x2 * 256 / d);
        int32_t screenY = static_cast<int32_t>(y2 * 256 / d);
        // Scaling applies to the projected point before the position is added, so the model grows
        // around its screen position.
        transformed_[i].x = static_cast<int16_t>(Shift16(int64_t{screenX} * scale_) + positionX_);
        transformed_[i].y = static_cast<int16_t>(Shift16(int64_t{screenY} * scale_) + positionY_);
        transformed_[i].z = static_cast<int16_t>(z2);
    }
}

bool ModelRenderer::ResetRows(const Point p[4]) {
    int top = p[0].y, bottom = p[0].y;
    for (int k = 1; k < 4; ++k) {
        top = std::min(top, p[k].y);
        bottom = std::max(bottom, p[k].y);
    }
    // The bottom row is exclusive: a face from y 10 to 20 fills rows 10 to 19. A face wholly above
    // or below the area clamps to equal limits and leaves the fill loops nothing to do.
    topRow_ = static_cast<int16_t>(std::clamp(top, 0, kLastRow));
    bottomRow_ = static_cast<int16_t>(std::clamp(bottom, 0, kLastRow));
    for (int row = topRow_; row < bottomRow_; ++row) {
        spans_[row] = Span{};
    }
    return topRow_ < bottomRow_;
}

void ModelRenderer::Widen(int x, int y, int32_t a, int32_t b) {
    if (y < 0 || y > kLastRow) {
        return;
    }
    Span& s = spans_[y];
    // The first point has to set both ends whatever its x, since a column beyond the initial left
    // of 639 would otherwise never register. Rows that no edge reached keep left greater than
    // right, and the fills skip them by that test.
    if (!s.touched || x < s.left) {
        s.left = static_cast<int16_t>(x);
        s.leftA = a;
        s.leftB = b;
    }
    if (!s.touched || x > s.right) {
        s.right = static_cast<int16_t>(x);
        s.rightA = a;
        s.rightB = b;
    }
    s.touched = true;
}

// One pixel per step along the longer axis, the other coordinate and the carried values
// advanced in 16.16 by their difference over the step count.
void ModelRenderer::WalkEdge(Point from, Point to, int32_t a0, int32_t a1, int32_t b0,
                             int32_t b1) {
    int dx = to.x - from.x;
    int dy = to.y - from.y;
    // Counts points, not intervals, so the longer axis lands exactly on the end point while the
    // minor axis and the carried values stop one step short of theirs. From (0, 0) to (3, 1) there
    // are 4 points, with y advancing by 0.25 and staying in row 0; the next edge supplies (3, 1).
    int steps = std::max(std::abs(dx), std::abs(dy)) + 1;
    bool alongX = std::abs(dx) >= std::abs(dy);
    int64_t minor = int64_t{alongX ? from.y : from.x} << 16;
    int64_t minorStep = (int64_t{alongX ? dy : dx} << 16) / steps;
    int major = alongX ? from.x : from.y;
    int majorStep = (alongX ? dx : dy) < 0 ? -1 : 1;
    int64_t a = a0, b = b0;
    int64_t aStep = (int64_t{a1} - a0) / steps, bStep = (int64_t{b1} - b0) / steps;
    for (int i = 0; i < steps; ++i) {
        int m = static_cast<int>(minor >> 16);
        Widen(alongX ? major : m, alongX ? m : major, static_cast<int32_t>(a),
              static_cast<int32_t>(b));
        major += majorStep;
        minor += minorStep;
        a += aStep;
        b += bStep;
    }
}

void ModelRenderer::DrawFace(const ModelRecord& m, const ModelFace& face) {
    Point p[4];
    for (int k = 0; k < 4; ++k) {
        uint16_t v = face.vertices[k];
        // One bad index drops the whole face, as its outline could not be closed.
        if (v >= m.vertexCount) {
            return;
        }
        p[k] = Point{transformed_[v].x, transformed_[v].y};
    }
    // Turned away from the eye.
    if ((p[2].y - p[1].y) * (p[1].x - p[0].x) - (p[2].x - p[1].x) * (p[1].y - p[0].y) < 0) {
        // The cross product of the first two edges is negative when the points run anticlockwise
        // on the screen. (0, 0), (10, 0), (10, 10) gives 100 and is drawn, and a result of zero
        // also passes.
        return;
    }
    ResetRows(p);
    switch (face.kind) {
        case kFaceFlat:
        case kFaceTableColour: {
            uint8_t colour = face.colour;
            if (face.kind == kFaceTableColour) {
                // Keeps both indices inside the 4 by 8 colour table.
                if (face.colour >= 4 || face.shadeColumn >= 8) {
                    return;
                }
                colour = ModelColourTable[face.colour][face.shadeColumn];
            }
            for (int k = 0; k < 4; ++k) {
                WalkEdge(p[k], p[(k + 1) % 4], 0, 0, 0, 0);
            }
            FillFlat(colour);
            break;
        }
        case kFaceShaded: {
            // FillShaded writes its columns without clipping, so a single point outside the bounds
            // drops the whole face.
            for (const Point& q : p) {
                if (q.x < kShadedMinX || q.x > kShadedMaxX || q.y < 0 || q.y > kShadedMaxY) {
                    return;
                }
            }
            for (int k = 0; k < 4; ++k) {
                int32_t s0 = int32_t{m.shades[face.vertices[k]]} << 16;
                int32_t s1 = int32_t{m.shades[face.vertices[(k + 1) % 4]]} << 16;
                WalkEdge(p[k], p[(k + 1) % 4], s0, s1, 0, 0);
            }
            FillShaded();
            break;
        }
        case kFaceTextured: {
            // FillTextured does not clip columns either; points below the last row are allowed
            // because the row range is already cut.
            for (const Point& q : p) {
                if (q.x < 0 || q.x > kTexturedMaxX || q.y < 0 || q.y > kTexturedMaxY) {
                    return;
                }
            }
            // The shade column serves as the quad slot here, wrapped to the 64 slots: 70 selects
            // slot 6.
            const ScreenQuad& quad = quads_[face.shadeColumn % kScreenQuadCount];
            // Texture edge e runs from corner e along u (edges 0 and 2) or v (1 and 3); the
            // screen edges are paired so that both run the same way: P1-P2 top, P2-P3 right,
            // P4-P3 bottom, P1-P4 left.
            const int from[4] = {0, 1, 3, 0};
            const int to[4] = {1, 2, 2, 3};
            for (int e = 0; e < 4; ++e) {
                int32_t u0 = int32_t{quad.x[e]} << 16, v0 = int32_t{quad.y[e]} << 16;
                // The end value lies a full width past the start, but WalkEdge stops one step
                // short of it. Over 256 points a width of 256 advances by 1.0, and the last point
                // carries 255, still inside the rectangle.
                int32_t u1 = u0 + ((e % 2 == 0) ? int32_t{quad.width} << 16 : 0);
                int32_t v1 = v0 + ((e % 2 == 1) ? int32_t{quad.height} << 16 : 0);
                WalkEdge(p[from[e]], p[to[e]], u0, u1, v0, v1);
            }
            FillTextured();
            break;
        }
        case kFaceOutline:
            DrawOutline(p, face.colour);
            break;
        default:
            break;
    }
}

void ModelRenderer::FillFlat(uint8_t colour) {
    for (int row = topRow_; row < bottomRow_; ++row) {
        const Span& s = spans_[row];
        if (s.left > s.right) {
            continue;
        }
        int left = std::clamp<int>(s.left, kFirstColumn, kLastColumn);
        int right = std::clamp<int>(s.right, kFirstColumn, kLastColumn);
        // A span lying wholly beyond a border clamps to one column, for example 2..9 to 16..16,
        // and must not leave a dot there. Spans one pixel wide are skipped by the same test.
        if (left == right) {
            continue;
        }
        std::fill(pixels_ + row * pitch_ + left, pixels_ + row * pitch_ + right + 1, colour);
    }
}

void ModelRenderer::FillShaded() {
    for (int row = topRow_; row < bottomRow_; ++row) {
        const Span& s = spans_[row];
        if (s.left > s.right) {
            continue;
        }
        int width = s.right - s.left;
        int32_t step = width > 0 ? static_cast<int32_t>((s.rightA - s.leftA) / double(width)) : 0;
        int64_t shade = s.leftA;
        uint8_t* out = pixels_ + row * pitch_;
        for (int x = s.left; x <= s.right; ++x, shade += step) {
            int level = std::clamp(static_cast<int>(shade >> 16), 0, kMaxShade);
            // Level 6 uses the third mask row: in row 0 even columns take 218 and odd ones 219,
            // and row 1 swaps them, giving a checkerboard.
            int second = kDither[level % 4][row % 4][x % 4] == '1' ? 1 : 0;
            out[x] = ModelShadeTable[level][second];
        }
    }
}

void ModelRenderer::FillTextured() {
    if (textureInUse_ == nullptr) {
        return;
    }
    for (int row = topRow_; row < bottomRow_; ++row) {
        const Span& s = spans_[row];
        if (s.left > s.right) {
            continue;
        }
        int ul = s.leftA >> 16, vl = s.leftB >> 16;
        int du = (s.rightA >> 16) - ul, dv = (s.rightB >> 16) - vl;
        // Takes as many samples as the longer texture axis has texels, so both ends are reachable.
        // Texels are spaced evenly across the row, without correction for depth.
        int samples = std::max(std::abs(du), std::abs(dv)) + 1;
        int width = s.right - s.left + 1;
        uint8_t* out = pixels_ + row * pitch_;
        for (int i = 0; i < width; ++i) {
            // t stays below samples because i stays below width, so the texel never passes the
            // right end. For texels 0 to 255 over 512 pixels, the last pixel has t 255 and reads
            // texel 255.
            int t = i * samples / width;
            int u = samples > 1 ? ul + du * t / (samples - 1) : ul;
            int v = samples > 1 ? vl + dv * t / (samples - 1) : vl;
            out[s.left + i] = textureInUse_[static_cast<size_t>(v) * texturePitch_ + u];
        }
    }
}

void ModelRenderer::DrawOutline(const Point p[4], uint8_t colour) {
    for (int k = 0; k < 4; ++k) {
        Point from = p[k], to = p[(k + 1) % 4];
        int dx = to.x - from.x, dy = to.y - from.y;
        int steps = std::max(std::abs(dx), std::abs(dy)) + 1;
        int64_t x = int64_t{from.x} << 16, y = int64_t{from.y} << 16;
        int64_t xStep = (int64_t{dx} << 16) / steps, yStep = (int64_t{dy} << 16) / steps;
        bool alongX = std::abs(dx) >= std::abs(dy);
        for (int i = 0; i < steps; ++i) {
            int px = alongX ? from.x + (dx < 0 ? -i : i) : static_cast<int>(x >> 16);
            int py = alongX ? static_cast<int>(y >> 16) : from.y + (dy < 0 ? -i : i);
            // Outlines are clipped pixel by pixel, so unlike shaded or textured faces they may run
            // partly off the screen. They bypass the spans, and so also draw the face's bottom
            // row.
            if (px >= kFirstColumn && px <= kLastColumn && py >= 0 && py <= kLastRow) {
                pixels_[py * pitch_ + px] = colour;
            }
            x += xStep;
            y += yStep;
        }
    }
}
