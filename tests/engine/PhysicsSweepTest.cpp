#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Project.h"
#include "engine/loop/App.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
int g_steps = 0;

// Moves its object a fixed distance before every physics step, the way a thrown dart covers
// more than a thin collider's thickness between two steps.
class StepMover : public Component
{
public:
    Vector3 perStep{0, 0, 0};
    void OnPhysicsStep() override
    {
        ++g_steps;
        GetTransform().Translate(perStep);
    }
};

class TriggerLog : public Component
{
public:
    std::vector<std::string> triggers;
    void OnTriggerContact(Collider& other) override { triggers.push_back(other.Owner().Name()); }
};

enum class TipShape
{
    Sphere,
    Capsule,
};

class PhysicsSweepTest : public AppTest, public testing::WithParamInterface<TipShape>
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterPhysicsComponents();
        g_steps = 0;
    }

    void RunSteps(int n)
    {
        const int target = g_steps + n;
        ASSERT_TRUE(RunUntil([&] { return g_steps >= target; }, n * 2 + 2));
    }

    static SceneObject& Object(const std::string& name, const Vector3& position)
    {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        return o;
    }
    static TriggerLog& Wall(const std::string& name, const Vector3& position)
    {
        SceneObject& o = Object(name, position);
        o.AddComponent<BoxCollider>().SetSize(Vector3(0.2f, 2, 2));
        return o.AddComponent<TriggerLog>();
    }
    // A thin plank floating in place as a dynamic body (gravity off, so it stays where put).
    static TriggerLog& Plank(const std::string& name, const Vector3& position)
    {
        TriggerLog& log = Wall(name, position);
        auto& body = log.Owner().AddComponent<RigidBody>();
        body.SetUseGravity(false);
        return log;
    }
    // A kinematic trigger of radius 0.1 that moves `perStep` before every step.
    static SceneObject& Dart(TipShape shape, const Vector3& position, const Vector3& perStep)
    {
        SceneObject& dart = Object("Dart", position);
        dart.AddComponent<RigidBody>().SetIsKinematic(true);
        if (shape == TipShape::Sphere)
        {
            auto& tip = dart.AddComponent<SphereCollider>();
            tip.SetRadius(0.1f);
            tip.SetIsTrigger(true);
        }
        else
        {
            auto& shaft = dart.AddComponent<CapsuleCollider>();
            shaft.SetDirection(0);
            shaft.SetRadius(0.1f);
            shaft.SetHeight(0.6f);
            shaft.SetIsTrigger(true);
        }
        dart.AddComponent<TriggerLog>();
        dart.AddComponent<StepMover>().perStep = perStep;
        return dart;
    }
};

// Step poses of the dart's centre: 0.1, 1.7, 3.3, 4.9, 6.5, ... — the wall (2.3..2.5) and the
// plank (5.6..5.8) both lie wholly between what the tip covers at two of them (the capsule
// reaches 0.3 either side of its centre, the sphere 0.1).
TEST_P(PhysicsSweepTest, FastTriggerPassingThroughThinCollidersBetweenStepsReportsEachOnce)
{
    TriggerLog& wall = Wall("Wall", Vector3(2.4f, 0, 0));
    TriggerLog& plank = Plank("Plank", Vector3(5.7f, 0, 0));
    SceneObject& dart = Dart(GetParam(), Vector3(0.1f, 0, 0), Vector3(1.6f, 0, 0));
    auto& dartLog = *dart.GetComponent<TriggerLog>();

    RunSteps(8);
    EXPECT_GT(dart.GetTransform().Position().x, 10.0f);
    EXPECT_EQ(dartLog.triggers, (std::vector<std::string>{"Wall", "Plank"}));
    EXPECT_EQ(wall.triggers, std::vector<std::string>{"Dart"});
    EXPECT_EQ(plank.triggers, std::vector<std::string>{"Dart"});
    EXPECT_NEAR(plank.GetTransform().Position().x, 5.7f, 1e-4f) << "a trigger pushes nothing";
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsSweepTest, testing::Values(TipShape::Sphere, TipShape::Capsule),
                         [](const testing::TestParamInfo<TipShape>& info) {
                             return info.param == TipShape::Sphere ? std::string("Sphere") : std::string("Capsule");
                         });

TEST_F(PhysicsSweepTest, SweepMissesWhatThePathDoesNotCrossAndWhatTheLayersKeepApart)
{
    // Beside the path by more than the tip's radius: the sweep's shape is the tip, not its bounds.
    TriggerLog& beside = Wall("Beside", Vector3(3, 0, 0.25f));
    beside.Owner().GetComponent<BoxCollider>()->SetSize(Vector3(0.2f, 2, 0.2f));
    // On the path but on a layer that does not meet the dart's.
    const int ghostLayer = Project::Instance().NameToLayer("Dart");
    ASSERT_GE(ghostLayer, 0);
    Project::Instance().SetLayersCollide(ghostLayer, 0, false);
    TriggerLog& ghost = Wall("Ghost", Vector3(5.7f, 0, 0));
    ghost.Owner().SetLayer(ghostLayer);

    SceneObject& dart = Dart(TipShape::Sphere, Vector3(0.1f, 0, 0), Vector3(1.6f, 0, 0));
    // The dart's own solid part rides behind the tip and is never reported against the tip.
    SceneObject& tail = SceneObject::Create("Tail", &dart.GetTransform());
    tail.GetTransform().SetLocalPosition(Vector3(-0.8f, 0, 0));
    tail.AddComponent<BoxCollider>().SetSize(Vector3(0.1f, 0.1f, 0.1f));

    RunSteps(8);
    EXPECT_TRUE(dart.GetComponent<TriggerLog>()->triggers.empty())
        << dart.GetComponent<TriggerLog>()->triggers.front();
    EXPECT_TRUE(beside.triggers.empty());
    EXPECT_TRUE(ghost.triggers.empty());
}

TEST_F(PhysicsSweepTest, SlowTriggerStillBeginsOnlyWhereItTouchesAtAStep)
{
    // Moving less than its own radius per step, the trigger reports the wall when a step pose
    // overlaps it, and a pair that keeps touching begins once.
    TriggerLog& wall = Wall("Wall", Vector3(1, 0, 0));
    SceneObject& dart = Dart(TipShape::Sphere, Vector3(0, 0, 0), Vector3(0.05f, 0, 0));
    RunSteps(15); // centre at 0.75: its edge is 0.05 short of the wall
    EXPECT_TRUE(wall.triggers.empty());
    RunSteps(10);
    EXPECT_EQ(wall.triggers, std::vector<std::string>{"Dart"});
    EXPECT_EQ(dart.GetComponent<TriggerLog>()->triggers, std::vector<std::string>{"Wall"});
}
} // namespace
