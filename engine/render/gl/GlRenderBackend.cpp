/*
 * Collects one frame's draw calls into float lists on the CPU and sends them to OpenGL or OpenGL
 * ES in a single pass at the end. BeginFrame stores the view and empties the lists, the Draw
 * methods append instances or vertices, and EndFrame uploads and draws them in a fixed order:
 * opaque meshes, translucent meshes, shadows, lines, particles, interface. Three shader programs
 * serve these lists, and the vertex layouts set up in Init must match the floats the Draw methods
 * push. Capture copies the finished picture into memory, from where ReadPixels and WriteScreenshot
 * take it. A GL context has to be current for creation, EndFrame, Capture and destruction.
 */
#include "engine/render/gl/GlRenderBackend.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/device/Log.h"
#include "engine/render/gl/PngWriter.h"
#include "engine/render/gl/PrimitiveGeometry.h"

namespace engine
{
namespace
{
// Per instance: model matrix (16), normal matrix (9), colour (4).
constexpr int INSTANCE_FLOATS = 29;
// World translucent vertices: position (3), uv (2), colour (4), inner radius of the soft edge (1).
constexpr int WORLD_FLOATS = 10;
// Interface vertices: position (2), uv (2), colour (4), mode, half width, half height, corner radius.
constexpr int UI_FLOATS = 12;

// The shader bodies carry no #version line because Compile puts one in front. Attributes 2 to 9
// advance once per instance, and their locations must agree with the FloatAttribute calls in Init.
// The normal has its own matrix, since the model matrix would tilt it under uneven scaling.
const char* MESH_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec3 aNormal0;
layout(location = 7) in vec3 aNormal1;
layout(location = 8) in vec3 aNormal2;
layout(location = 9) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec4 vColor;
void main()
{
    vec4 world = mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
    vNormal = mat3(aNormal0, aNormal1, aNormal2) * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

// The normal is normalised here because the normal matrix and interpolation both change its
// length. The light formula is the one in Shade, so a change to either has to be made in both.
const char* MESH_FS = R"(
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uLight;
uniform float uAmbient;
uniform float uDiffuse;
out vec4 fragColor;
void main()
{
    vec3 n = normalize(vNormal);
    float light = uAmbient + uDiffuse * max(dot(n, uLight), 0.0);
    fragColor = vec4(min(vColor.rgb * light, vec3(1.0)), vColor.a);
}
)";

// Positions arrive already in world space, so there is no model matrix; shadows, lines and
// particles can therefore share one buffer layout and one program.
const char* WORLD_VS = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aInner;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vInner;
void main()
{
    vUv = aUv;
    vColor = aColor;
    vInner = aInner;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A disc (or, with uv running across a strip, a band) that fades out from the inner radius to
// the rim; at least a pixel's worth of fade keeps every edge smooth.
const char* WORLD_FS = R"(
in vec2 vUv;
in vec4 vColor;
in float vInner;
out vec4 fragColor;
void main()
{
    float r = length(vUv);
    float aa = max(fwidth(r), 0.0001);
    float inner = min(vInner, 1.0 - aa);
    float a = vColor.a * (1.0 - smoothstep(inner, 1.0, r));
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Maps pixels with the origin at the bottom left to clip space: on a screen 800 wide, x = 0 gives
// -1, x = 400 gives 0 and x = 800 gives 1.
const char* UI_VS = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vParams;
void main()
{
    vUv = aUv;
    vColor = aColor;
    vParams = aParams;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Mode 0: a rectangle with rounded corners (uv in pixels from its centre). Mode 1: a glyph of
// the distance-field atlas.
const char* UI_FS = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main()
{
    float a;
    if (vParams.x < 0.5)
    {
        vec2 q = abs(vUv) - (vParams.yz - vec2(vParams.w));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.w;
        a = clamp(0.5 - d, 0.0, 1.0);
    }
    else
    {
        float dist = texture(uAtlas, vUv).r;
        float w = max(fwidth(dist) * 0.7, 0.001);
        a = smoothstep(0.5 - w, 0.5 + w, dist);
    }
    a *= vColor.a;
    if (a <= 0.002) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// Returns the shader name, or 0 with `error` filled in; GL does not use 0 as the name of a shader,
// so callers can test the result directly.
unsigned Compile(GLenum type, const char* body, bool gles, std::string& error)
{
    const char* header = gles ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    // GL joins the two strings in order. The header must come first because #version has to
    // precede everything else in a shader, and ES also needs the default float precision before
    // the first float is declared.
    const char* sources[2] = {header, body};
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns a program the caller owns, or 0 with `error` set. Every failing path deletes what was
// made up to that point, so nothing is left for the caller to clean up.
unsigned Link(const char* vs, const char* fs, bool gles, std::string& error)
{
    GLuint v = Compile(GL_VERTEX_SHADER, vs, gles, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, gles, error);
    if (!f)
    {
        glDeleteShader(v);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL keeps it until the program itself goes, so
    // from here on the program is the one thing to manage.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Stride and offset count floats, not bytes: the instance colour at offset 25 with stride 29
// becomes byte 100 with stride 116. The call records the currently bound array buffer in the
// currently bound vertex array, so both must be bound beforehand.
void FloatAttribute(GLuint index, int size, int stride, int offset, bool instanced)
{
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * int(sizeof(float)),
                          reinterpret_cast<const void*>(size_t(offset) * sizeof(float)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    if (instanced) glVertexAttribDivisor(index, 1);
}

// Replacing the store keeps the buffer's name, so vertex arrays that refer to it stay valid and
// need no new attribute setup.
void Upload(GLuint buffer, const std::vector<float>& data)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A fresh store each time lets the driver keep drawing from the last frame's data.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
}

void PushColor(std::vector<float>& out, const Color& c)
{
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
}
} // namespace

Vector3 GlRenderBackend::LightDirection() { return glm::normalize(Vector3(0.35f, 0.8f, -0.48f)); }

// Chosen so that a surface facing straight up gets Ambient() + DIFFUSE * y = 1 and shows its base
// colour unchanged. Surfaces turned towards the light get more than 1 and are capped per channel,
// while those facing away keep the ambient part alone.
float GlRenderBackend::Ambient() { return 1.0f - DIFFUSE * LightDirection().y; }

// Does on the CPU what the mesh fragment shader does per pixel. The normal may have any length
// except zero, as it is normalised here; alpha passes through unlit.
Color GlRenderBackend::Shade(const Color& base, const Vector3& normal)
{
    float light = Ambient() + DIFFUSE * std::max(glm::dot(glm::normalize(normal), LightDirection()), 0.0f);
    return Color(std::min(base.r * light, 1.0f), std::min(base.g * light, 1.0f), std::min(base.b * light, 1.0f), base.a);
}

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(bool gles, std::string& error)
{
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
    // On failure the unique_ptr destroys the half-built object, and its destructor releases
    // whatever Init had already created.
    if (!backend->Init(gles, error)) return nullptr;
    return backend;
}

bool GlRenderBackend::Init(bool gles, std::string& error)
{
    m_meshProgram = Link(MESH_VS, MESH_FS, gles, error);
    // Each program is linked only if the one before it succeeded, so `error` keeps the message of
    // the first failure and testing the last program covers all three.
    if (m_meshProgram) m_worldProgram = Link(WORLD_VS, WORLD_FS, gles, error);
    if (m_worldProgram) m_uiProgram = Link(UI_VS, UI_FS, gles, error);
    if (!m_uiProgram) return false;
    m_meshViewProj = glGetUniformLocation(m_meshProgram, "uViewProj");
    m_meshLight = glGetUniformLocation(m_meshProgram, "uLight");
    m_meshAmbient = glGetUniformLocation(m_meshProgram, "uAmbient");
    m_meshDiffuse = glGetUniformLocation(m_meshProgram, "uDiffuse");
    m_worldViewProj = glGetUniformLocation(m_worldProgram, "uViewProj");
    m_uiScreen = glGetUniformLocation(m_uiProgram, "uScreen");
    m_uiAtlas = glGetUniformLocation(m_uiProgram, "uAtlas");

    // The batch index is the PrimitiveMesh value, which DrawMesh relies on when it picks a batch.
    // Each batch pairs a fixed vertex buffer with an instance buffer that is refilled for drawing.
    for (int i = 0; i < PRIMITIVE_COUNT; ++i)
    {
        PrimitiveBatch& b = m_batches[size_t(i)];
        auto geometry = PrimitiveGeometry::Build(PrimitiveMesh(i));
        b.vertexCount = int(geometry.size());
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vertices);
        glGenBuffers(1, &b.instances);
        glBindVertexArray(b.vao);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(geometry.size() * sizeof(PrimitiveGeometry::Vertex)), geometry.data(),
                     GL_STATIC_DRAW);
        // A mesh vertex is six floats, position then normal, so this stride has to follow
        // PrimitiveGeometry::Vertex.
        FloatAttribute(0, 3, 6, 0, false);
        FloatAttribute(1, 3, 6, 3, false);
        glBindBuffer(GL_ARRAY_BUFFER, b.instances);
        // A matrix attribute takes one location per column: the model columns start at floats 0,
        // 4, 8 and 12, the normal columns at 16, 19 and 22, and the colour at 25, which fills the
        // 29 floats.
        for (int c = 0; c < 4; ++c) FloatAttribute(GLuint(2 + c), 4, INSTANCE_FLOATS, c * 4, true);
        for (int c = 0; c < 3; ++c) FloatAttribute(GLuint(6 + c), 3, INSTANCE_FLOATS, 16 + c * 3, true);
        FloatAttribute(9, 4, INSTANCE_FLOATS, 25, true);
    }

    glGenVertexArrays(1, &m_worldVao);
    glGenBuffers(1, &m_worldBuffer);
    glBindVertexArray(m_worldVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_worldBuffer);
    FloatAttribute(0, 3, WORLD_FLOATS, 0, false);
    FloatAttribute(1, 2, WORLD_FLOATS, 3, false);
    FloatAttribute(2, 4, WORLD_FLOATS, 5, false);
    FloatAttribute(3, 1, WORLD_FLOATS, 9, false);

    glGenVertexArrays(1, &m_uiVao);
    glGenBuffers(1, &m_uiBuffer);
    glBindVertexArray(m_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiBuffer);
    FloatAttribute(0, 2, UI_FLOATS, 0, false);
    FloatAttribute(1, 2, UI_FLOATS, 2, false);
    FloatAttribute(2, 4, UI_FLOATS, 4, false);
    FloatAttribute(3, 4, UI_FLOATS, 8, false);
    glBindVertexArray(0);

    glGenTextures(1, &m_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    // Atlas rows are tightly packed bytes, so the default alignment of 4 is replaced by 1 to make
    // the upload independent of the row length.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::ATLAS_SIZE, Font::ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                 m_font.Atlas().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Without depth bits the meshes would show in draw order instead of by distance, so a window
    // offering fewer than 16 is refused at start-up.
    GLint depthBits = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE,
                                          &depthBits);
    if (depthBits < 16)
    {
        error = "the window has no depth buffer";
        return false;
    }
    return true;
}

// The GL delete calls ignore the name 0, and the context that made these objects must still be
// current.
GlRenderBackend::~GlRenderBackend()
{
    for (auto& b : m_batches)
    {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.instances);
    }
    glDeleteVertexArrays(1, &m_worldVao);
    glDeleteBuffers(1, &m_worldBuffer);
    glDeleteVertexArrays(1, &m_uiVao);
    glDeleteBuffers(1, &m_uiBuffer);
    glDeleteTextures(1, &m_atlasTexture);
    glDeleteProgram(m_meshProgram);
    glDeleteProgram(m_worldProgram);
    glDeleteProgram(m_uiProgram);
}

// The screen rectangle is the part of the drawable that holds the game, in pixels from the bottom
// left. Sizes are kept at 1 or more, so the later divisions by the screen size cannot be by zero,
// even for a minimised window.
void GlRenderBackend::SetTarget(int drawableWidth, int drawableHeight, const Rect& screen)
{
    m_drawableWidth = std::max(drawableWidth, 1);
    m_drawableHeight = std::max(drawableHeight, 1);
    m_x = int(std::lround(screen.x));
    m_y = int(std::lround(screen.y));
    int width = std::max(int(std::lround(screen.width)), 1), height = std::max(int(std::lround(screen.height)), 1);
    if (width != m_width || height != m_height) std::vector<uint8_t>().swap(m_captured); // black again
    m_width = width;
    m_height = height;
}

bool GlRenderBackend::LoadFont(const std::filesystem::path& path)
{
    // A font that cannot be used has said so once; drawing then adds no warning of its own.
    m_warnedNoFont = !m_font.Load(path);
    return !m_warnedNoFont;
}

// Only stores the future; the font is taken over by the first TextFont call, where it replaces the
// current one.
void GlRenderBackend::UseFontWhenReady(std::future<Font> font) { m_comingFont = std::move(font); }

Font& GlRenderBackend::TextFont()
{
    // get() waits until the font is ready and leaves the future invalid, so this happens once per
    // future. Code that touches m_font directly should run after a TextFont call, as DrawText and
    // EndFrame do.
    if (m_comingFont.valid()) m_font = m_comingFont.get();
    return m_font;
}

void GlRenderBackend::BeginFrame(const RenderView& view)
{
    // The view must be set before lines and particles are added, because both turn their geometry
    // towards this camera when they are added, not when they are drawn.
    m_view = view;
    for (auto& b : m_batches)
    {
        // clear() keeps the vectors' memory, so frames of similar size need no new allocations.
        b.opaque.clear();
        b.translucent.clear();
    }
    m_shadows.clear();
    m_lines.clear();
    m_particles.clear();
    m_ui.clear();
}

void GlRenderBackend::DrawMesh(PrimitiveMesh mesh, const Matrix4& model, const Color& color)
{
    size_t index = size_t(mesh);
    if (index >= m_batches.size() || color.a <= 0) return;
    // The upper-left 3x3 part leaves out the translation, which must not affect normals.
    glm::mat3 linear(model);
    // A mesh squashed flat in some direction covers nothing and has no usable normals.
    if (std::abs(glm::determinant(linear)) < 1e-12f) return;
    // The inverse transpose keeps normals perpendicular under uneven scale: a stretch of 2 along x
    // scales the normal's x by 0.5.
    glm::mat3 normal = glm::inverseTranspose(linear);
    // Nearly full alpha counts as opaque and goes to the list that writes depth. The order of the
    // pushes below, 16 model floats, 9 normal floats and 4 colour floats, is the instance layout
    // from Init.
    std::vector<float>& out = color.a >= 0.999f ? m_batches[index].opaque : m_batches[index].translucent;
    const float* m = glm::value_ptr(model);
    out.insert(out.end(), m, m + 16);
    const float* n = glm::value_ptr(normal);
    out.insert(out.end(), n, n + 9);
    PushColor(out, color);
}

// Appends the ten floats of WORLD_FLOATS to the list m_worldTarget points at, so the caller must
// have set that pointer first.
void GlRenderBackend::AddWorldVertex(const Vector3& p, float u, float v, const Color& c, float inner)
{
    m_worldTarget->insert(m_worldTarget->end(), {p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a, inner});
}

// The corners must run around the quad in order, as it is split into triangles 0-1-2 and 0-2-3.
// With uv from -1 to 1 the shader's radius is 1 at the middle of each side and about 1.41 at the
// corners, so a disc is left and the corners are discarded.
void GlRenderBackend::AddWorldQuad(std::vector<float>& into, const Vector3 corners[4], const Color& c, float inner)
{
    m_worldTarget = &into;
    const float u[4] = {-1, 1, 1, -1}, v[4] = {-1, -1, 1, 1};
    for (int i : {0, 1, 2, 0, 2, 3}) AddWorldVertex(corners[i], u[i], v[i], c, inner);
}

void GlRenderBackend::DrawLine(const std::vector<Vector3>& points, const std::vector<float>& widths, const Color& color)
{
    // Drop repeated points: a zero-length step has no direction.
    std::vector<Vector3> p;
    std::vector<float> w;
    for (size_t i = 0; i < points.size(); ++i)
    {
        // Distance is measured from the last point kept, so a run of tiny steps collapses until it
        // has moved far enough; a dropped point's width goes with it.
        if (!p.empty() && glm::distance(p.back(), points[i]) < 1e-4f) continue;
        p.push_back(points[i]);
        // Points beyond the end of the width list reuse its last entry: widths 0.2 and 0.4 for
        // four points give 0.2, 0.4, 0.4, 0.4. An empty list means 0.1 throughout.
        w.push_back(std::max(i < widths.size() ? widths[i] : (widths.empty() ? 0.1f : widths.back()), 0.0f));
    }
    if (p.size() < 2 || color.a <= 0) return;
    m_worldTarget = &m_lines;
    const Vector3 up(0, 1, 0);
    // Near-level strips lie flat, facing up, so a path drawn on the ground lies on it; steep
    // ones turn to face the camera.
    auto sideAt = [&](size_t i) {
        // The direction at an inner point runs from its previous to its next neighbour, which
        // mitres the bend; the clamped indices make the end points use their single segment.
        Vector3 t = glm::normalize(p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1]);
        Vector3 s = glm::cross(t, up);
        // The cross product's length is the sine of the angle to the vertical, so 0.3 switches to
        // the camera for lines within about 17 degrees of upright.
        if (glm::length(s) < 0.3f) s = glm::cross(t, glm::normalize(m_view.position - p[i]));
        float len = glm::length(s);
        // A line pointing straight at the camera yields no side at all, so a fixed axis stands in
        // rather than a division by almost zero.
        return len > 1e-6f ? s / len : Vector3(1, 0, 0);
    };
    std::vector<Vector3> side(p.size());
    for (size_t i = 0; i < p.size(); ++i) side[i] = sideAt(i);
    // The strip with round ends, `scale` times as wide, fading out from `inner` across its width.
    auto strip = [&](float scale, const Color& c, float inner) {
        for (size_t i = 0; i + 1 < p.size(); ++i)
        {
            // Neighbouring segments use the same side vector and width at their shared point, so
            // their edges meet without a gap. u runs from -1 to 1 across the strip with v at 0,
            // which makes the shader's radius the distance from the centre line.
            float ha = w[i] * scale / 2, hb = w[i + 1] * scale / 2;
            Vector3 a0 = p[i] - side[i] * ha, a1 = p[i] + side[i] * ha;
            Vector3 b0 = p[i + 1] - side[i + 1] * hb, b1 = p[i + 1] + side[i + 1] * hb;
            AddWorldVertex(a0, -1, 0, c, inner);
            AddWorldVertex(a1, 1, 0, c, inner);
            AddWorldVertex(b1, 1, 0, c, inner);
            AddWorldVertex(a0, -1, 0, c, inner);
            AddWorldVertex(b1, 1, 0, c, inner);
            AddWorldVertex(b0, -1, 0, c, inner);
        }
        const int CAP = 8;
        for (int end = 0; end < 2; ++end)
        {
            size_t i = end == 0 ? 0 : p.size() - 1;
            float r = w[i] * scale / 2;
            // A line that tapers to zero width needs no cap at that end.
            if (r <= 0) continue;
            Vector3 out = end == 0 ? glm::normalize(p[0] - p[1]) : glm::normalize(p[i] - p[i - 1]);
            for (int k = 0; k < CAP; ++k)
            {
                // Each cap is a half disc of eight triangles of 22.5 degrees: the angle starts at
                // the side vector, passes the outward direction at 90 degrees and ends at the
                // opposite side. Radius 0 at the centre and 1 on the rim continues the strip's
                // fade.
                float a0 = 3.14159265f * float(k) / CAP, a1 = 3.14159265f * float(k + 1) / CAP;
                Vector3 d0 = side[i] * std::cos(a0) + out * std::sin(a0), d1 = side[i] * std::cos(a1) + out * std::sin(a1);
                AddWorldVertex(p[i], 0, 0, c, inner);
                AddWorldVertex(p[i] + d0 * r, 1, 0, c, inner);
                AddWorldVertex(p[i] + d1 * r, 1, 0, c, inner);
            }
        }
    };
    // An opaque line (a drawn path) sits on a soft dark rim, so that it reads on light ground as
    // well as on dark; translucent ones (trails) are drawn as they are.
    if (color.a >= 0.999f)
        strip(1.0f + 2.0f * LINE_RIM, Color(color.r * 0.3f, color.g * 0.3f, color.b * 0.3f, 0.5f), 0.55f);
    // Must follow the rim: both land in m_lines, which is blended in order without depth writes,
    // so the later strip covers the earlier. An inner radius of 1 leaves only the pixel-wide fade
    // the shader enforces.
    strip(1.0f, color, 1);
}

void GlRenderBackend::DrawParticles(const std::vector<ParticleVertex>& particles)
{
    const Matrix4& v = m_view.view;
    // The first two rows of the view's rotation are the camera's right and up axes in world space;
    // glm indexes the column first, hence the changing first index. Quads built on them face the
    // camera.
    Vector3 right(v[0][0], v[1][0], v[2][0]), up(v[0][1], v[1][1], v[2][1]);
    for (const ParticleVertex& pv : particles)
    {
        if (pv.size <= 0 || pv.color.a <= 0) continue;
        float h = pv.size / 2;
        Vector3 corners[4] = {pv.position - right * h - up * h, pv.position + right * h - up * h,
                              pv.position + right * h + up * h, pv.position - right * h + up * h};
        AddWorldQuad(m_particles, corners, pv.color, 0.75f);
    }
}

void GlRenderBackend::DrawShadow(const Vector3& center, float radius, float opacity)
{
    if (radius <= 0 || opacity <= 0) return;
    // Lifts the disc slightly off the ground it lies on, in addition to the polygon offset used in
    // EndFrame.
    Vector3 c = center + Vector3(0, 0.01f, 0);
    Vector3 corners[4] = {c + Vector3(-radius, 0, -radius), c + Vector3(radius, 0, -radius),
                          c + Vector3(radius, 0, radius), c + Vector3(-radius, 0, radius)};
    AddWorldQuad(m_shadows, corners, Color(0, 0, 0, std::min(opacity, 1.0f)), 0.15f);
}

// The twelve floats must stay in the order of UI_FLOATS, with the last four read together as
// aParams in the shader.
void GlRenderBackend::AddUiVertex(float x, float y, float u, float v, const Color& c, float mode, float hw, float hh,
                                  float radius)
{
    m_ui.insert(m_ui.end(), {x, y, u, v, c.r, c.g, c.b, c.a, mode, hw, hh, radius});
}

void GlRenderBackend::DrawRect(const Rect& rect, const Color& color, float cornerRadius)
{
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
    float hw = rect.width / 2, hh = rect.height / 2;
    // The radius cannot exceed half the shorter side: a 100 by 40 rectangle asked for 30 gets 20
    // and becomes a pill.
    float r = std::clamp(cornerRadius, 0.0f, std::min(hw, hh));
    const float xs[4] = {rect.x, rect.xMax(), rect.xMax(), rect.x}, ys[4] = {rect.y, rect.y, rect.yMax(), rect.yMax()};
    // uv holds the pixel offset from the centre, from which the shader computes the distance to
    // the rounded edge.
    const float us[4] = {-hw, hw, hw, -hw}, vs[4] = {-hh, -hh, hh, hh};
    for (int i : {0, 1, 2, 0, 2, 3}) AddUiVertex(xs[i], ys[i], us[i], vs[i], color, 0, hw, hh, r);
}

void GlRenderBackend::DrawText(const TextBlock& text)
{
    if (!TextFont().IsLoaded())
    {
        // The flag limits the warning to one, however many texts are drawn without a font.
        if (!m_warnedNoFont) Log::Warning("Renderer: no font loaded, texts are not drawn");
        m_warnedNoFont = true;
        return;
    }
    const TextBlock* laidOut = &text;
    TextBlock shrunk;
    if (text.shrinkToFit && text.rect.width > 0)
    {
        float widest = 0;
        // Each run is measured as a line of its own, and the widest sets one common scale, which
        // keeps the runs' relative sizes. With 200 pixels available and a widest run of 250 the
        // scale is 0.8, so size 20 becomes 16.
        for (const TextRun& run : text.runs) widest = std::max(widest, m_font.MeasureLine(run.text, run.pixelSize));
        if (widest > text.rect.width)
        {
            // The block is copied only when it has to shrink, leaving the caller's text as it was.
            shrunk = text;
            const float scale = text.rect.width / widest;
            for (TextRun& run : shrunk.runs) run.pixelSize *= scale;
            laidOut = &shrunk;
        }
    }
    for (const Font::Quad& q : m_font.Layout(*laidOut))
    {
        const float xs[4] = {q.x0, q.x1, q.x1, q.x0}, ys[4] = {q.y0, q.y0, q.y1, q.y1};
        // Atlas v grows downwards from the glyph's top while screen y grows upwards, so the lower
        // corners take v1.
        const float us[4] = {q.u0, q.u1, q.u1, q.u0}, vs[4] = {q.v1, q.v1, q.v0, q.v0};
        for (int i : {0, 1, 2, 0, 2, 3}) AddUiVertex(xs[i], ys[i], us[i], vs[i], q.color, 1, 0, 0, 0);
    }
}

void GlRenderBackend::EndFrame()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the depth mask and the scissor, so both are reset before clearing; otherwise
    // the depth clear could do nothing or the bars be missed.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, m_drawableWidth, m_drawableHeight);
    if (m_width != m_drawableWidth || m_height != m_drawableHeight)
    {
        // The bars beside or above the game's screen.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(m_x, m_y, m_width, m_height);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The camera's part of the screen.
    const Rect& vp = m_view.viewport;
    // The viewport is given in fractions of the game's screen: x = 0.5 on a screen 800 wide that
    // starts at 100 begins at pixel 500.
    int vx = m_x + int(std::lround(vp.x * float(m_width))), vy = m_y + int(std::lround(vp.y * float(m_height)));
    int vw = int(std::lround(vp.width * float(m_width))), vh = int(std::lround(vp.height * float(m_height)));
    glScissor(vx, vy, vw, vh);
    glViewport(vx, vy, vw, vh);
    const Color& cc = m_view.clearColor;
    glClearColor(cc.r, cc.g, cc.b, 1);
    // Depth was already cleared for the whole screen above, so only the colour is needed here.
    glClear(GL_COLOR_BUFFER_BIT);

    Matrix4 viewProj = m_view.projection * m_view.view;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(m_meshProgram);
    glUniformMatrix4fv(m_meshViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    Vector3 light = LightDirection();
    glUniform3f(m_meshLight, light.x, light.y, light.z);
    glUniform1f(m_meshAmbient, Ambient());
    glUniform1f(m_meshDiffuse, DIFFUSE);
    auto drawBatches = [&](bool translucent) {
        for (auto& b : m_batches)
        {
            const std::vector<float>& data = translucent ? b.translucent : b.opaque;
            if (data.empty()) continue;
            Upload(b.instances, data);
            glBindVertexArray(b.vao);
            // The list length gives the instance count: 58 floats are two instances.
            glDrawArraysInstanced(GL_TRIANGLES, 0, b.vertexCount, GLsizei(data.size() / INSTANCE_FLOATS));
        }
    };
    drawBatches(false);

    glEnable(GL_BLEND);
    // Colour blends over; the frame's alpha stays opaque so screenshots are too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent things are still hidden by opaque ones but write no depth, so they do not cut
    // holes into each other; this stays in force up to the interface.
    glDepthMask(GL_FALSE);
    drawBatches(true);

    glUseProgram(m_worldProgram);
    glUniformMatrix4fv(m_worldViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(m_worldVao);
    // Shadows and paths lie on surfaces: pulled towards the camera so they never fight them.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -4.0f);
    for (std::vector<float>* list : {&m_shadows, &m_lines, &m_particles})
    {
        // Particles float freely and use their true depth. The switch comes before the empty
        // check, and the call after the loop leaves the state off in any case.
        if (list == &m_particles) glDisable(GL_POLYGON_OFFSET_FILL);
        if (list->empty()) continue;
        Upload(m_worldBuffer, *list);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(list->size() / WORLD_FLOATS));
    }
    glDisable(GL_POLYGON_OFFSET_FILL);

    // The interface covers the whole screen, over everything.
    glScissor(m_x, m_y, m_width, m_height);
    glViewport(m_x, m_y, m_width, m_height);
    // Interface vertices have no depth, so their order in m_ui alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    if (!m_ui.empty())
    {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
        // Asking also resets the flag, so the upload must follow at once. DrawText's layout has
        // added this frame's glyphs by now, and the texture is current before the quads that
        // sample it are drawn.
        if (TextFont().TakeAtlasChanged())
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::ATLAS_SIZE, Font::ATLAS_SIZE, GL_RED, GL_UNSIGNED_BYTE,
                            m_font.Atlas().data());
        }
        glUseProgram(m_uiProgram);
        glUniform2f(m_uiScreen, float(m_width), float(m_height));
        glUniform1i(m_uiAtlas, 0);
        glBindVertexArray(m_uiVao);
        Upload(m_uiBuffer, m_ui);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_ui.size() / UI_FLOATS));
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    ++m_framesDrawn;
}

// Draws a complete frame of plain rectangles through the normal path, discarding anything queued
// and replacing the stored view. The frame counter is put back afterwards, so such a picture does
// not count as a drawn frame.
void GlRenderBackend::DrawStill(const Color& background, const std::vector<Rect>& rects, const Color& color)
{
    RenderView view;
    view.clearColor = background;
    BeginFrame(view);
    for (const Rect& r : rects) DrawRect(r, color, 0);
    const int64_t counted = m_framesDrawn;
    EndFrame();
    m_framesDrawn = counted;
}

// Reads the game's screen without the bars, bottom row first, at four bytes per pixel. Call it
// after EndFrame and before the window's buffers are swapped, since the back buffer's contents are
// undefined after a swap.
void GlRenderBackend::Capture()
{
    m_captured.resize(size_t(m_width) * size_t(m_height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(m_x, m_y, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, m_captured.data());
}

const std::vector<uint8_t>& GlRenderBackend::ReadPixels() const
{
    const size_t size = size_t(m_width) * size_t(m_height) * 4;
    // Before a first capture, or after a size change, this yields zeros in the expected size, so
    // callers can rely on width * height * 4 bytes. The reference shows new contents after the
    // next Capture or resizing SetTarget.
    if (m_captured.size() != size) m_captured.assign(size, 0);
    return m_captured;
}

// Writes the picture held from the last Capture; it does not read the screen itself.
bool GlRenderBackend::WriteScreenshot(const std::filesystem::path& path, std::string& error) const
{
    return PngWriter::Write(path, m_width, m_height, ReadPixels(), true, error);
}
} // namespace engine
