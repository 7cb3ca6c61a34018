// Cost of one physics step through the engine's layer (scene sync, forces and drag, pose
// write-back to the transforms, begin-contact search and delivery) against the same scene stepped
// by a bare Bullet world, shaped like play: two animated kinematic throwers (a capsule and an
// arm), two fast kinematic trigger darts flying loops through the field, each with a contact
// listener, five ten-body ragdolls falling, five crates, a floor and two walls; every body is
// kept awake. The bare world does what the game needs done, the plain way: it moves the
// kinematic objects, steps, reads every dynamic pose back, finds the pairs that began touching
// and sweeps each dart from its last pose.
//
// The knock-down pair: a field of standing (kinematic) ragdolls, 5 or 100, of which one more is
// knocked down (made dynamic and pushed) in every other frame; a knock-down frame (the knock-down
// and the step after it) against the ordinary falling frame after that, both timed in the same run.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace
{
using engine::Quaternion;
using engine::Vector3;

constexpr float STEP = 0.02f;
constexpr int SETTLE_STEPS = 60;
constexpr int STANDING_STEPS = 10;

// One ragdoll limb: a capsule hung from its parent limb at the midpoint between their centres.
struct Limb
{
    int parent;
    Vector3 offset; // centre relative to the parent's centre
    float radius, length;
    bool knee;      // a hinge about X instead of a cone-twist joint
};
const Limb LIMBS[10] = {
    {-1, {0, 0, 0}, 0.15f, 0.4f, false},     {0, {0, 0.3f, 0}, 0.13f, 0.35f, false},
    {1, {0, 0.3f, 0}, 0.15f, 0.4f, false},   {2, {0, 0.35f, 0}, 0.14f, 0.3f, false},
    {2, {-0.4f, 0.05f, 0}, 0.07f, 0.5f, false}, {2, {0.4f, 0.05f, 0}, 0.07f, 0.5f, false},
    {0, {-0.12f, -0.4f, 0}, 0.09f, 0.5f, false}, {0, {0.12f, -0.4f, 0}, 0.09f, 0.5f, false},
    {6, {0, -0.5f, 0}, 0.08f, 0.5f, true},  {7, {0, -0.5f, 0}, 0.08f, 0.5f, true},
};
const Vector3 RAGDOLL_AT[5] = {{-6, 2, 0}, {-3, 2.5f, 2}, {0, 2, -1}, {3, 3, 1}, {6, 2.2f, -2}};
const Vector3 CRATE_AT[5] = {{-5, 4, -4}, {-2, 5, 4}, {1, 6, 3}, {4, 4.5f, -4}, {7, 5.5f, 3}};
const float WALL_X[2] = {-9, 9};
const Vector3 THROWER_AT[2] = {{-2, 0, -7}, {2, 0, -7}};
const Vector3 ARM_AT{0.35f, 1.4f, 0.3f};
const Vector3 ARM_SIZE{0.15f, 0.15f, 0.7f};
const Vector3 DART_SIZE{0.08f, 0.08f, 0.5f};

// Adds up the offsets from the limb to the root, the sum the engine scene gets from nested
// transforms. Limb 8 goes 8, 6, 0: with the root at (0, 2, -1) its centre is (-0.12, 1.1, -1).
Vector3 LimbCentre(int limb, const Vector3& root)
{
    Vector3 p = root;
    for (int i = limb; i >= 0; i = LIMBS[i].parent) p += LIMBS[i].offset;
    return p;
}

// Where the animated kinematic objects are at step n: throwers sway and turn, darts fly loops
// through the field low enough to pass through crates and ragdolls, at 8 to 14 m/s.
struct Pose
{
    Vector3 position;
    Quaternion rotation;
};
Pose ThrowerPose(int thrower, int step)
{
    const float t = float(step) * STEP;
    return {THROWER_AT[thrower] + Vector3(0, 0.05f * std::sin(t * 3.0f + float(thrower)), 0),
            engine::Euler(0, 30.0f * std::sin(t * 2.0f + float(thrower)), 0)};
}
Pose DartPose(int dart, int step)
{
    auto at = [dart](float t) {
        const float phase = dart ? 3.14159f : 0.0f;
        return Vector3(6.0f * std::sin(1.6f * t + phase), 0.45f + 0.3f * std::sin(2.3f * t), 1.0f + 4.0f * std::sin(3.2f * t));
    };
    const float t = float(step) * STEP;
    const Vector3 p = at(t), ahead = at(t + 0.01f);
    return {p, engine::LookRotation(ahead - p, Vector3(0, 1, 0))};
}

btTransform BtPose(const Pose& p)
{
    return btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                       btVector3(p.position.x, p.position.y, p.position.z));
}

