/*
 * Feeds hand-made SDL events into the queue and checks what the platform makes of them. Mouse,
 * finger and window events are pushed first, then a frame is run to handle them, and the result is
 * read from Input, the platform's pause state or a listener component that logs its calls in
 * order. SDL counts y from the top and the engine from the bottom, so with the 960-pixel window
 * most expected positions are flipped.
 */
#include <btBulletCollisionCommon.h> // a collider made here owns its shape
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SdlPointer.h"
#include "engine/scene/SceneObject.h"
#include "tests/render/OffscreenApp.h"

using namespace engine;

namespace
{
// Records what the platform tells components.
class Listener : public Component
{
public:
    std::vector<std::string> m_calls;
    void OnPause(bool paused) override { m_calls.push_back(paused ? "pause" : "resume"); }
    void OnQuit() override { m_calls.push_back("quit"); }
    void OnPress() override { m_calls.push_back("press"); }
};

class PlatformEventsTest : public render_test::OffscreenAppTest
{
protected:
    void SetUp() override
    {
        OffscreenAppTest::SetUp();
        // The queue is shared by the whole process; whatever opening the window left in it would
        // otherwise mix with the events a test pushes.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        m_listener = &SceneObject::Create("listener").AddComponent<Listener>();
        // The run's start reports a resume of its own; what follows is the platform's.
        RunFrames(1);
        m_listener->m_calls.clear();
    }
    Uint32 WindowId() { return SDL_GetWindowID(m_platform->GetWindow().Handle()); }
    void Mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, so only the member that belongs to the type may be filled in.
        if (type == SDL_MOUSEMOTION)
        {
            e.motion.windowID = WindowId();
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        }
        else
        {
            e.button.windowID = WindowId();
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    }
    // Touch positions are fractions of the window from 0 to 1, measured from the top left, not
    // pixels.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = finger;
        e.tfinger.windowID = WindowId();
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void WindowEvent(Uint8 event)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = WindowId();
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    Listener* m_listener = nullptr;
};
} // namespace

TEST_F(PlatformEventsTest, MouseDrivesThePrimaryPointerFromTheBottomLeft)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 960 - 200 = 760, counted from the bottom.
    EXPECT_EQ(Input::MousePosition(), Vector2(100, 760));
    Mouse(SDL_MOUSEMOTION, 150, 300);
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(150, 660));
    Mouse(SDL_MOUSEBUTTONUP, 150, 300);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

// Both events arrive before the one frame, yet the release is held back until the next. If they
// were merged, code that polls the button once a frame could miss the click.
TEST_F(PlatformEventsTest, AClickWithinOneFrameIsAPressThenARelease)
{
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(PlatformEventsTest, FirstFingerDrivesThePointerAndTouchMiceAreIgnored)
{
    // SDL can also report a touch as a mouse event with this id; taking both would count one touch
    // twice.
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID);
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f); // a second finger does not steer
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 0.5 * 540 = 270 across, and (1 - 0.25) * 960 = 720 up.
    EXPECT_EQ(Input::MousePosition(), Vector2(270, 720));
    // Lifting the second finger must not end the press that the first one still holds.
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::MousePosition(), Vector2(135, 480));
}

TEST_F(PlatformEventsTest, PositionsAreMappedThroughTheBarsOfALandscapeWindow)
{
    SDL_SetWindowSize(m_platform->GetWindow().Handle(), 1080, 960);
    // Pushed by hand, so the test does not depend on the driver to announce the new size.
    WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    RunFrames(1);
    int w = 0, h = 0;
    m_platform->GetWindow().DrawableSize(w, h);
    ASSERT_EQ(w, 1080) << "the offscreen driver did not resize";
    // A landscape window shows the widest portrait screen, 3:4, centred with bars beside it.
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 960);
    EXPECT_EQ(m_platform->Backend().FrameWidth(), 720);
    // The screen is 960 * 3 / 4 = 720 wide, which leaves (1080 - 720) / 2 = 180 on each side.
    // Window x = 220 is therefore 40 on the screen, and y = 900 becomes 960 - 900 = 60.
    Mouse(SDL_MOUSEBUTTONDOWN, 180 + 40, 900);
    RunFrames(1);
    EXPECT_EQ(Input::MousePosition(), Vector2(40, 60));
}

TEST_F(PlatformEventsTest, PressOnAColliderReachesItsComponents)
{
    auto& cam = SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    cam.GetTransform().SetPosition(Vector3(0, 10, -10));
    // Looking straight at the origin, where the target stands, puts the collider under the
    // projected point.
    cam.GetTransform().LookAt(Vector3(0));
    auto& target = SceneObject::Create("target");
    target.AddComponent<BoxCollider>();
    auto& pressed = target.AddComponent<Listener>();
    RunFrames(1);
    pressed.m_calls.clear();
    Vector3 p = camera.WorldToScreen(Vector3(0));
    // WorldToScreen counts from the bottom, so y is flipped back for SDL.
    Mouse(SDL_MOUSEBUTTONDOWN, int(p.x), 960 - int(p.y));
    RunFrames(2);
    EXPECT_EQ(pressed.m_calls, std::vector<std::string>{"press"});
    // The listener on the other object hears nothing: a press goes to the object that was hit and
    // is not broadcast.
    EXPECT_TRUE(m_listener->m_calls.empty());
}

TEST_F(PlatformEventsTest, MinimiseOrFocusLossPausesOnceAndRestoreResumes)
{
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    RunFrames(1);
    EXPECT_TRUE(m_platform->IsPaused());
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFrames(1);
    EXPECT_FALSE(m_platform->IsPaused());
    // Focus goes and the window is minimised: one pause. Restored (while the minimised window
    // waits, the loop stands still), then focused again: one resume.
    WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    WindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Queued before the frame runs, because a loop waiting on a minimised window needs this event
    // to go on.
    WindowEvent(SDL_WINDOWEVENT_RESTORED);
    WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    RunFrames(1);
    // The first pair comes from the separate frames above, the second from the four events handled
    // together.
    EXPECT_EQ(m_listener->m_calls, (std::vector<std::string>{"pause", "resume", "pause", "resume"}));
}

TEST_F(PlatformEventsTest, ClosingTheWindowQuitsAfterAPause)
{
    WindowEvent(SDL_WINDOWEVENT_CLOSE);
    // Runs the platform's own loop instead of single frames; by the time it returns, both the
    // pause and the quit have been reported, in that order.
    m_platform->Run(100);
    EXPECT_TRUE(App().QuitRequested());
    EXPECT_EQ(m_listener->m_calls, (std::vector<std::string>{"pause", "quit"}));
}
