#pragma once
// Small built-in 3D models drawn straight into the locked back page: the field's spinning
// effects and sparkles, and the town picture's zoom, where a 256x256 picture is mapped onto a
// turning square. Vertices are turned about three axes with a 256-step sine table, projected
// in perspective, the faces sorted by depth, those turned away dropped, and each face filled
// by its drawing kind.
#include <cstdint>

constexpr int kModelCount = 11;
constexpr int kModelMaxVertices = 256;
constexpr int kModelMaxFaces = 128;
constexpr int kScreenQuadCount = 64;
constexpr int kSpanRows = 960;
// Depth of the model space's origin in front of the eye.
constexpr int32_t kModelDepth = 380;

// Drawing kinds of a face.
enum ModelFaceKind : uint8_t {
    kFaceFlat = 0,       // the face's colour
    kFaceTableColour = 2,  // ModelColourTable[colour][shade column]
    kFaceShaded = 3,     // dithered shades between the vertices' shades
    kFaceTextured = 4,   // the screen quad `shade column` of the texture
    kFaceHidden = 5,     // nothing
    kFaceOutline = 6,    // the four edges as lines in the face's colour
};

struct ModelVertex {
    int16_t x = 0, y = 0, z = 0;  // z as stored: model z - 380
};

struct ModelFace {
    uint16_t vertices[4] = {0, 0, 0, 0};  // a triangle repeats its first vertex
    uint8_t kind = 0;
    uint16_t shadeColumn = 0;  // colour table column (kind 2), screen quad (kind 4)
    uint8_t colour = 0;        // colour (kinds 0, 6), table row (kinds 2, 3)
};

struct ModelRecord {
    uint16_t vertexCount = 0;
    ModelVertex vertices[kModelMaxVertices];
    uint16_t shades[kModelMaxVertices] = {};
    uint16_t faceCount = 0;
    ModelFace faces[kModelMaxFaces];
    uint8_t angles[3] = {0, 0, 0};  // 1/256 of a turn about x, y and z
};

// A texture rectangle as the four edge starts of a face's walk, with its size.
struct ScreenQuad {
    int16_t x[4] = {0, 0, 0, 0};
    int16_t y[4] = {0, 0, 0, 0};
    uint16_t width = 0;
    uint16_t height = 0;
};

// Kind 2: rows by the face's colour, columns by its shade column.
inline constexpr uint8_t ModelColourTable[4][8] = {
    {214, 215, 216, 217, 217, 216, 215, 214},
    {209, 210, 211, 212, 212, 211, 210, 209},
    {230, 231, 232, 221, 221, 232, 231, 230},
    {252, 253, 254, 246, 246, 254, 253, 252},
};
// Kind 3: the pair of colours for each shade 0..12; a dither mask picks the member.
inline constexpr uint8_t ModelShadeTable[13][2] = {
    {217, 217}, {218, 217}, {218, 217}, {218, 217}, {218, 218}, {219, 218}, {219, 218},
    {219, 218}, {219, 219}, {223, 219}, {223, 219}, {223, 219}, {223, 223},
};

class ModelRenderer {
public:
    ModelRenderer();

    // Angles as given, modulo 256.
    void ResetOrientation(int ax, int ay, int az, int model);
    // Angles ax, ay and az + 128, modulo 256.
    void SetOrientation(int ax, int ay, int az, int model);
    void SetScreenQuad(int x, int y, int width, int height, int slot);
    // The texture the next Render maps onto kind-4 faces, with its row length.
    void SetTexture(const uint8_t* pixels, uint32_t pitch);
    void SetPosition(int32_t x, int32_t y);
    void SetScale(int32_t scale16);  // 16.16

    // Draws a model into 640x480 pixels with the given row length.
    void Render(uint8_t* pixels, uint32_t pitch, int offsetX, int offsetY, int offsetZ, int model);

    const int32_t* SineTable() const { return sine_; }
    const int32_t* CosineTable() const { return cosine_; }
    ModelRecord& Model(int model) { return models_[model]; }
    const ScreenQuad& Quad(int slot) const { return quads_[slot]; }

private:
    // One row of the face being drawn; each end carries a shade (a) or a texture point (a, b),
    // all 16.16.
    struct Span {
        int16_t left = 639, right = 0;
        bool touched = false;
        int32_t leftA = 0, leftB = 0;
        int32_t rightA = 0, rightB = 0;
    };
    struct Point {
        int32_t x = 0, y = 0;
    };

    void Transform(const ModelRecord& m, int offsetX, int offsetY, int offsetZ);
    void DrawFace(const ModelRecord& m, const ModelFace& face);
    bool ResetRows(const Point p[4]);
    void Widen(int x, int y, int32_t a, int32_t b);
    void WalkEdge(Point from, Point to, int32_t a0, int32_t a1, int32_t b0, int32_t b1);
    void FillFlat(uint8_t colour);
    void FillShaded();
    void FillTextured();
    void DrawOutline(const Point p[4], uint8_t colour);

    int32_t sine_[256];
    int32_t cosine_[256];
    uint32_t pitch_ = 0;
    uint32_t texturePitch_ = 0;
    ModelVertex transformed_[kModelMaxVertices];
    Span spans_[kSpanRows];
    ModelRecord models_[kModelCount];
    uint8_t* pixels_ = nullptr;
    const uint8_t* textureInUse_ = nullptr;
    const uint8_t* texture_ = nullptr;
    ScreenQuad quads_[kScreenQuadCount];
    int16_t topRow_ = 0, bottomRow_ = 0;
    int32_t scale_ = 65536;
    int32_t positionX_ = 320, positionY_ = 240;
};

// The one renderer of the run, created at start-up with the other long-lived objects.
extern ModelRenderer* GameModelRenderer;

// Draws a model at (x, y) of the back page, turned by the angles and scaled; nothing happens
// when the page cannot be locked.
void DrawModelAt(int x, int y, int ax, int ay, int az, float scale, int model);
