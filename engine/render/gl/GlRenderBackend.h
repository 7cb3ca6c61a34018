#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/Font.h"

namespace engine
{
// The OpenGL back end: draws each frame straight into the window's frame buffer, inside the
// rectangle of the game's screen (the letterbox), with black bars around it. Drawing in place
// rather than into a frame of its own and copying costs the software rasteriser nothing extra
// per frame and spares it a copy shader to build before the first frame. Capture keeps a copy
// of the frame just drawn, for screenshots and tests. The look: flat-shaded low-poly meshes under one directional light and an
// ambient term, soft round shadows, anti-aliased strips for paths and trails, round particles,
// then the interface on top. Needs a current OpenGL 3.3 core or OpenGL ES 3.0 context; the
// shader bodies are shared and only their version line differs.
class GlRenderBackend : public RenderBackend
{
public:
    // The light: a face turned straight up keeps its colour exactly, faces turned away from the
    // light darken down to the ambient term.
    static constexpr float DIFFUSE = 0.55f;
    static Vector3 LightDirection(); // towards the light, unit length
    static float Ambient();
    // The colour a face with this world normal shows under the light.
    static Color Shade(const Color& base, const Vector3& normal);
    // The dark rim under an opaque line reaches this fraction of the line's width beyond each edge.
    static constexpr float LINE_RIM = 0.22f;

    // Null (with the reason in error) when the shaders cannot be built on this context.
    static std::unique_ptr<GlRenderBackend> Create(bool gles, std::string& error);
    ~GlRenderBackend() override;

    // Where frames go: a drawable of this size, and in it the game's screen (pixels from the
    // bottom left), whose size is the frame's.
    void SetTarget(int drawableWidth, int drawableHeight, const Rect& screen);
    int FrameWidth() const { return m_width; }
    int FrameHeight() const { return m_height; }
    // The interface font; without one, texts are not drawn (and that is logged once).
    bool LoadFont(const std::filesystem::path& path);
    // A font being loaded on another thread: it takes the place of the current one when a frame
    // first needs text, and only then is it waited for.
    void UseFontWhenReady(std::future<Font> font);

    void BeginFrame(const RenderView& view) override;
    void DrawMesh(PrimitiveMesh mesh, const Matrix4& model, const Color& color) override;
    void DrawLine(const std::vector<Vector3>& points, const std::vector<float>& widths, const Color& color) override;
    void DrawParticles(const std::vector<ParticleVertex>& particles) override;
    void DrawShadow(const Vector3& center, float radius, float opacity) override;
    void DrawRect(const Rect& rect, const Color& color, float cornerRadius) override;
    void DrawText(const TextBlock& text) override;
    void EndFrame() override;

    // A still frame that is not one of the game's (FramesDrawn does not count it): the
    // background over the screen, black beside it, and flat rectangles (pixels from the
    // screen's bottom left) of one colour on top, drawn with the interface's program.
    void DrawStill(const Color& background, const std::vector<Rect>& rects, const Color& color);
    // Copies the frame just drawn (before the buffers are swapped) for ReadPixels.
    void Capture();
    // The last captured frame, RGBA, bottom row first (black before the first capture).
    const std::vector<uint8_t>& ReadPixels() const;
    bool WriteScreenshot(const std::filesystem::path& path, std::string& error) const;
    int64_t FramesDrawn() const { return m_framesDrawn; }

private:
    GlRenderBackend() = default;
    bool Init(bool gles, std::string& error);
    void AddWorldVertex(const Vector3& p, float u, float v, const Color& c, float inner);
    void AddWorldQuad(std::vector<float>& into, const Vector3 corners[4], const Color& c, float inner);
    void AddUiVertex(float x, float y, float u, float v, const Color& c, float mode, float hw, float hh, float radius);

    static constexpr int PRIMITIVE_COUNT = 5;
    struct PrimitiveBatch
    {
        unsigned vao = 0, vertices = 0, instances = 0;
        int vertexCount = 0;
        std::vector<float> opaque, translucent;
    };
    std::array<PrimitiveBatch, PRIMITIVE_COUNT> m_batches;
    unsigned m_meshProgram = 0, m_worldProgram = 0, m_uiProgram = 0;
    int m_meshViewProj = -1, m_meshLight = -1, m_meshAmbient = -1, m_meshDiffuse = -1;
    int m_worldViewProj = -1, m_uiScreen = -1, m_uiAtlas = -1;
    unsigned m_worldVao = 0, m_worldBuffer = 0, m_uiVao = 0, m_uiBuffer = 0, m_atlasTexture = 0;
    int m_drawableWidth = 540, m_drawableHeight = 960;
    int m_x = 0, m_y = 0, m_width = 540, m_height = 960; // the game's screen in the drawable
    // Made when a frame is first kept or read: a player's run, which does neither, never pays
    // for a frame's worth of memory here.
    mutable std::vector<uint8_t> m_captured;

    RenderView m_view;
    std::vector<float> m_shadows, m_lines, m_particles; // world vertices: position, uv, colour, inner
    std::vector<float> m_ui;                            // interface vertices in draw order
    std::vector<float>* m_worldTarget = nullptr;
    Font& TextFont();
    Font m_font;
    std::future<Font> m_comingFont;
    bool m_warnedNoFont = false;
    int64_t m_framesDrawn = 0;
};
} // namespace engine
