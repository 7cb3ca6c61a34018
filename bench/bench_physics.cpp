// Cost of one physics step through the engine's layer (scene sync, forces and drag, pose
// write-back to the transforms, begin-contact search and delivery) against the same scene stepped
// by a bare Bullet world: five ten-body ragdolls, five crates and a floor, every body kept awake.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "engine/device/Log.h"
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
using engine::Vector3;

constexpr float STEP = 0.02f;
// Sixty steps of 0.02 s simulate 1.2 s. The highest crate falls 5.5 m to the floor, about 1.06 s
// at 9.81 m/s², so the free falls are over before timing starts.
constexpr int SETTLE_STEPS = 60;

// One ragdoll limb: a capsule hung from its parent limb at the midpoint between their centres.
struct Limb
{
    int parent;
    Vector3 offset; // centre relative to the parent's centre
    float radius, length;
    bool knee;      // a hinge about X instead of a cone-twist joint
};
// A parent must stand ahead of its children, because both scenes look it up among the limbs
// already built. Limb 0 is the root and gets no joint.
const Limb LIMBS[10] = {
    {-1, {0, 0, 0}, 0.15f, 0.4f, false},     {0, {0, 0.3f, 0}, 0.13f, 0.35f, false},
    {1, {0, 0.3f, 0}, 0.15f, 0.4f, false},   {2, {0, 0.35f, 0}, 0.14f, 0.3f, false},
    {2, {-0.4f, 0.05f, 0}, 0.07f, 0.5f, false}, {2, {0.4f, 0.05f, 0}, 0.07f, 0.5f, false},
    {0, {-0.12f, -0.4f, 0}, 0.09f, 0.5f, false}, {0, {0.12f, -0.4f, 0}, 0.09f, 0.5f, false},
    {6, {0, -0.5f, 0}, 0.08f, 0.5f, true},  {7, {0, -0.5f, 0}, 0.08f, 0.5f, true},
};
const Vector3 RAGDOLL_AT[5] = {{-6, 2, 0}, {-3, 2.5f, 2}, {0, 2, -1}, {3, 3, 1}, {6, 2.2f, -2}};
const Vector3 CRATE_AT[5] = {{-5, 4, -4}, {-2, 5, 4}, {1, 6, 3}, {4, 4.5f, -4}, {7, 5.5f, 3}};

// Adds up the offsets from the limb to the root, the sum the engine scene gets from nested
// transforms. Limb 8 goes 8, 6, 0: with the root at (0, 2, -1) its centre is (-0.12, 1.1, -1).
Vector3 LimbCentre(int limb, const Vector3& root)
{
    Vector3 p = root;
    for (int i = limb; i >= 0; i = LIMBS[i].parent) p += LIMBS[i].offset;
    return p;
}

// ---------------------------------------------------------------- through the engine

struct EngineScene
{
    std::unique_ptr<engine::App> app;
    std::vector<engine::RigidBody*> bodies;

    EngineScene()
    {
        engine::Time::UseFixedFrameTime(1.0 / 60.0);
        app = std::make_unique<engine::App>();
        auto& floor = engine::SceneObject::Create("Floor");
        floor.GetTransform().SetPosition(Vector3(0, -0.5f, 0));
        floor.AddComponent<engine::BoxCollider>().SetSize(Vector3(40, 1, 40));
        for (const Vector3& at : CRATE_AT)
        {
            auto& crate = engine::SceneObject::Create("Crate");
            crate.GetTransform().SetPosition(at);
            crate.AddComponent<engine::BoxCollider>();
            bodies.push_back(&crate.AddComponent<engine::RigidBody>());
        }
        for (const Vector3& at : RAGDOLL_AT) AddRagdoll(at);
    }

