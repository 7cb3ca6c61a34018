#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/math/Color.h"
#include "engine/platform/Platform.h"
#include "engine/render/gl/GlRenderBackend.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestApp.h"

namespace render_test
{
struct Pixel
{
    int r, g, b;
};
inline std::ostream& operator<<(std::ostream& os, const Pixel& p)
{
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// A headless-clocked app with the real platform on SDL's offscreen video driver (EGL): frames
// are drawn by the GL back end and read back, but no window appears.
class OffscreenAppTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        OpenPlatform();
    }
    void TearDown() override
    {
        m_platform.reset();
        AppTest::TearDown();
    }
    void OpenPlatform()
    {
        engine::Platform::Options options;
        options.audio = false;
        options.paceFrames = false;
        options.captureFrames = true;
        options.font = std::string(DARTLINE_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf";
        options.window.context = ContextAsked();
        std::string error;
        m_platform = engine::Platform::Open(App(), options, error);
        ASSERT_TRUE(m_platform) << error;
    }

    // The render tests run once on any context and once more with DARTLINE_TEST_GL=es on an
    // OpenGL ES 3.0 context only, the phone's path.
    static engine::Window::Options::Context ContextAsked()
    {
        const char* gl = std::getenv("DARTLINE_TEST_GL");
        if (gl && std::string(gl) == "es") return engine::Window::Options::Context::EsOnly;
        return engine::Window::Options::Context::Any;
    }

    // The scene's main camera, at the origin until placed.
    engine::Camera& AddMainCamera()
    {
        auto& cam = engine::SceneObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        return cam.AddComponent<engine::Camera>();
    }

    // A pixel of the last frame, from the bottom left.
    Pixel At(int x, int y)
    {
        auto& gl = m_platform->Backend();
        const std::vector<uint8_t>& pixels = gl.ReadPixels();
        x = std::clamp(x, 0, gl.FrameWidth() - 1);
        y = std::clamp(y, 0, gl.FrameHeight() - 1);
        size_t i = (size_t(y) * size_t(gl.FrameWidth()) + size_t(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    static Pixel Expect(const engine::Color& c)
    {
        return {int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))};
    }
    static bool Near(const Pixel& a, const Pixel& b, int tolerance = 3)
    {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

    std::unique_ptr<engine::Platform> m_platform;
};
} // namespace render_test
