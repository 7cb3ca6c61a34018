/*
 * Drives the game with real pointer events on a virtual X display, to cover the way from the X
 * server through the window's event queue to the input state and the components. The fixture
 * starts the server, points the process at it and opens the platform; the tests then alternate
 * xdotool commands with paced frames. One test logs a press, drag and release on a single
 * collider, the other plays the first level to its end. Where Xvfb or xdotool is not installed,
 * the tests are skipped.
 */
#include <btBulletCollisionCommon.h> // a collider made here owns its shape
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include <SDL.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/camera/Camera.h"
#include "engine/content/Project.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneObject.h"
#include "game/flow/GameplayEvents.h"
#include "game/throw/Dart.h"
#include "game/throw/LevelSolution.h"
#include "tests/support/TestApp.h"
#include "tests/support/XServer.h"

using namespace engine;

namespace
{
using testing_support::OnPath;
using testing_support::XServer;

// What the pointer did, frame by frame, as the game sees it.
class PointerLog : public Component
{
public:
    std::vector<std::string> m_events;
    // One entry for each frame with the button held, so the first is where the press was seen and
    // the last is the position just before the release.
    std::vector<Vector2> m_heldAt;
    void OnUpdate() override
    {
        if (Input::GetMouseButtonDown(0)) m_events.push_back("down");
        if (Input::GetMouseButton(0)) m_heldAt.push_back(Input::MousePosition());
        if (Input::GetMouseButtonUp(0)) m_events.push_back("up");
    }
    void OnPress() override { m_events.push_back("press"); }
};

class XvfbPointerTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        // Skipping returns before the app exists, yet TearDown still runs, which is why it tests
        // m_app.
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
        AppTest::SetUp();
        ASSERT_TRUE(m_x.Start());
        // The display must be chosen before the platform opens, as that is when the window
        // connects to it.
        m_useDisplay.emplace(m_x.Display());
        Platform::Options options;
        options.audio = false;
        options.font = std::string(DARTLINE_SOURCE_DIR) + "/content/fonts/DejaVuSans-Bold.ttf";
        std::string error;
        m_platform = Platform::Open(App(), options, error);
        ASSERT_TRUE(m_platform) << error;
        // Zero would mean the window is not an X11 one, and xdotool could not address it.
        ASSERT_NE(m_platform->GetWindow().NativeX11Window(), 0u);
        RunFrames(10); // the window is mapped and shown
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the window closes while its display and the app are still there.
        m_platform.reset();
        m_useDisplay.reset();
        if (m_app) AppTest::TearDown();
    }
    // Runs xdotool against the window; positions are pixels of the game's screen from its
    // bottom left, as the game reads them.
    void Xdotool(const std::string& command)
    {
        std::string line = "xdotool " + command;
        // A failed command ends this helper but not the test that called it, so later checks may
        // fail as a result.
        ASSERT_EQ(std::system(line.c_str()), 0) << line;
    }
    // Builds the command text without running it. The trailing space lets another command follow
    // in the same xdotool call, as in a move and a press. X counts y from the top, so y = 100 in a
    // window 960 high becomes 860. Fractions are cut off, which the callers' tolerance of 1.5
    // pixels absorbs.
    std::string MoveTo(const Vector2& screen)
    {
        unsigned long window = m_platform->GetWindow().NativeX11Window();
        int h = 0;
        SDL_GetWindowSize(m_platform->GetWindow().Handle(), nullptr, &h);
        return "mousemove --window " + std::to_string(window) + " " + std::to_string(int(screen.x)) + " " +
               std::to_string(h - int(screen.y)) + " ";
    }

    // Frames at a real-time pace: xdotool's events travel through the X server to the window's
    // event queue, so a frame must not run before they can have arrived (fixed frames alone race
    // ahead of them on a loaded machine).
    void PacedFrames(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            m_app->Step();
        }
    }

    // Declared first and so destroyed last, after the members that depend on the server.
    XServer m_x;
    std::optional<testing_support::UseDisplay> m_useDisplay;
    std::unique_ptr<Platform> m_platform;
};
} // namespace