    void AddRagdoll(const Vector3& at)
    {
        // Kept per ragdoll, since Limb::parent counts from that ragdoll's own root, while bodies
        // runs on across crates and ragdolls.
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
                // In the limb's own space: an offset of (0, 0.3, 0) gives (0, -0.15, 0), halfway
                // back to the parent's centre.
                joint->SetAnchor(-l.offset * 0.5f);
                joint->SetConnectedBody(limbs[size_t(l.parent)]);
            }
            limbs.push_back(&body);
            bodies.push_back(&body);
        }
    }

    void Step()
    {
        // A sleeping body would drop out of the simulation and make later steps cheaper, so all
        // are woken before each step.
        for (engine::RigidBody* b : bodies) b->WakeUp();
        app->Service<engine::PhysicsWorld>().Step(STEP);
    }
};

// The library may call this several times with different iteration counts; each call builds and
// settles a fresh scene outside the timed loop.
void BM_EngineWorldStep(benchmark::State& state)
{
    EngineScene scene;
    for (int i = 0; i < SETTLE_STEPS; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    state.counters["bodies"] = double(scene.bodies.size());
}
BENCHMARK(BM_EngineWorldStep)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- bare Bullet

struct BareScene
{
    // Order matters: members are destroyed in reverse, so the world goes before the four objects
    // it is built on, and bodies go before their shapes and motion states. The world's pointers to
    // bodies and joints run the other way, which the destructor handles.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    // Mass 0 makes a static body in Bullet, so its inertia stays zero. The body only points to the
    // shape, which must outlive it.
    btRigidBody& AddBody(btCollisionShape* shape, float mass, const Vector3& at)
    {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z))));
        btRigidBody::btRigidBodyConstructionInfo info(mass, motions.back().get(), shape, inertia);
        info.m_friction = 0.6f;
        bodies.push_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(bodies.back().get());
        return *bodies.back();
    }

    BareScene()
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        // btBoxShape takes half extents, so this is the 40 x 1 x 40 floor, with its top at y = 0.
        // It must be added first: Step and the body count leave out index 0.
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(20, 0.5f, 20)));
        AddBody(shapes.back().get(), 0, Vector3(0, -0.5f, 0));
        shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
        btCollisionShape* crate = shapes.back().get();
        for (const Vector3& at : CRATE_AT) AddBody(crate, 1, at);
        for (const Vector3& at : RAGDOLL_AT) AddRagdoll(at);
    }

    void AddRagdoll(const Vector3& at)
    {
        std::vector<btRigidBody*> limbs;
        for (int i = 0; i < 10; ++i)
        {
            const Limb& l = LIMBS[i];
            // Bullet's capsule height runs between the centres of the end caps, so both radii come
            // off the full length: 0.5 - 2 * 0.07 = 0.36. The clamp keeps the height from going
            // negative.
            shapes.push_back(std::make_unique<btCapsuleShape>(l.radius, std::max(0.0f, l.length - 2 * l.radius)));
            btRigidBody& body = AddBody(shapes.back().get(), 1, LimbCentre(i, at));
            limbs.push_back(&body);
            if (l.parent < 0) continue;
            // The same rest frames the engine takes: X along the limb (or the knee's axis), at the
            // midpoint between the two centres.
            const Vector3 x = l.knee ? Vector3(1, 0, 0) : engine::Normalized(l.offset);
            const Vector3 y0 = l.knee ? Vector3(0, 1, 0) : Vector3(0, 0, 1);
            // Takes away the part of y0 along x, leaving the axes at right angles. A y0 parallel
            // to x would leave nothing to normalise; the table's offsets all have z = 0, so that
            // does not arise.
            const Vector3 y = engine::Normalized(y0 - x * glm::dot(y0, x));
            const Vector3 z = glm::cross(x, y);
            // The constructor takes rows, so each axis becomes a column. Limbs start unrotated, so
            // one basis serves both bodies.
            btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
            const Vector3 own = -l.offset * 0.5f, other = l.offset * 0.5f;
            btTransform ownFrame(basis, btVector3(own.x, own.y, own.z));
            btTransform otherFrame(basis, btVector3(other.x, other.y, other.z));
            btRigidBody& parent = *limbs[size_t(l.parent)];
            if (l.knee)
            {
                // Bullet's hinge turns about its frame's Z axis; this quarter turn about Y brings
                // Z onto the X that holds the knee's axis.
                const btTransform toZ(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI));
                auto hinge = std::make_unique<btHingeConstraint>(body, parent, ownFrame * toZ, otherFrame * toZ);
                hinge->setLimit(-120 * engine::Deg2Rad, 0);
                joints.push_back(std::move(hinge));
            }
            else
            {
                auto cone = std::make_unique<btConeTwistConstraint>(body, parent, ownFrame, otherFrame);
                // Bullet takes the two swing spans first and the twist last, in radians: 40
                // degrees is about 0.698, 20 about 0.349.
                cone->setLimit(40 * engine::Deg2Rad, 40 * engine::Deg2Rad, 20 * engine::Deg2Rad);
                joints.push_back(std::move(cone));
            }
            // True turns off collision between the linked bodies. Neighbours overlap: limbs 0 and
            // 1 are 0.3 apart but their half lengths add up to 0.2 + 0.175 = 0.375, so contacts
            // would fight the joint.
            world.addConstraint(joints.back().get(), true);
        }
    }

    ~BareScene()
    {
        // The world is declared before the bodies and joints and so outlives them; without this it
        // would be left pointing to destroyed objects. Joints come out before the bodies they
        // link.
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }

    void Step()
    {
        for (size_t i = 1; i < bodies.size(); ++i) bodies[i]->activate(true);
        // With zero substeps Bullet advances once by exactly STEP. A substep limit would make it
        // accumulate time, and rounding could then give no step or two in one call.
        world.stepSimulation(STEP, 0, STEP);
    }
};