// ---------------------------------------------------------------- through the engine

class ContactCounter : public engine::Component
{
public:
    int contacts = 0;
    void OnTriggerContact(engine::Collider&) override { ++contacts; }
};

struct EngineScene
{
    std::unique_ptr<engine::App> app;
    std::vector<engine::RigidBody*> bodies;
    std::vector<std::vector<engine::RigidBody*>> ragdolls;
    engine::Transform* throwers[2] = {};
    engine::Transform* darts[2] = {};
    ContactCounter* counters[2] = {};
    int step = 0;

    // ragdolls standing in a grid instead of the five falling ones, with no darts or throwers.
    explicit EngineScene(int standingRagdolls = 0)
    {
        engine::Time::UseFixedFrameTime(1.0 / 60.0);
        app = std::make_unique<engine::App>();
        auto& floor = engine::SceneObject::Create("Floor");
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<engine::BoxCollider>().SetSize(Vector3(80, 1, 80));
        if (standingRagdolls > 0)
        {
            for (int i = 0; i < standingRagdolls; ++i)
                AddRagdoll(Vector3(float(i % 10) * 2.0f - 9.0f, 1.0f, float(i / 10) * 2.0f - 9.0f), true);
            return;
        }
        for (float x : WALL_X)
        {
            auto& wall = engine::SceneObject::Create("Wall");
            wall.GetTransform().SetPosition(Vector3(x, 1, 0));
            wall.AddComponent<engine::BoxCollider>().SetSize(Vector3(0.4f, 2, 20));
        }
        for (const Vector3& at : CRATE_AT)
        {
            auto& crate = engine::SceneObject::Create("Crate");
            crate.GetTransform().SetPosition(at);
            crate.AddComponent<engine::BoxCollider>();
            bodies.push_back(&crate.AddComponent<engine::RigidBody>());
        }
        for (const Vector3& at : RAGDOLL_AT) AddRagdoll(at, false);
        for (int i = 0; i < 2; ++i)
        {
            auto& thrower = engine::SceneObject::Create("Thrower");
            auto& capsule = thrower.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetHeight(1.8f);
            capsule.SetCenter(Vector3(0, 0.9f, 0));
            auto& arm = engine::SceneObject::Create("Arm", &thrower.GetTransform());
            arm.GetTransform().SetLocalPosition(ARM_AT);
            arm.AddComponent<engine::BoxCollider>().SetSize(ARM_SIZE);
            thrower.AddComponent<engine::RigidBody>().SetIsKinematic(true);
            throwers[i] = &thrower.GetTransform();

            auto& dart = engine::SceneObject::Create("Dart");
            auto& box = dart.AddComponent<engine::BoxCollider>();
            box.SetSize(DART_SIZE);
            box.SetIsTrigger(true);
            dart.AddComponent<engine::RigidBody>().SetIsKinematic(true);
            counters[i] = &dart.AddComponent<ContactCounter>();
            darts[i] = &dart.GetTransform();
        }
        Animate();
    }