TEST_F(XvfbPointerTest, RealPressDragAndReleaseReachTheGame)
{
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition(Vector3(0, 10, -10));
    cam.GetTransform().LookAt(Vector3(0));
    auto& target = SceneObject::Create("thrower");
    target.AddComponent<BoxCollider>();
    auto& log = target.AddComponent<PointerLog>();
    PacedFrames(2);

    // A point on the collider at the origin, so that the press hits it and OnPress is called.
    Vector3 start = camera.WorldToScreen(Vector3(0, 0.5f, 0));
    Xdotool(MoveTo(start) + "mousedown 1");
    PacedFrames(5);
    const Vector2 path[] = {{start.x + 60, start.y + 80}, {start.x + 120, start.y + 200}, {start.x + 40, start.y + 300}};
    for (const Vector2& p : path)
    {
        Xdotool(MoveTo(p));
        PacedFrames(4);
    }
    Xdotool("mouseup 1");
    PacedFrames(5);

    // The press callback comes before the object's own update in that frame, and each event
    // arrives exactly once.
    EXPECT_EQ(log.m_events, (std::vector<std::string>{"press", "down", "up"}));
    ASSERT_FALSE(log.m_heldAt.empty());
    EXPECT_NEAR(log.m_heldAt.front().x, start.x, 1.5f);
    EXPECT_NEAR(log.m_heldAt.front().y, start.y, 1.5f);
    EXPECT_NEAR(log.m_heldAt.back().x, path[2].x, 1.5f);
    EXPECT_NEAR(log.m_heldAt.back().y, path[2].y, 1.5f);
}

TEST_F(XvfbPointerTest, FirstLevelIsWonWithTheRealPointer)
{
    Project::Instance().Load();
    ASSERT_NE(App().LoadSceneNow("Main"), nullptr);
    bool won = false;
    // The callback writes to a local, so it is unsubscribed before the test ends.
    auto token = GameplayEvents::SubscribeLevelComplete([&won] { won = true; });
    LevelSolution* solution = nullptr;
    // The scene is not ready at once, and a solution about to be destroyed may still be found, so
    // such objects are passed over.
    ASSERT_TRUE(RunUntil([&] {
        for (LevelSolution* s : App().FindObjectsOfType<LevelSolution>())
            if (!s->Owner().IsBeingDestroyed()) solution = s;
        return solution && Camera::Main();
    }));
    PacedFrames(30); // the game screen is up
    // The loop checks this reference before each throw, because the level may go away while frames
    // run.
    engine::Ref<LevelSolution> ref(solution);
    // Asks for the main camera on each call instead of keeping a pointer across frames.
    auto screen = [](const Vector3& world) {
        Vector3 p = Camera::Main()->WorldToScreen(world);
        return Vector2(p.x, p.y);
    };
    for (int k = 0; ref && k < ref->ThrowCount() && !won; ++k)
    {
        // A finger's pace: at most 24 pixels a frame between the solution's points.
        Vector2 at = screen(ref->WorldPress(k));
        Xdotool(MoveTo(at) + "mousedown 1");
        PacedFrames(2);
        for (const Vector3& point : ref->WorldPath(k))
        {
            Vector2 next = screen(point);
            // A stretch of 100 pixels gives ceil(100 / 24) = 5 moves of 20. At least one move is
            // made, so two equal points do not divide by zero.
            int steps = std::max(1, int(std::ceil(glm::length(next - at) / 24.0f)));
            for (int i = 1; i <= steps; ++i)
            {
                Xdotool(MoveTo(at + (next - at) * (float(i) / float(steps))));
                PacedFrames(1);
            }
            at = next;
        }
        // Lets the last position reach the game before the button goes up.
        PacedFrames(2);
        Xdotool("mouseup 1");
        PacedFrames(5);
        // The next throw waits until no dart is in flight, or stops waiting as soon as the level
        // is won.
        EXPECT_TRUE(RunUntil([&] {
            bool flying = false;
            for (Dart* d : App().FindObjectsOfType<Dart>()) flying = flying || d->IsFlying();
            return won || !flying;
        }, 1200));
    }
    // The win may be announced some time after the last dart has landed, so there is one more
    // wait.
    EXPECT_TRUE(RunUntil([&] { return won; }, 600)) << "the level was not won";
    GameplayEvents::UnsubscribeLevelComplete(token);
}
