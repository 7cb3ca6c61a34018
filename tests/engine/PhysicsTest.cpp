/*
 * Exercises the physics components and the Physics queries inside a running App: ray casts,
 * contact callbacks, forces, joints, layers, repeatability and loading from content. Tests build
 * scenes from small helpers, advance the App, and then read transforms, velocities and the names
 * gathered by ContactLog. Steps and frames differ: a step is 0.02 s and a frame 1/60 s, so tests
 * that predict exact velocities go by RunSteps, which depends on the StepCounter that SetUp puts
 * in the scene. Queries need no step to have run first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/Project.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
// One StepCounter may be alive at a time; a second one would count each step twice and make
// RunSteps stop early.
int g_physicsSteps = 0;

class StepCounter : public Component
{
public:
    void OnPhysicsStep() override { ++g_physicsSteps; }
};

// Records what the physics reported to its object.
class ContactLog : public Component
{
public:
    std::vector<std::string> triggers;
    std::vector<std::string> collisions;
    Collision last;
    void OnTriggerContact(Collider& other) override { triggers.push_back(other.Owner().Name()); }
    void OnCollision(const Collision& c) override
    {
        collisions.push_back(c.collider->Owner().Name());
        last = c;
    }
};

class PhysicsTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        RegisterPhysicsComponents();
        g_physicsSteps = 0;
        SceneObject::Create("clock").AddComponent<StepCounter>();
    }

    // Runs frames until exactly n more physics steps have run (a 1/60 s frame holds one or none).
    void RunSteps(int n)
    {
        const int target = g_physicsSteps + n;
        // Five steps fit in six frames, so 25 steps take about 30 frames. The limit of 52 leaves
        // ample room and ends the wait if steps stop coming.
        ASSERT_TRUE(RunUntil([&] { return g_physicsSteps >= target; }, n * 2 + 2));
    }

    static SceneObject& Object(const std::string& name, const Vector3& position, int layer = 0,
                               Transform* parent = nullptr)
    {
        SceneObject& o = SceneObject::Create(name, parent);
        // Set in world space after parenting, so a child lands at the given place wherever its
        // parent is.
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
    static BoxCollider& Box(SceneObject& o, const Vector3& size)
    {
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    static SceneObject& Floor()
    {
        // The box is 1 thick and centred at -0.5, so its top is at y = 0 and a unit crate rests on
        // it with its centre at 0.5.
        SceneObject& floor = Object("Floor", Vector3(0, -0.5f, 0));
        Box(floor, Vector3(40, 1, 40));
        return floor;
    }
    static RigidBody& Crate(const std::string& name, const Vector3& position, float mass = 1)
    {
        SceneObject& o = Object(name, position);
        Box(o, Vector3(1));
        auto& body = o.AddComponent<RigidBody>();
        body.SetMass(mass);
        return body;
    }
};

int Layer(const char* name) { return Project::Instance().NameToLayer(name); }

TEST_F(PhysicsTest, RaysFindTheNearestColliderInTheirMaskAndRange)
{
    // Along +Z from the origin: a trigger ball, a wall-layer box, a default-layer box.
    auto& ball = Object("Ball", Vector3(0, 0, 2), Layer("Trigger")).AddComponent<SphereCollider>();
    ball.SetRadius(0.5f);
    ball.SetIsTrigger(true);
    Box(Object("Wall", Vector3(0, 0, 5), Layer("Wall")), Vector3(1));
    Box(Object("Far", Vector3(0, 0, 10)), Vector3(1));
    const uint32_t all = Physics::ALL_LAYERS;
    const uint32_t noWall = all & ~(1u << Layer("Wall"));

    struct Case
    {
        const char* what;
        Vector3 origin;
        float maxDistance;
        uint32_t mask;
        TriggerInteraction triggers;
        const char* expected; // null: no hit
        float distance;
    };
    // Distances run to the near face: 2 - 0.5 = 1.5 for the ball, 5 - 0.5 = 4.5 for the wall box
    // and 10 - 0.5 = 9.5 for the far one, which a range of 9 therefore misses.
    const Case cases[] = {
        {"triggers are hit by default", {0, 0, 0}, Physics::INFINITE_DISTANCE, all, TriggerInteraction::Collide, "Ball", 1.5f},
        {"triggers can be left out", {0, 0, 0}, Physics::INFINITE_DISTANCE, all, TriggerInteraction::Ignore, "Wall", 4.5f},
        {"the mask leaves out the wall layer", {0, 0, 0}, 100, noWall, TriggerInteraction::Ignore, "Far", 9.5f},
        {"beyond the maximum distance", {0, 0, 0}, 9.0f, noWall, TriggerInteraction::Ignore, nullptr, 0},
        {"a ray from inside a box passes out of it", {0, 0, 10}, 100, all, TriggerInteraction::Collide, nullptr, 0},
        {"an empty mask sees nothing", {0, 0, 0}, 100, 0, TriggerInteraction::Collide, nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The direction has length 2, yet distance and range must come out in world units and not
        // in multiples of the direction.
        auto hit = Physics::Raycast(c.origin, Vector3(0, 0, 2), c.maxDistance, c.mask, c.triggers);
        if (!c.expected)
        {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->Object().Name(), c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-5f);
        EXPECT_NEAR(hit->point.z, c.origin.z + c.distance, 1e-5f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-5f);
    }
    EXPECT_FALSE(Physics::Raycast(Vector3(0), Vector3(0)).has_value()) << "a zero direction hits nothing";
}

TEST_F(PhysicsTest, RaysMeetRotatedAndScaledShapesExactly)
{
    // A box turned 45 degrees about Y shows an edge to a ray along +Z.
    SceneObject& turned = Object("Turned", Vector3(0, 0, 5));
    turned.GetTransform().SetEulerAngles(Vector3(0, 45, 0));
    // Half the diagonal of a 2 by 2 square is sqrt(2), about 1.414, so the ray meets the edge at 5
    // - 1.414 = 3.586.
    Box(turned, Vector3(2));
    auto hit = Physics::Raycast(Vector3(0), Vector3(0, 0, 1));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 5 - std::sqrt(2.0f), 1e-5f);

    // A capsule along X, scaled twice: radius 1, straight part from x = -1 to x = 1.
    SceneObject& cap = Object("Capsule", Vector3(0, 10, 0));
    cap.GetTransform().SetLocalScale(Vector3(2));
    auto& capsule = cap.AddComponent<CapsuleCollider>();
    // The height includes both caps: scaled it is 4, and taking off two radii of 1 leaves the
    // straight part of 2. The whole capsule then spans x = -2 to 2, which puts the hit of the ray
    // along X at 10 - 2 = 8.
    capsule.SetRadius(0.5f);
    capsule.SetHeight(2);
    capsule.SetDirection(0);
    auto side = Physics::Raycast(Vector3(0.5f, 0, 0), Vector3(0, 1, 0));
    ASSERT_TRUE(side);
    EXPECT_NEAR(side->distance, 9.0f, 1e-5f);
    EXPECT_NEAR(side->normal.y, -1.0f, 1e-5f);
    auto end = Physics::Raycast(Vector3(-10, 10, 0), Vector3(1, 0, 0));
    ASSERT_TRUE(end);
    EXPECT_NEAR(end->distance, 8.0f, 1e-5f) << "the cap reaches one radius past the straight part";
    EXPECT_EQ(end->collider, &capsule);
}

TEST_F(PhysicsTest, KinematicTriggerMovedThroughABoxAndABodyReportsOneBeginEachAndPushesNeither)
{
    Floor();
    SceneObject& wall = Object("Wall", Vector3(3, 0.5f, 0));
    Box(wall, Vector3(1));
    auto& wallLog = wall.AddComponent<ContactLog>();
    RigidBody& crate = Crate("Crate", Vector3(6, 0.5f, 0));
    auto& crateLog = crate.Owner().AddComponent<ContactLog>();

    SceneObject& dart = Object("Dart", Vector3(0, 0.5f, 0));
    dart.AddComponent<RigidBody>().SetIsKinematic(true);
    auto& tip = dart.AddComponent<SphereCollider>();
    // Centred at y = 0.5 with radius 0.3, the tip clears the floor by 0.2, so the floor never
    // appears among its triggers.
    tip.SetRadius(0.3f);
    tip.SetIsTrigger(true);
    auto& dartLog = dart.AddComponent<ContactLog>();

    RunFrames(30); // the crate settles on the floor
    const Vector3 crateRest = crate.GetTransform().Position();
    // Settling on the floor may already have been reported; with the list cleared, an entry in it
    // can be laid to the dart's passage.
    crateLog.collisions.clear();

    // 90 moves of 0.1 carry the dart from x = 0 to 9, through the wall at 2.5 to 3.5 and the crate
    // at 5.5 to 6.5, which fixes the order of the names.
    for (int i = 0; i < 90; ++i)
    {
        dart.GetTransform().Translate(Vector3(0.1f, 0, 0));
        RunFrames(1);
    }
    EXPECT_EQ(dartLog.triggers, (std::vector<std::string>{"Wall", "Crate"}));
    EXPECT_EQ(wallLog.triggers, std::vector<std::string>{"Dart"});
    EXPECT_EQ(crateLog.triggers, std::vector<std::string>{"Dart"});
    EXPECT_TRUE(crateLog.collisions.empty()) << "a trigger is no solid contact";
    EXPECT_TRUE(dartLog.collisions.empty());
    EXPECT_NEAR(glm::distance(crate.GetTransform().Position(), crateRest), 0.0f, 1e-3f) << "the trigger pushed the crate";
}

TEST_F(PhysicsTest, BodySwitchedFromKinematicToDynamicFallsAndTakesAnImpulse)
{
    RigidBody& body = Crate("Body", Vector3(0, 20, 0), 2);
    body.SetIsKinematic(true);
    RunSteps(25);
    EXPECT_EQ(body.GetTransform().Position().y, 20.0f) << "a kinematic body stays where its transform is";

    body.SetIsKinematic(false);
    RunSteps(25);
    // 25 steps make 0.5 s, for which the formula gives a fall of 1.226 m. Updating velocity before
    // position in each step gives 9.81 * 0.0004 * (1 + ... + 25) = 1.275 m instead, so the
    // position needs a loose tolerance, while the velocity of 4.905 m/s can be checked closely.
    const float t = 25 * 0.02f;
    EXPECT_NEAR(body.GetTransform().Position().y, 20 - 0.5f * 9.81f * t * t, 0.15f);
    EXPECT_NEAR(body.Velocity().y, -9.81f * t, 1e-3f);

    body.ApplyForce(Vector3(0, 0, 3), Push::NewtonSeconds);
    EXPECT_EQ(body.Velocity().z, 0.0f) << "forces act in the next step";
    RunSteps(1);
    EXPECT_NEAR(body.Velocity().z, 1.5f, 1e-5f) << "3 Ns on 2 kg";
    const float z = body.GetTransform().Position().z;
    RunSteps(5);
    EXPECT_NEAR(body.GetTransform().Position().z, z + 1.5f * 5 * 0.02f, 1e-4f);
}

TEST_F(PhysicsTest, ForceModesDragAndAngularLimit)
{
    Physics::SetGravity(Vector3(0));
    struct Case
    {
        Push mode;
        float expected; // velocity after one 0.02 s step of 10 along X on 2 kg
    };
    // The mode decides whether mass and step time count: 10 / 2 * 0.02 = 0.1 for a force, 10 *
    // 0.02 = 0.2 for an acceleration, 10 / 2 = 5 for an impulse, and 10 for a plain change of
    // velocity.
    const Case cases[] = {{Push::Newtons, 0.1f},
                          {Push::MetresPerSecondSquared, 0.2f},
                          {Push::NewtonSeconds, 5.0f},
                          {Push::MetresPerSecond, 10.0f}};
    std::vector<RigidBody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        bodies.push_back(&Crate("Body" + std::to_string(i), Vector3(float(i) * 3, 0, 0), 2));
        bodies.back()->ApplyForce(Vector3(10, 0, 0), cases[i].mode);
    }
    RigidBody& turned = Crate("Turned", Vector3(0, 5, 0));
    turned.GetTransform().SetEulerAngles(Vector3(0, 90, 0));
    turned.ApplyLocalForce(Vector3(1, 0, 0), Push::MetresPerSecond);
    RigidBody& dragged = Crate("Dragged", Vector3(0, 10, 0));
    // Drag is linear over a step: 10 * (1 - 1 * 0.02) = 9.8. An exponential decay would give
    // 9.802, which the tolerance of 1e-4 rejects.
    dragged.SetDrag(1);
    dragged.SetVelocity(Vector3(10, 0, 0));
    RigidBody& spun = Crate("Spun", Vector3(0, 15, 0));
    spun.SetMaxAngularVelocity(10);
    spun.ApplyTorque(Vector3(0, 100, 0), Push::MetresPerSecond);
    RunSteps(1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_NEAR(bodies[i]->Velocity().x, cases[i].expected, 1e-5f) << i;
    EXPECT_NEAR(turned.Velocity().z, -1.0f, 1e-5f) << "own +X of a body turned 90 degrees about Y is world -Z";
    EXPECT_NEAR(turned.Velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(dragged.Velocity().x, 9.8f, 1e-4f) << "drag 1 takes 2% off in 0.02 s";
    EXPECT_NEAR(glm::length(spun.AngularVelocity()), 10.0f, 1e-4f) << "capped at the body's maximum";
}

// Ten bodies: pelvis, spine, chest, head, two arms, two thighs, two shins; each child body is
// jointed to its parent at its upper end.
struct Ragdoll
{
    // Index for index the same as the parts table, which is how a part finds its parent's body.
    // The root has a body but no joint, so joints has one entry fewer. The pointers own nothing
    // and are good only while the scene's objects live.
    std::vector<RigidBody*> bodies;
    std::vector<Joint*> joints;
};

Ragdoll MakeRagdoll(const Vector3& at, float tilt)
{
    struct Part
    {
        const char* name;
        int parent;
        Vector3 offset; // from the parent body
        Vector3 box;    // box size, or zero for a capsule
        float radius, height;
        int direction;
        bool hinge;
    };
    // A parent has to stand before its children, since the loop looks it up among the bodies
    // already made: ShinL names 6, which is ThighL, the seventh row.
    const Part parts[] = {
        {"Pelvis", -1, {0, 0, 0}, {0.4f, 0.25f, 0.25f}, 0, 0, 1, false},
        {"Spine", 0, {0, 0.3f, 0}, {}, 0.12f, 0.35f, 1, false},
        {"Chest", 1, {0, 0.3f, 0}, {0.45f, 0.3f, 0.25f}, 0, 0, 1, false},
        {"Head", 2, {0, 0.35f, 0}, {}, 0.14f, 0.3f, 1, false},
        {"ArmL", 2, {-0.45f, 0.05f, 0}, {}, 0.07f, 0.55f, 0, false},
        {"ArmR", 2, {0.45f, 0.05f, 0}, {}, 0.07f, 0.55f, 0, false},
        {"ThighL", 0, {-0.12f, -0.4f, 0}, {}, 0.09f, 0.5f, 1, false},
        {"ThighR", 0, {0.12f, -0.4f, 0}, {}, 0.09f, 0.5f, 1, false},
        {"ShinL", 6, {0, -0.5f, 0}, {}, 0.08f, 0.5f, 1, true},
        {"ShinR", 7, {0, -0.5f, 0}, {}, 0.08f, 0.5f, 1, true},
    };
    Ragdoll r;
    for (const Part& p : parts)
    {
        Transform* parent = p.parent < 0 ? nullptr : &r.bodies[size_t(p.parent)]->GetTransform();
        SceneObject& o = SceneObject::Create(p.name, parent);
        if (parent) o.GetTransform().SetLocalPosition(p.offset);
        else
        {
            o.GetTransform().SetPosition(at);
            o.GetTransform().SetEulerAngles(Vector3(0, 0, tilt));
        }
        // A zero box size selects the capsule. The same test below gives the two box parts, pelvis
        // and chest, a mass of 3 and the others a mass of 1.
        if (p.box != Vector3(0)) o.AddComponent<BoxCollider>().SetSize(p.box);
        else
        {
            auto& c = o.AddComponent<CapsuleCollider>();
            c.SetRadius(p.radius);
            c.SetHeight(p.height);
            c.SetDirection(p.direction);
        }
        auto& body = o.AddComponent<RigidBody>();
        body.SetMass(p.box != Vector3(0) ? 3.0f : 1.0f);
        if (parent)
        {
            // The anchor is where the part meets its parent: half the offset back towards it.
            const Vector3 anchor = -p.offset * 0.5f;
            Joint* joint = nullptr;
            if (p.hinge)
            {
                auto& h = o.AddComponent<HingeJoint>();
                h.SetAxis(Vector3(1, 0, 0));
                // Limits from -120 to 0 let a shin turn one way from its straight pose and not the
                // other.
                h.SetLimits(true, -120, 0);
                joint = &h;
            }
            else
            {
                auto& c = o.AddComponent<ConeTwistJoint>();
                // The axis follows the line from parent to part. The offsets all have z = 0, which
                // keeps the swing axis Z at a right angle to it.
                c.SetAxis(Normalized(p.offset));
                c.SetSwingAxis(Vector3(0, 0, 1));
                c.SetLimits(20, 40, 40);
                joint = &c;
            }
            joint->SetAnchor(anchor);
            joint->SetConnectedBody(r.bodies[size_t(p.parent)]);
            r.joints.push_back(joint);
        }
        r.bodies.push_back(&body);
    }
    return r;
}

float WorstJointGap(const Ragdoll& r)
{
    float worst = 0;
    // Both bodies give a world position for the shared anchor; the distance between the two is how
    // far the joint has come apart. A doll without joints gives 0.
    for (Joint* j : r.joints) worst = std::max(worst, glm::distance(j->WorldAnchor(), j->ConnectedWorldAnchor()));
    return worst;
}

TEST_F(PhysicsTest, RagdollFallsOntoTheFloorAndComesToRestInOnePiece)
{
    Floor();
    Ragdoll doll = MakeRagdoll(Vector3(0, 2, 0), 35);
    ASSERT_EQ(doll.bodies.size(), 10u);
    RunSteps(1);
    for (Joint* j : doll.joints) EXPECT_TRUE(j->IsActiveInWorld()) << j->Owner().Name();
    EXPECT_LT(WorstJointGap(doll), 1e-4f);

    float worstDuringFall = 0;
    // The predicate measures as well as decides: the gap is taken before the early return, so each
    // evaluation counts, also while bodies are still awake.
    auto resting = [&] {
        worstDuringFall = std::max(worstDuringFall, WorstJointGap(doll));
        for (RigidBody* b : doll.bodies)
            if (!b->IsSleeping()) return false;
        return true;
    };
    ASSERT_TRUE(RunUntil(resting, 900)) << "the ragdoll never came to rest";
    EXPECT_LT(worstDuringFall, 0.1f);
    EXPECT_LT(WorstJointGap(doll), 0.02f) << "joints drifted apart";
    for (RigidBody* b : doll.bodies)
    {
        EXPECT_GT(b->GetTransform().Position().y, 0.0f) << b->Owner().Name() << " sank into the floor";
        EXPECT_LT(b->GetTransform().Position().y, 0.6f) << b->Owner().Name() << " did not fall";
    }
    // At rest it stays put.
    const Vector3 pelvis = doll.bodies[0]->GetTransform().Position();
    RunFrames(60);
    // Exact equality can be asked for because sleeping bodies are not integrated; a doll that kept
    // creeping would fail.
    EXPECT_EQ(doll.bodies[0]->GetTransform().Position(), pelvis);
}

TEST_F(PhysicsTest, SolidContactIsReportedOnceToBothSidesAndToTheBodyObject)
{
    SceneObject& floor = Floor();
    auto& floorLog = floor.AddComponent<ContactLog>();
    // The crate's collider sits on a child object; the body's object hears about it too.
    SceneObject& crate = Object("Crate", Vector3(0, 3, 0));
    auto& body = crate.AddComponent<RigidBody>();
    body.SetMass(2);
    auto& crateLog = crate.AddComponent<ContactLog>();
    // Object places this in world space, so it has no offset from the crate. The crate's own
    // object has no collider.
    SceneObject& mesh = Object("Mesh", Vector3(0, 3, 0), 0, &crate.GetTransform());
    Box(mesh, Vector3(1));
    auto& meshLog = mesh.AddComponent<ContactLog>();

    RunFrames(180);
    // A contact names the object that carries the collider, so the floor hears of Mesh; the body
    // is given separately through rigidbody.
    EXPECT_EQ(floorLog.collisions, std::vector<std::string>{"Mesh"});
    EXPECT_EQ(meshLog.collisions, std::vector<std::string>{"Floor"});
    EXPECT_EQ(crateLog.collisions, std::vector<std::string>{"Floor"});
    EXPECT_TRUE(floorLog.triggers.empty());
    const Collision& c = crateLog.last;
    EXPECT_EQ(c.rigidbody, nullptr) << "the floor is static";
    EXPECT_GT(c.normal.y, 0.99f) << "from the floor towards the crate";
    // Falling 2.5 m gives about 7 m/s at impact. The sign is that of the other side as seen from
    // the crate, so the floor moves upwards.
    EXPECT_GT(c.relativeVelocity.y, 5.0f) << "the floor came at the falling crate from below";
    EXPECT_GT(c.impulse.y, 0.0f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
    EXPECT_EQ(floorLog.last.rigidbody, &body);
    EXPECT_LT(floorLog.last.normal.y, -0.99f);
}

TEST_F(PhysicsTest, LayerMatrixInactiveObjectsAndTriggerSwitching)
{
    const int dartLayer = Layer("Dart");
    Project::Instance().SetLayersCollide(dartLayer, 0, false);
    Floor();
    RigidBody& ghost = Crate("Ghost", Vector3(-3, 1, 0));
    ghost.Owner().SetLayer(dartLayer);
    RigidBody& solid = Crate("Solid", Vector3(3, 1, 0));
    RunFrames(60);
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f) << "layers that do not collide pass through";
    EXPECT_NEAR(solid.GetTransform().Position().y, 0.5f, 0.02f);

    // Changing the layer at run time takes effect at once.
    solid.Owner().SetLayer(dartLayer);
    RunFrames(30);
    EXPECT_LT(solid.GetTransform().Position().y, 0.0f);

    // A floor that is switched off leaves the world and no ray finds it.
    SceneObject& shelf = Object("Shelf", Vector3(100, -10, 0));
    auto& shelfBox = Box(shelf, Vector3(10, 1, 10));
    RigidBody& onShelf = Crate("OnShelf", Vector3(100, -9, 0));
    RunFrames(30);
    EXPECT_NEAR(onShelf.GetTransform().Position().y, -9.0f, 0.02f);
    // At x = 104 the ray is over the shelf, which reaches to 105, but clear of the crate standing
    // at 100, so the shelf alone can answer it.
    ASSERT_TRUE(Physics::Raycast(Vector3(104, 0, 0), Vector3(0, -1, 0)));
    shelf.SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3(104, 0, 0), Vector3(0, -1, 0)));
    // 20 frames are a third of a second, in which the crate falls a little over 0.5 m, just past
    // the limit checked.
    RunFrames(20);
    EXPECT_LT(onShelf.GetTransform().Position().y, -9.5f);

    // A floor turned into a trigger lets its body through and reports the overlap once.
    shelf.SetActive(true);
    RigidBody& sinker = Crate("Sinker", Vector3(100, -9, 3));
    auto& sinkerLog = sinker.Owner().AddComponent<ContactLog>();
    RunFrames(30);
    EXPECT_NEAR(sinker.GetTransform().Position().y, -9.0f, 0.02f);
    EXPECT_EQ(sinkerLog.collisions.size(), 1u);
    // The sinker already touches the shelf when this changes, and the overlap must still begin as
    // a trigger contact.
    shelfBox.SetIsTrigger(true);
    RunFrames(30);
    EXPECT_LT(sinker.GetTransform().Position().y, -10.0f);
    EXPECT_EQ(sinkerLog.triggers, std::vector<std::string>{"Shelf"});
}

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes)
{
    Floor();
    RigidBody& crate = Crate("Crate", Vector3(2, 0.5f, 0));
    SceneObject& pusher = Object("Pusher", Vector3(0, 0.5f, 0));
    Box(pusher, Vector3(1));
    pusher.AddComponent<RigidBody>().SetIsKinematic(true);
    RunFrames(10);
    // 60 moves of 0.05 take the pusher to x = 3 and its front face to 3.5, so a crate pushed ahead
    // of it has its centre near 4.
    for (int i = 0; i < 60; ++i)
    {
        pusher.GetTransform().Translate(Vector3(0.05f, 0, 0));
        RunFrames(1);
    }
    EXPECT_GT(crate.GetTransform().Position().x, 3.4f) << "the crate was pushed ahead of the pusher";
    // Cast straight down on the pusher, whose top is at y = 1, so the distance is 5 - 1 = 4.
    auto hit = Physics::Raycast(Vector3(pusher.GetTransform().Position().x, 5, 0), Vector3(0, -1, 0));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Object().Name(), "Pusher");
    EXPECT_NEAR(hit->distance, 4.0f, 1e-4f);
}

TEST_F(PhysicsTest, PenetrationOfTwoColliders)
{
    auto& a = Box(Object("A", Vector3(0)), Vector3(1));
    auto& b = Box(Object("B", Vector3(0.8f, 0, 0)), Vector3(1));
    auto& ball = Object("Ball", Vector3(5, 0, 0)).AddComponent<SphereCollider>();
    // A ends at 0.5 and B begins at 0.3, an overlap of 0.2 along X against 1 along the other axes,
    // so X is the shortest way out.
    auto p = Physics::ComputePenetration(a, b);
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->distance, 0.2f, 1e-3f);
    EXPECT_NEAR(p->direction.x, -1.0f, 1e-3f) << "A moves out of B towards -X";
    EXPECT_FALSE(Physics::Overlaps(a, ball));
    // The ball's centre is now 0.9 - 0.5 = 0.4 above A's top, so its default radius has to exceed
    // 0.4 for the overlap expected next.
    ball.GetTransform().SetPosition(Vector3(0, 0.9f, 0));
    EXPECT_TRUE(Physics::Overlaps(ball, a)) << "queries see the transform as it is now";
    b.Owner().SetActive(false);
    EXPECT_FALSE(Physics::ComputePenetration(a, b)) << "an inactive collider overlaps nothing";
}

uint64_t HashBodies(const std::vector<RigidBody*>& bodies)
{
    uint64_t h = 1469598103934665603ull;
    // Hashing the bits keeps the smallest differences and tells 0.0 from -0.0. Each byte is xored
    // in before a multiplication that wraps at 64 bits, so the order of the bodies matters as well
    // as their poses.
    auto mix = [&h](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    for (RigidBody* b : bodies)
    {
        const Vector3 p = b->GetTransform().Position();
        const Quaternion q = b->GetTransform().Rotation();
        for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(f);
    }
    return h;
}

TEST_F(PhysicsTest, SameSeedSameScriptGivesBitIdenticalBodies)
{
    auto run = [this](int seed) {
        // The old App is destroyed before the new one is built; assigning directly would have both
        // alive at once for a moment.
        m_app.reset();
        m_app = std::make_unique<engine::App>();
        SceneObject::Create("clock").AddComponent<StepCounter>();
        // Seeded before the first draw. The tilt, the crates and the push at frame 60 all draw
        // from the same sequence, so adding or moving a draw changes what follows.
        Random::InitState(seed);
        Floor();
        Ragdoll doll = MakeRagdoll(Vector3(0, 3, 0), Random::Range(-40.0f, 40.0f));
        std::vector<RigidBody*> bodies = doll.bodies;
        for (int i = 0; i < 5; ++i)
        {
            RigidBody& crate = Crate("Crate" + std::to_string(i), Random::InsideUnitSphere() * 3.0f + Vector3(0, 6, 0));
            crate.SetVelocity(Random::InsideUnitSphere() * 4.0f);
            bodies.push_back(&crate);
        }
        for (int frame = 0; frame < 240; ++frame)
        {
            if (frame == 60) doll.bodies[0]->ApplyForce(Vector3(Random::Range(-1.0f, 1.0f), 2, 0) * 500.0f);
            RunFrames(1);
        }
        // Hashed before returning, because the next run destroys the App that these bodies live
        // in.
        return HashBodies(bodies);
    };
    const uint64_t first = run(7);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first) << "the hash must see a different scene";
}

TEST_F(PhysicsTest, ComponentsLoadFromContentAndBadValuesAreRefused)
{
    UseTempContent();
    WriteContent("scenes/Bodies.json", {{"objects",
                                         {{{"name", "Ball"},
                                           {"position", {0, 5, 0}},
                                           {"components",
                                            {{{"type", "SphereCollider"}, {"radius", 0.25}, {"isTrigger", true}},
                                             {{"type", "RigidBody"}, {"mass", 3}, {"isKinematic", true}, {"drag", 0.5}}}}}}}});
    ASSERT_NE(App().LoadSceneNow("Bodies"), nullptr) << ContentLoader::LastError();
    auto* ball = App().FindObjectByName("Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->GetComponent<SphereCollider>()->IsTrigger());
    EXPECT_EQ(ball->GetComponent<SphereCollider>()->Radius(), 0.25f);
    EXPECT_EQ(ball->GetComponent<RigidBody>()->Mass(), 3.0f);
    EXPECT_TRUE(ball->GetComponent<RigidBody>()->IsKinematic());
    // The ball is a trigger, and rays hit triggers by default: 5 - 0.25 = 4.75.
    auto hit = Physics::Raycast(Vector3(0), Vector3(0, 1, 0));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.75f, 1e-5f);

    // A negative radius has to fail the whole load, giving null and an error that names the field.
    WriteContent("scenes/Bad.json",
                 {{"objects", {{{"name", "Bad"}, {"components", {{{"type", "CapsuleCollider"}, {"radius", -1}}}}}}}});
    EXPECT_EQ(App().LoadSceneNow("Bad"), nullptr);
    EXPECT_NE(ContentLoader::LastError().find("radius"), std::string::npos) << ContentLoader::LastError();
}
} // namespace