    void AddRagdoll(const Vector3& at, bool standing)
    {
        std::vector<engine::RigidBody*> limbs;
        for (const Limb& l : LIMBS)
        {
            engine::Transform* parent = l.parent < 0 ? nullptr : &limbs[size_t(l.parent)]->GetTransform();
            auto& o = engine::SceneObject::Create("Limb", parent);
            if (parent) o.GetTransform().SetLocalPosition(l.offset);
            else o.GetTransform().SetPosition(at);
            auto& capsule = o.AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(l.radius);
            capsule.SetHeight(l.length);
            auto& body = o.AddComponent<engine::RigidBody>();
            body.SetIsKinematic(standing);
            if (parent)
            {
                engine::Joint* joint = nullptr;
                if (l.knee)
                {
                    auto& hinge = o.AddComponent<engine::HingeJoint>();
                    hinge.SetLimits(true, -120, 0);
                    joint = &hinge;
                }
                else
                {
                    auto& cone = o.AddComponent<engine::ConeTwistJoint>();
                    cone.SetSwingAxis(Vector3(0, 0, 1));
                    cone.SetLimits(20, 40, 40);
                    joint = &cone;
                }
                joint->SetAxis(l.knee ? Vector3(1, 0, 0) : engine::Normalized(l.offset));
                joint->SetAnchor(-l.offset * 0.5f);
                joint->SetConnectedBody(limbs[size_t(l.parent)]);
            }
            limbs.push_back(&body);
            if (!standing) bodies.push_back(&body);
        }
        ragdolls.push_back(limbs);
    }

    void Animate()
    {
        for (int i = 0; i < 2; ++i)
        {
            const Pose t = ThrowerPose(i, step), d = DartPose(i, step);
            throwers[i]->SetPositionAndRotation(t.position, t.rotation);
            darts[i]->SetPositionAndRotation(d.position, d.rotation);
        }
    }

    void Step()
    {
        ++step;
        if (throwers[0]) Animate();
        for (engine::RigidBody* b : bodies) b->WakeUp();
        app->Service<engine::PhysicsWorld>().Step(STEP);
    }

    // The next standing ragdoll goes down, pushed as a dart's hit pushes it; false when none is left.
    bool KnockDownNext()
    {
        for (auto& limbs : ragdolls)
            if (limbs[0]->IsKinematic())
            {
                for (engine::RigidBody* b : limbs)
                {
                    b->SetIsKinematic(false);
                    bodies.push_back(b);
                }
                limbs[0]->ApplyForce(Vector3(0, 0.3f, 1) * 2500.0f);
                return true;
            }
        return false;
    }

    bool AnyStanding() const
    {
        for (const auto& limbs : ragdolls)
            if (limbs[0]->IsKinematic()) return true;
        return false;
    }

    int Contacts() const { return counters[0] ? counters[0]->contacts + counters[1]->contacts : 0; }
};