void BM_BareBulletStep(benchmark::State& state)
{
    BareScene scene;
    for (int i = 0; i < SETTLE_STEPS; ++i) scene.Step();
    for (auto _ : state) scene.Step();
    // Without the floor, 56 - 1 = 55 bodies, as in the engine's scene.
    state.counters["bodies"] = double(scene.bodies.size() - 1);
}
BENCHMARK(BM_BareBulletStep)->Unit(benchmark::kMicrosecond);

// The table as usual, then the engine's step as a multiple of the bare one.
class StepRatio : public benchmark::ConsoleReporter
{
public:
    // Collects the times that Print compares, then lets the base class print the table. Times come
    // in each benchmark's own unit; both are registered in microseconds, which the "us" in Print
    // depends on.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // With repetitions their mean stands for the benchmark; otherwise its one run.
        for (const Run& r : runs)
        {
            const std::string name = r.run_name.function_name;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") m_mean[name] = r.GetAdjustedCPUTime();
            else if (r.run_type == Run::RT_Iteration && r.iterations > 0) m_perStep[name] = r.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    double PerStep(const std::string& name) const
    {
        if (auto m = m_mean.find(name); m != m_mean.end()) return m->second;
        auto r = m_perStep.find(name);
        return r == m_perStep.end() ? 0 : r->second;
    }
    void Print() const
    {
        const double ours = PerStep("BM_EngineWorldStep"), bare = PerStep("BM_BareBulletStep");
        // PerStep gives 0 for a benchmark with no stored time, such as one left out by a filter;
        // the comparison is then skipped, which also avoids dividing by zero.
        if (ours <= 0 || bare <= 0) return;
        std::printf("physics step: engine %.1f us, bare Bullet %.1f us, ratio %.3f\n", ours, bare, ours / bare);
    }

private:
    std::map<std::string, double> m_perStep;
    std::map<std::string, double> m_mean;
};
} // namespace

int main(int argc, char** argv)
{
    StepRatio reporter;
    return bench::RunWithReporter(argc, argv, reporter, [&reporter] { reporter.Print(); });
}
