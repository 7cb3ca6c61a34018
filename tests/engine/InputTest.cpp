/*
 * Plays scripted pointer input through whole frames and checks what game code then sees: button
 * states, positions and OnPress calls. The fixture sets up a camera and makes the script the input
 * source, and Target adds boxes that count their presses. A test queues steps on the pointer and
 * then runs enough frames to use them up. A new press is offered to the interface hit test if one
 * is set, and if not claimed there it goes into the world as a ray from the main camera.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/content/Project.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
class PressLog : public Component
{
public:
    int presses = 0;
    void OnPress() override { ++presses; }
};

// What the game sees of the pointer, frame by frame (read in OnUpdate, after the input phase).
class PointerWatch : public Component
{
public:
    std::vector<std::string> frames;
    // Down and held are both true on the first frame of a press, and held is already false on the
    // frame that reports up. The casts to int drop fractions, which keeps the text exact to
    // compare.
    void OnUpdate() override
    {
        std::string f;
        if (Input::GetMouseButtonDown(0)) f += "down ";
        if (Input::GetMouseButton(0)) f += "held ";
        if (Input::GetMouseButtonUp(0)) f += "up ";
        const Vector2 p = Input::MousePosition();
        f += std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
        frames.push_back(f);
    }
};

class InputTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // A camera 10 units behind the origin looking along +Z: the screen's middle sees the origin.
        SceneObject& cam = SceneObject::Create("Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition(Vector3(0, 0, -10));
        cam.AddComponent<Camera>();
        // The fixture keeps its own share of the pointer, so a test can still queue steps after
        // Input has received it.
        pointer = std::make_shared<ScriptedPointer>();
        Input::SetSource(pointer);
    }
    // The log sits on the same object as the collider because OnPress is delivered to the object
    // whose collider the ray hits.
    static PressLog& Target(const std::string& name, const Vector3& position, int layer = 0)
    {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        o.AddComponent<BoxCollider>();
        return o.AddComponent<PressLog>();
    }
    std::shared_ptr<ScriptedPointer> pointer;
    const Vector2 middle{540, 960};
};

TEST_F(InputTest, ScriptedPointerDrivesButtonsAndPositionFrameByFrame)
{
    auto& watch = SceneObject::Create("Watch").AddComponent<PointerWatch>();
    // The press takes one frame, the move two with (150, 300) halfway, the wait one, the release
    // one and the click two. That makes seven, so the eighth frame shows an idle pointer resting
    // at its last position.
    pointer->PressAt(Vector2(100, 200)).MoveTo(Vector2(200, 400), 2).Wait(1).Release().Click(Vector2(10, 20));
    RunFrames(8);
    EXPECT_EQ(watch.frames, (std::vector<std::string>{"down held 100,200", "held 150,300", "held 200,400", "held 200,400",
                                                       "up 200,400", "down held 10,20", "up 10,20", "10,20"}));
    EXPECT_TRUE(pointer->Finished());
}

TEST_F(InputTest, PressOverAColliderReachesOnPressOnItsObject)
{
    PressLog& box = Target("Box", Vector3(0));
    PressLog& aside = Target("Aside", Vector3(4, 0, 0));
    // Each click takes two frames, down and up, hence four below. The second lands by the bottom
    // left corner, over neither box.
    pointer->Click(middle).Click(Vector2(5, 5));
    RunFrames(4);
    EXPECT_EQ(box.presses, 1) << "one press, whatever the frames it is held";
    EXPECT_EQ(aside.presses, 0);
    // Only the beginning of a press counts: dragging onto a collider presses nothing.
    pointer->PressAt(Vector2(5, 5)).MoveTo(middle).Release();
    RunFrames(3);
    // The count of 1 is left from the first click; the drag added nothing.
    EXPECT_EQ(box.presses, 1);
}

TEST_F(InputTest, PressesOnTheInterfaceOrOnUnraycastableLayersDoNotReachTheWorld)
{
    PressLog& box = Target("Box", Vector3(0));
    PressLog& top = Target("Top", Vector3(0, 3, 0));
    PressLog& hidden = Target("Hidden", Vector3(0, -3, 0), Project::Instance().NameToLayer("Ignore Raycast"));
    // Three units up or down at ten units away, in pixels from the middle of the screen.
    const float offset = 3.0f / (10 * std::tan(30 * Deg2Rad)) * 960;
    // The offset is 3 / 5.774 * 960, about 499 pixels, which puts upper at y 1459 and lower at y
    // 461, over the centres of Top and Hidden.
    const Vector2 upper(540, 960 + offset), lower(540, 960 - offset);
    // The interface covers the top half of the screen.
    std::vector<Vector2> asked;
    // Returning true claims the press for the interface. The limit of 1000 lies between middle at
    // 960 and upper at 1459, so only the first click is claimed.
    Input::SetInterfaceHitTest([&](const Vector2& p) {
        asked.push_back(p);
        return p.y > 1000;
    });
    pointer->Click(upper).Click(middle).Click(lower);
    RunFrames(6);
    EXPECT_EQ(top.presses, 0) << "the interface took the press";
    EXPECT_EQ(box.presses, 1);
    EXPECT_EQ(hidden.presses, 0) << "rays pass through the Ignore Raycast layer";
    // The test is asked once per press and not on release. Lower was asked about and not claimed,
    // so Hidden's missing press is due to its layer.
    EXPECT_EQ(asked, (std::vector<Vector2>{upper, middle, lower}));

    // The callback holds a reference to the local `asked`, so it has to be removed before this
    // test returns. Without it the same click on upper now reaches Top.
    Input::SetInterfaceHitTest(nullptr);
    pointer->Click(upper);
    RunFrames(2);
    EXPECT_EQ(top.presses, 1);
}

TEST_F(InputTest, NoCameraOrNoSourceMeansNoPresses)
{
    PressLog& box = Target("Box", Vector3(0));
    // The click would hit Box through this camera; with it inactive there is no main camera to
    // cast the ray from.
    App().FindObjectByName("Camera")->SetActive(false);
    pointer->Click(middle);
    RunFrames(2);
    EXPECT_EQ(box.presses, 0);
    // A null source is accepted: the frame still runs and the button reads as not held.
    Input::SetSource(nullptr);
    RunFrames(1);
    EXPECT_FALSE(Input::GetMouseButton(0));
}
} // namespace