void BM_EngineWorldStep(benchmark::State& state)
{
    EngineScene scene;
    for (int i = 0; i < SETTLE_STEPS; ++i) scene.Step();
    const int before = scene.Contacts();
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = double(scene.bodies.size());
    state.counters["dart_contacts_per_step"] = double(scene.Contacts() - before) / double(state.iterations());
}
BENCHMARK(BM_EngineWorldStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- bare Bullet

struct BareScene
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies; // [0] the floor, then walls, then dynamic
    std::vector<btRigidBody*> dynamic;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    btRigidBody* throwers[2] = {};
    std::unique_ptr<btCollisionObject> darts[2];
    btTransform dartFrom[2];
    std::vector<btTransform> poses; // what the game reads back every step
    using Pair = std::pair<const void*, const void*>;
    std::vector<Pair> touching, nextTouching;
    int contacts = 0;
    int step = 0;

    btRigidBody& AddBody(btCollisionShape* shape, float mass, const btTransform& at)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(at));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }
    btRigidBody& AddBody(btCollisionShape* shape, float mass, const Vector3& at)
    {
        return AddBody(shape, mass, btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
    }

    BareScene()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(40, 0.5f, 40)));
        AddBody(shapes.back().get(), 0, Vector3(0, -0.5f, 0));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.2f, 1, 10)));
        for (float x : WALL_X) AddBody(shapes.back().get(), 0, Vector3(x, 1, 0));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* crate = shapes.back().get();
        for (const Vector3& at : CRATE_AT) dynamic.push_back(&AddBody(crate, 1, at));
        for (const Vector3& at : RAGDOLL_AT) AddRagdoll(at);

        auto thrower = std::make_unique<btCompoundShape>();
        shapes.push_back(std::make_unique<btCapsuleShape>(0.3f, 1.2f));
        thrower->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.9f, 0)), shapes.back().get());
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(ARM_SIZE.x, ARM_SIZE.y, ARM_SIZE.z) * 0.5f));
        thrower->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(ARM_AT.x, ARM_AT.y, ARM_AT.z)),
                               shapes.back().get());
        btCollisionShape* throwerShape = thrower.get();
        shapes.push_back(std::move(thrower));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(DART_SIZE.x, DART_SIZE.y, DART_SIZE.z) * 0.5f));
        btCollisionShape* dartShape = shapes.back().get();
        for (int i = 0; i < 2; ++i)
        {
            throwers[i] = &AddBody(throwerShape, 0, BtPose(ThrowerPose(i, 0)));
            throwers[i]->setCollisionFlags(throwers[i]->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            throwers[i]->setActivationState(DISABLE_DEACTIVATION);
            darts[i] = std::make_unique<btCollisionObject>();
            darts[i]->setCollisionShape(dartShape);
            darts[i]->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            darts[i]->setActivationState(DISABLE_DEACTIVATION);
            dartFrom[i] = BtPose(DartPose(i, 0));
            darts[i]->setWorldTransform(dartFrom[i]);
            world.addCollisionObject(darts[i].get());
        }
        poses.resize(dynamic.size());
    }

    void AddRagdoll(const Vector3& at)
    {
        std::vector<btRigidBody*> limbs;
        for (int i = 0; i < 10; ++i)
        {
            const Limb& l = LIMBS[i];
            shapes.push_back(std::make_unique<btCapsuleShape>(l.radius, std::max(0.0f, l.length - 2 * l.radius)));
            btRigidBody& body = AddBody(shapes.back().get(), 1, LimbCentre(i, at));
            limbs.push_back(&body);
            dynamic.push_back(&body);
            if (l.parent < 0) continue;
            // The same rest frames the engine takes: X along the limb (or the knee's axis), at the
            // midpoint between the two centres.
            const Vector3 x = l.knee ? Vector3(1, 0, 0) : engine::Normalized(l.offset);
            const Vector3 y0 = l.knee ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
            const Vector3 y = engine::Normalized(y0 - x * glm::dot(y0, x));
            const Vector3 z = glm::cross(x, y);
            btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
            const Vector3 own = -l.offset * 0.5f, other = l.offset * 0.5f;
            btTransform ownFrame(basis, btVector3(own.x, own.y, own.z));
            btTransform otherFrame(basis, btVector3(other.x, other.y, other.z));
            btRigidBody& parent = *limbs[size_t(l.parent)];
            if (l.knee)
            {
                const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
                auto hinge = std::make_unique<btHingeConstraint>(body, parent, ownFrame * toZ, otherFrame * toZ);
                hinge->setLimit(-120 * engine::Deg2Rad, 0);
                joints.push_back(std::move(hinge));
            }
            else
            {
                auto cone = std::make_unique<btConeTwistConstraint>(body, parent, ownFrame, otherFrame);
                cone->setLimit(40 * engine::Deg2Rad, 40 * engine::Deg2Rad, 20 * engine::Deg2Rad);
                joints.push_back(std::move(cone));
            }
            world.addConstraint(joints.back().get(), true);
        }
    }

    ~BareScene()
    {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& d : darts) world.removeCollisionObject(d.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    struct SweepAll : btCollisionWorld::ConvexResultCallback
    {
        std::vector<const btCollisionObject*> hits;
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override
        {
            hits.push_back(r.m_hitCollisionObject);
            return m_closestHitFraction;
        }
    };

    void Step()
    {
        ++step;
        for (int i = 0; i < 2; ++i)
        {
            const btTransform t = BtPose(ThrowerPose(i, step));
            throwers[i]->getMotionState()->setWorldTransform(t);
            throwers[i]->setWorldTransform(t);
            darts[i]->setWorldTransform(BtPose(DartPose(i, step)));
        }
        for (btRigidBody* b : dynamic) b->activate(true);
        world.stepSimulation(STEP, 0, STEP);
        for (size_t i = 0; i < dynamic.size(); ++i) poses[i] = dynamic[i]->getWorldTransform();

        // Pairs that touch now and did not before.
        nextTouching.clear();
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            bool touches = false;
            for (int k = 0; k < manifold->getNumContacts() && !touches; ++k)
                touches = manifold->getContactPoint(k).getDistance() <= 0.001f;
            if (!touches) continue;
            const void* a = manifold->getBody0();
            const void* b = manifold->getBody1();
            nextTouching.push_back(a < b ? Pair{a, b} : Pair{b, a});
        }
        // Each dart swept from where it was: what it passed through begins too.
        for (int i = 0; i < 2; ++i)
        {
            const btTransform to = darts[i]->getWorldTransform();
            SweepAll sweep;
            world.convexSweepTest(static_cast<const btConvexShape*>(darts[i]->getCollisionShape()), dartFrom[i], to, sweep);
            dartFrom[i] = to;
            for (const btCollisionObject* o : sweep.hits)
                if (o != darts[i].get()) nextTouching.push_back(o < darts[i].get() ? Pair{o, darts[i].get()} : Pair{darts[i].get(), o});
        }
        std::sort(nextTouching.begin(), nextTouching.end());
        nextTouching.erase(std::unique(nextTouching.begin(), nextTouching.end()), nextTouching.end());
        for (const Pair& p : nextTouching)
            if (!std::binary_search(touching.begin(), touching.end(), p))
                for (auto& d : darts)
                    if (p.first == d.get() || p.second == d.get()) ++contacts;
        touching.swap(nextTouching);
    }
};

