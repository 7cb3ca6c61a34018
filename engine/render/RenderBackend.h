#pragma once
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Mesh.h"

namespace engine
{
// Where the frame is seen from: the camera's matrices and the part of the screen it covers.
struct RenderView
{
    Matrix4 view{1.0f};       // world to camera
    Matrix4 projection{1.0f}; // camera to clip space
    Vector3 position{0, 0, 0};
    Rect viewport{0, 0, 1, 1}; // normalised, origin bottom-left
    Color clearColor{0.1f, 0.1f, 0.12f, 1};
    int pixelWidth = 1080;
    int pixelHeight = 1920;
};

// One particle as the back end draws it: a camera-facing square of side size.
struct ParticleVertex
{
    Vector3 position;
    float size = 0;
    Color color;
};

// A piece of interface text: runs of one colour and size, laid out together.
struct TextRun
{
    std::string text; // UTF-8
    Color color;
    float pixelSize = 14; // em height in screen pixels
};

// A text block in screen pixels (origin bottom-left): wrapped to the rectangle's width and
// placed by alignment (0 upper-left, 1 upper-centre, 2 upper-right, 3..5 middle, 6..8 lower).
struct TextBlock
{
    Rect rect;
    std::vector<TextRun> runs;
    int alignment = 0;
    // Scale every run down so that the widest line fits the rectangle's width.
    bool shrinkToFit = false;
};

// What the Renderer calls once per frame: BeginFrame, the draws in scene order, the overlay
// passes, EndFrame. Positions arrive in world space.
class RenderBackend
{
public:
    virtual ~RenderBackend() = default;
    // False for a back end that only counts what it is asked to draw: callers then skip working
    // out matrices, shapes and shadows, and pass placeholders in their place.
    virtual bool NeedsPlacement() const { return true; }
    virtual void BeginFrame(const RenderView& view) = 0;
    // One unit primitive (see PrimitiveMesh) placed by the model matrix.
    virtual void DrawMesh(PrimitiveMesh mesh, const Matrix4& model, const Color& color) = 0;
    // A camera-facing strip through the points, widths[i] wide at points[i].
    virtual void DrawLine(const std::vector<Vector3>& points, const std::vector<float>& widths, const Color& color) = 0;
    virtual void DrawParticles(const std::vector<ParticleVertex>& particles) = 0;
    // A soft round shadow lying flat (facing +Y) at centre, radius wide, darkest at opacity.
    virtual void DrawShadow(const Vector3& center, float radius, float opacity) {}
    // Interface drawing in screen pixels, over the scene, in call order.
    virtual void DrawRect(const Rect& rect, const Color& color, float cornerRadius) {}
    virtual void DrawText(const TextBlock& text) {}
    virtual void EndFrame() = 0;
};
} // namespace engine
