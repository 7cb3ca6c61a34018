#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/loop/App.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RayHit.h"

class btDiscreteDynamicsWorld;
class btCollisionShape;

namespace engine
{
class Collider;
class RigidBody;
class Joint;
struct PhysicsHandle;

// Whether a query meets trigger colliders.
enum class TriggerInteraction
{
    Collide,
    Ignore,
};

// The run's physics: a Bullet world holding the live bodies, colliders and joints of the App's
// scene objects. It steps once per fixed step (in the PhysicsStep phase, after every
// OnPhysicsStep), writes dynamic poses back to the transforms, and then reports the contacts
// that began in that step: OnTriggerContact where either collider is a trigger, OnCollision
// where both are solid and at least one belongs to a dynamic body. Each report goes to the
// components of the collider's object and, when the collider belongs to a body on another
// object, to the components of the body's object as well. A pair that keeps touching is
// reported once; it is reported again only after it has come apart.
// A trigger of a kinematic body that moves further in one step than its shape's smallest
// half-extent is swept from its pose at the previous step to its pose now: what it passes
// through on the way begins as if it had been touched at this step.
// Layers that do not collide (content/project.json) never meet; static colliders never meet
// each other, and neither do the colliders of one body.
class PhysicsWorld : public AppService
{
public:
    explicit PhysicsWorld(App& app);
    ~PhysicsWorld() override;

    // The current App's world (made on first use).
    static PhysicsWorld& Current();

    // One fixed step of the given length (the frame loop passes Time::FixedDeltaTime()).
    void Step(float deltaTime);

    Vector3 Gravity() const { return m_gravity; }
    void SetGravity(const Vector3& gravity);

    // Nearest collider along the ray within maxDistance whose object's layer is in layerMask.
    // Colliders are tested exactly where their transforms are now.
    std::optional<RayHit> Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                      TriggerInteraction triggers) const;

    // Brings the Bullet world up to date with the scene (new and changed colliders, bodies and
    // joints, moved transforms, layers). Step and the Bullet queries call it first.
    void Sync();
    btDiscreteDynamicsWorld& BulletWorld();

    // Bookkeeping called by the components.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(RigidBody& body);
    void Unregister(RigidBody& body);
    void Register(Joint& joint);
    void Unregister(Joint& joint);
    void ColliderChanged(Collider& collider);
    void BodyChanged(RigidBody& body);
    void JointChanged(Joint& joint);

    const std::vector<RigidBody*>& Bodies() const { return m_bodies; }
    const std::vector<Collider*>& Colliders() const { return m_colliders; }

private:
    struct Bullet;
    // A pair of colliders by instance id, and whether it touches as a trigger: a pair that
    // changes kind while touching begins again.
    struct PairKey
    {
        uint64_t a, b;
        bool trigger;
        auto operator<=>(const PairKey&) const = default;
    };
    struct PairKeyHash
    {
        size_t operator()(const PairKey& k) const
        {
            return size_t(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + (k.trigger ? 0x632BE59BD9B4E019ull : 0)));
        }
    };
    struct Begin;

    RigidBody* FindBody(const Collider& collider) const;
    void Reassign();
    // A body's colliders in world order, into its m_parts: of one body, or (null) of every dirty one.
    void GatherParts(RigidBody* only);
    void RebuildBody(RigidBody& body, bool partsGathered = false);
    void RebuildStatic(Collider& collider);
    void DetachBody(RigidBody& body);
    void DetachCollider(Collider& collider);
    void DetachJoint(Joint& joint);
    void BuildJoint(Joint& joint);
    void EnsureShape(Collider& collider);
    void SyncPoses();
    void ApplyPendingForces(float deltaTime);
    void WriteBack();
    void FindBeginContacts();
    void SweepMovingTriggers();
    static Collider* ResolveCollider(const PhysicsHandle* handle, int index);
    void Deliver();
    int MaskFor(int layer) const { return int(m_layerRows[size_t(layer & 31)]); }

    App& m_app;
    int m_phaseToken = 0;
    std::unique_ptr<Bullet> m_bullet;
    Vector3 m_gravity{0, -9.81f, 0};
    std::vector<Collider*> m_colliders;
    std::vector<RigidBody*> m_bodies;
    std::vector<Joint*> m_joints;
    std::vector<RigidBody*> m_byDepth; // dynamic write-back order: parents before children
    std::array<uint32_t, 32> m_layerRows{};
    bool m_reassign = true;
    bool m_anyDirty = true;
    bool m_orderDirty = true;
    std::vector<PairKey> m_touching; // sorted
    std::vector<PairKey> m_nextTouching;
    std::vector<Begin> m_begins;
    std::unordered_map<PairKey, size_t, PairKeyHash> m_beginIndex; // key to index in m_begins
    uint64_t m_steps = 0;
    uint64_t m_jointRegistrations = 0;
};
} // namespace engine