void BM_BareBulletStep(benchmark::State& state)
{
    BareScene scene;
    for (int i = 0; i < SETTLE_STEPS; ++i) scene.Step();
    const int before = scene.contacts;
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = double(scene.dynamic.size());
    state.counters["dart_contacts_per_step"] = double(scene.contacts - before) / double(state.iterations());
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- knock-down frames

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// Each iteration: one ragdoll more knocked down and its frame, then an ordinary frame. When no
// standing ragdoll is left the field is made afresh, outside the timing. Both frames are timed by
// the thread's processor clock; the benchmark's own time is their sum.
void BM_KnockDownAgainstFallingFrame(benchmark::State& state)
{
    const int ragdolls = int(state.range(0));
    std::unique_ptr<EngineScene> scene;
    std::vector<double> knock, fall;
    for (auto _ : state)
    {
        if (!scene || !scene->AnyStanding())
        {
            state.PauseTiming();
            scene.reset();
            scene = std::make_unique<EngineScene>(ragdolls);
            // The first one down and a few frames, so each timed frame has ragdolls falling.
            scene->KnockDownNext();
            for (int i = 0; i < 5; ++i) scene->Step();
            state.ResumeTiming();
        }
        // The knock-down belongs to its frame, as a dart's contact knocks an enemy down inside one.
        const double t0 = ThreadSeconds();
        scene->KnockDownNext();
        scene->Step();
        const double t1 = ThreadSeconds();
        scene->Step();
        const double t2 = ThreadSeconds();
        knock.push_back(t1 - t0);
        fall.push_back(t2 - t1);
    }
    const double k = Median(knock), f = Median(fall);
    state.counters["knock_us"] = k * 1e6;
    state.counters["fall_us"] = f * 1e6;
    state.counters["ratio"] = f > 0 ? k / f : 0;
}
BENCHMARK(BM_KnockDownAgainstFallingFrame)->Arg(5)->Arg(100)->Unit(benchmark::kMicrosecond)->Iterations(100);

// Every body's pose, bit for bit: equal across builds when a change left the simulation alone.
uint64_t g_poseHash = 0;
uint64_t HashPoses(const EngineScene& scene)
{
    uint64_t h = 1469598103934665603ull;
    for (const auto& limbs : scene.ragdolls)
        for (const engine::RigidBody* b : limbs)
        {
            const Vector3 p = b->GetTransform().Position();
            const Quaternion q = b->GetTransform().Rotation();
            for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z})
            {
                uint32_t bits;
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
        }
    return h;
}

