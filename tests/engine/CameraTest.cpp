/*
 * Checks the screen's size and safe area, the conversions between world, viewport and screen
 * space, and the choice of the main camera. Cameras are made as tagged scene objects through
 * MakeCamera, and ExpectNear compares the resulting points by distance. The projection test sends
 * points out and back through each conversion and then compares them with the picking ray and the
 * renderer's matrices, so that all of them agree on one view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
class CameraTest : public AppTest
{
protected:
    static Camera& MakeCamera(const std::string& name, const Vector3& position, const Vector3& euler,
                              const std::string& tag = "MainCamera")
    {
        // Tag and pose are set before the camera is added, so the component starts on an object
        // that is already complete.
        SceneObject& o = SceneObject::Create(name);
        o.SetTag(tag);
        o.GetTransform().SetPosition(position);
        o.GetTransform().SetEulerAngles(euler);
        return o.AddComponent<Camera>();
    }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance, const char* what)
{
    EXPECT_LT(glm::distance(a, b), tolerance) << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                              << ", " << b.y << ", " << b.z << ")";
}

TEST_F(CameraTest, ScreenIsPortraitByDefaultAndKeepsItsSafeAreaInside)
{
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1080, 1920}));
    Screen::SetSize(720, 1560);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 720, 1560})) << "an unset safe area follows the screen";
    Screen::SetSafeArea(Rect{-10, 60, 800, 1400});
    // The left edge moves from -10 to 0 and the right edge from 790 to 720. Vertically 60 to 1460
    // already fits into 1560, so the height stays 1400.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 60, 720, 1400})) << "clipped to the screen";
    Screen::SetSize(0, -5);
    // Zero and negative sizes are raised to 1, which keeps the aspect ratio defined.
    EXPECT_EQ(Screen::Width(), 1);
    EXPECT_EQ(Screen::Height(), 1);
}

TEST_F(CameraTest, KnownPointsLandWhereTheViewSaysTheyShould)
{
    Camera& cam = MakeCamera("Cam", Vector3(0), Vector3(0));
    // 60 degrees vertically: the top edge of the view at 5 units is 5 tan 30 up.
    const float top = 5 * std::tan(30 * Deg2Rad);
    ExpectNear(cam.WorldToViewport(Vector3(0, 0, 5)), Vector3(0.5f, 0.5f, 5), 1e-5f, "centre");
    ExpectNear(cam.WorldToViewport(Vector3(0, top, 5)), Vector3(0.5f, 1, 5), 1e-5f, "top edge");
    const float right = top * 1080.0f / 1920.0f;
    // The half width of the view is the half height times the aspect ratio: about 2.887 * 0.5625 =
    // 1.624 at 5 units. A point low in the world lands on y = 0, so screen coordinates start at
    // the bottom left. The z component carries the distance from the camera.
    ExpectNear(cam.WorldToScreen(Vector3(right, -top, 5)), Vector3(1080, 0, 5), 1e-2f, "bottom right corner");
    const Ray centre = cam.RayFromScreen(Vector2(540, 960));
    ExpectNear(centre.direction, Vector3(0, 0, 1), 1e-6f, "the middle of the screen looks straight ahead");
    EXPECT_NEAR(centre.origin.z, cam.NearClipPlane(), 1e-6f);
}

TEST_F(CameraTest, ProjectionsRoundTrip)
{
    struct Case
    {
        const char* what;
        bool orthographic;
        Rect viewport;
        Vector3 position, euler;
        Vector2 imageOffset{0, 0};
    };
    const Case cases[] = {
        {"perspective, full screen", false, {0, 0, 1, 1}, {0, 10, -8}, {40, 0, 0}},
        {"perspective, letterboxed", false, {0, 0.1f, 1, 0.8f}, {3, 12, -5}, {55, -20, 5}},
        {"orthographic", true, {0.05f, 0, 0.9f, 1}, {0, 20, 0}, {90, 0, 0}},
        {"perspective, picture shifted", false, {0, 0, 1, 1}, {0, 10, -8}, {40, 0, 0}, {0.03f, -0.07f}},
        {"orthographic, picture shifted", true, {0.05f, 0, 0.9f, 1}, {0, 20, 0}, {90, 0, 0}, {-0.02f, 0.05f}},
    };
    const Vector3 points[] = {{0, 0, 0}, {2.5f, 1, 3}, {-4, 0.5f, 6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Camera& cam = MakeCamera(c.what, c.position, c.euler);
        cam.SetOrthographic(c.orthographic);
        cam.SetViewportRect(c.viewport);
        cam.SetImageOffset(c.imageOffset);
        // What the camera looks straight at sits at the middle of its rectangle, moved by the offset.
        const Transform& t = cam.GetTransform();
        // The point is 9 units along the view direction, so the third component must be 9 whatever
        // the projection, rectangle or offset.
        ExpectNear(cam.WorldToViewport(t.Position() + t.Forward() * 9.0f),
                   Vector3(0.5f + c.imageOffset.x, 0.5f + c.imageOffset.y, 9), 1e-5f, "straight ahead");
        for (const Vector3& p : points)
        {
            const Vector3 v = cam.WorldToViewport(p);
            ExpectNear(cam.ViewportToWorld(v), p, 1e-4f, "viewport");
            const Vector3 s = cam.WorldToScreen(p);
            ExpectNear(cam.ScreenToWorld(s), p, 1e-4f, "screen");
            ExpectNear(cam.ScreenToViewportPoint(s), v, 1e-5f, "screen to viewport");
            // The ray through the point's pixel passes through the point.
            const Ray ray = cam.RayFromScreen(Vector2(s.x, s.y));
            // The distance along the ray is found by projecting the point onto it, which needs a
            // direction of unit length. If the ray misses the point, the nearest spot on it
            // differs from p and the check fails.
            const float along = glm::dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p, 1e-3f, "ray");
            // The matrices a renderer uses agree.
            const Vector4 clip = cam.ProjectionMatrix() * cam.WorldToCameraMatrix() * Vector4(p, 1);
            // Dividing by w gives coordinates from -1 to 1, and halving and adding 0.5 maps them
            // to the viewport's 0 to 1, so 0.5 becomes 0.75. For an orthographic camera w is 1 and
            // the division changes nothing.
            EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, v.x, 1e-4f);
            EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, v.y, 1e-4f);
        }
        // Switching the object off leaves only the next case's camera active.
        cam.Owner().SetActive(false);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera)
{
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& other = MakeCamera("Other", Vector3(0), Vector3(0), "Untagged");
    EXPECT_EQ(Camera::Main(), nullptr) << "untagged cameras are never the main one";
    Camera& first = MakeCamera("First", Vector3(0), Vector3(0));
    Camera& second = MakeCamera("Second", Vector3(0), Vector3(0));
    EXPECT_EQ(Camera::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
    second.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first.SetEnabled(true);
    // The first camera takes its place back ahead of later ones once it is enabled again. The
    // second stays out because its whole object is inactive, which leaves the untagged camera and
    // the first as the two that are counted.
    EXPECT_EQ(Camera::Main(), &first);
    EXPECT_EQ(Camera::AllCameras().size(), 2u);
    (void)other;
}
} // namespace