// Scaling: a hundred ragdolls standing (kinematic, built and stepped), all knocked down in one
// frame, then the two seconds of their fall; the worst frame of each round (the thread's
// processor time) is what counts.
void BM_HundredRagdollsFallingAtOnce(benchmark::State& state)
{
    double worst = 0;
    int worstAt = 0;
    // Per round: the knock-down frame, and the worst of the frames of the fall after it.
    std::vector<double> knockDown, worstFalling;
    for (auto _ : state)
    {
        state.PauseTiming();
        EngineScene scene(100);
        // Standing first, as enemies stand animated in a level before a throw reaches them: the
        // knock-down turns built kinematic bodies and joints into dynamic ones.
        for (int i = 0; i < STANDING_STEPS; ++i) scene.Step();
        state.ResumeTiming();
        double roundFalling = 0;
        for (int frame = 0; frame < 100; ++frame)
        {
            const double t0 = ThreadSeconds();
            if (frame == 0)
                while (scene.KnockDownNext()) {}
            scene.Step();
            const double t = ThreadSeconds() - t0;
            if (frame == 0) knockDown.push_back(t);
            else roundFalling = std::max(roundFalling, t);
            if (t > worst)
            {
                worst = t;
                worstAt = frame;
            }
        }
        worstFalling.push_back(roundFalling);
        g_poseHash = HashPoses(scene);
    }
    state.counters["worst_frame_ms"] = worst * 1e3;
    state.counters["worst_frame_index"] = worstAt; // 0: the frame of the knock-down
    state.counters["knock_down_ms"] = Median(knockDown) * 1e3;
    state.counters["worst_falling_ms"] = Median(worstFalling) * 1e3;
}
BENCHMARK(BM_HundredRagdollsFallingAtOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

class Summary : public bench::TimeKeeper
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
        {
            if (r.run_type != Run::RT_Iteration) continue;
            if (r.counters.count("ratio"))
                m_knock.push_back({r.benchmark_name(), r.counters.at("knock_us"), r.counters.at("fall_us"),
                                   r.counters.at("ratio")});
            if (r.counters.count("worst_frame_ms"))
            {
                m_worst = std::max(m_worst, double(r.counters.at("worst_frame_ms")));
                m_knockDown = r.counters.at("knock_down_ms");
                m_worstFalling = r.counters.at("worst_falling_ms");
            }
        }
        TimeKeeper::ReportRuns(runs);
    }
    void Print() const
    {
        const double ours = Seconds("BM_EngineWorldStep"), bare = Seconds("BM_BareBulletStep");
        if (ours > 0 && bare > 0)
            std::printf("physics step: engine %.1f us, bare Bullet %.1f us, ratio %.3f (goal at most 1.10)\n", ours * 1e6,
                        bare * 1e6, ours / bare);
        for (const Knock& k : m_knock)
            std::printf("%s: knock-down frame %.1f us, falling frame %.1f us, ratio %.2f (goal at most 1.3)\n",
                        k.name.c_str(), k.knock, k.fall, k.ratio);
        if (m_worst > 0)
            std::printf("worst frame with 100 ragdolls falling at once: %.2f ms (goal under 4 ms); poses after: %016llx\n",
                        m_worst, static_cast<unsigned long long>(g_poseHash));
        if (m_worst > 0)
            std::printf("  median of the rounds: knock-down frame %.2f ms, worst frame of the fall after it %.2f ms\n",
                        m_knockDown, m_worstFalling);
    }

private:
    struct Knock
    {
        std::string name;
        double knock, fall, ratio;
    };
    std::vector<Knock> m_knock;
    double m_worst = 0;
    double m_knockDown = 0;
    double m_worstFalling = 0;
};
} // namespace

int main(int argc, char** argv)
{
    Summary summary;
    return bench::RunWithReporter(argc, argv, summary, [&summary] { summary.Print(); });
}
