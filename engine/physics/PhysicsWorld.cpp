/*
 * Keeps a Bullet dynamics world in step with the scene's Transforms. Registering or changing a
 * collider, body or joint marks work to do and may drop its Bullet objects; building waits for the
 * next Step. There Sync assigns colliders to bodies, builds bodies, static objects and joints in
 * that order, and copies Transform edits in. Pending forces go in next, Bullet advances once,
 * poses are written back, and pairs that began touching are found and delivered. The sorted
 * m_touching carries pairs between steps, and Transform versions tell outside edits from the
 * world's own writes.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/content/Project.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/physics/BodyMotionState.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/IndexedPairCache.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
namespace
{
// A contact point this close (or closer) counts as a touch; the slack keeps resting contacts,
// whose separation flickers around zero, from beginning again and again.
constexpr float TOUCH_DISTANCE = 0.001f;
// Given to bodies and static objects alike. Bullet by default multiplies the two values of a pair,
// so a contact ends up with 0.6 * 0.6 = 0.36.
constexpr float FRICTION = 0.6f;

PhysicsHandle* HandleOf(const btCollisionObject* o) { return static_cast<PhysicsHandle*>(o->getUserPointer()); }

// Layer matrix first; then two static colliders never meet, nor do two parts of one body.
struct LayerFilter : btOverlapFilterCallback
{
    // Bullet asks this when two bounding boxes begin to overlap; a refused pair gets no contacts
    // at all, so no begin event can come from it.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        // Both sides must accept each other. A body without solid shapes is added with group 0 and
        // mask 0, so it fails here against everything.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const PhysicsHandle* h0 = HandleOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const PhysicsHandle* h1 = HandleOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!h0 || !h1) return false;
        // A handle without a body belongs to a static collider.
        if (!h0->body && !h1->body) return false;
        // Equal body pointers mean a body and its own trigger, or two triggers of one body. A
        // static collider has null here and so differs from a real body.
        return h0->body != h1->body;
    }
};

// Layer 3 gives bit 8. The mask keeps the shift within 0 to 31, so layer 32 would share bit 1 with
// layer 0; layer 31 lands on the sign bit, which does no harm as the value is used as a bit
// pattern.
int GroupFor(int layer) { return int(1u << (layer & 31)); }

// Every collision object a moving trigger's shape passes through, except its own body's.
struct SweepHits : btCollisionWorld::ConvexResultCallback
{
    struct Hit
    {
        // How far along the sweep the shape met the object: 0 at the start pose, 1 at the end
        // pose.
        float fraction;
        const btCollisionObject* object;
        // The child index within a compound shape, or -1 when Bullet gives none; ResolveCollider
        // turns it into a collider.
        int index;
        btVector3 point, normal;
    };
    const RigidBody* own = nullptr;
    std::vector<Hit> hits;

    // The base class applies the layer bits set on the callback. The own body is then left out,
    // because the trigger travels with it and would meet it on every sweep.
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const PhysicsHandle* h = HandleOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return h && h->body != own;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override
    {
        const btVector3 normal = normalInWorldSpace
                                     ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a compound shape Bullet passes the child's index in the triangle index field, which
        // is what lets a hit be traced to one of the body's solid colliders.
        const int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back(Hit{float(r.m_hitFraction), r.m_hitCollisionObject, index, r.m_hitPointLocal, normal});
        // The closest fraction stays at 1: every object along the way is wanted, not the first.
        return m_closestHitFraction;
    }
};
} // namespace

// The order of the members matters: each one takes the addresses of those above it, and
// destruction runs in reverse, so the world goes before the broadphase, pair cache, dispatcher and
// configuration it points to.
struct PhysicsWorld::Bullet
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    IndexedPairCache pairs;
    btDbvtBroadphase broadphase{&pairs};
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    LayerFilter filter;
    // Shared shape for bodies with no solid collider, and for detached bodies whose real shape may
    // be about to be freed.
    btEmptyShape empty;
};

// One pair that began touching in this step, gathered from all its contact points and delivered
// later. It holds Refs, so that a collider destroyed by an earlier handler reads as null.
struct PhysicsWorld::Begin
{
    // The ids in the key are in ascending order, but a and b need not be: they follow the first
    // point found, or the sweeping trigger.
    PairKey key;
    Ref<Collider> a, b;
    bool trigger = false;
    std::vector<ContactPoint> points; // as seen by a: normals point from b towards a
    Vector3 impulseOnA{0, 0, 0};
};

PhysicsWorld::PhysicsWorld(App& app) : m_app(app), m_bullet(std::make_unique<Bullet>())
{
    // The filter has to be in place before any object is added, since Bullet consults it as pairs
    // form.
    m_bullet->world.getPairCache()->setOverlapFilterCallback(&m_bullet->filter);
    m_bullet->world.setGravity(ToBt(m_gravity));
    m_phaseToken = app.AddPhaseHandler(App::Phase::PhysicsStep, [this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld()
{
    // The handler captures this, so it goes first. The loops below walk copies because Unregister
    // erases from the member lists, and joints leave before the bodies their constraints refer to.
    m_app.RemovePhaseHandler(m_phaseToken);
    // Objects are gone before services; anything still here is taken out before Bullet goes.
    for (Joint* j : std::vector<Joint*>(m_joints)) Unregister(*j);
    for (RigidBody* b : std::vector<RigidBody*>(m_bodies)) Unregister(*b);
    for (Collider* c : std::vector<Collider*>(m_colliders)) Unregister(*c);
}

PhysicsWorld& PhysicsWorld::Current() { return App::Current().Service<PhysicsWorld>(); }

btDiscreteDynamicsWorld& PhysicsWorld::BulletWorld() { return m_bullet->world; }

void PhysicsWorld::SetGravity(const Vector3& gravity)
{
    m_gravity = gravity;
    m_bullet->world.setGravity(ToBt(gravity));
    // Bullet's own setGravity passes over sleeping bodies, so each body that uses gravity is set
    // here and woken; otherwise a resting body would stay put under the new pull.
    for (RigidBody* b : m_bodies)
        if (b->m_rb && !b->m_isKinematic && b->m_useGravity)
        {
            b->m_rb->setGravity(ToBt(gravity));
            b->m_rb->activate(true);
        }
}

// ---------------------------------------------------------------- bookkeeping

void PhysicsWorld::Register(Collider& c)
{
    // Registering twice is harmless. No Bullet object is made here: the flags below make the next
    // Sync look for the owning body and build the shape.
    if (c.m_world == this) return;
    c.m_world = this;
    c.m_body = nullptr;
    c.m_shapeDirty = true;
    m_colliders.push_back(&c);
    m_reassign = m_anyDirty = true;
}

// The order matters: the static or trigger object and the body's compound both point to this
// collider's shape, so both are taken apart before the shape is freed. The body is left dirty and
// is rebuilt without this part.
void PhysicsWorld::Unregister(Collider& c)
{
    if (c.m_world != this) return;
    DetachCollider(c);
    if (c.m_body) DetachBody(*c.m_body);
    c.m_body = nullptr;
    c.m_shape.reset();
    c.m_world = nullptr;
    std::erase(m_colliders, &c);
    m_reassign = m_anyDirty = true;
}

void PhysicsWorld::Register(RigidBody& b)
{
    if (b.m_world == this) return;
    b.m_world = this;
    b.m_dirty = true;
    m_bodies.push_back(&b);
    m_byDepth.push_back(&b);
    // Colliders already registered below this body may now belong to it, hence the reassignment;
    // the order flag makes WriteBack sort the new entry in by depth.
    m_reassign = m_anyDirty = m_orderDirty = true;
}

void PhysicsWorld::Unregister(RigidBody& b)
{
    if (b.m_world != this) return;
    // Takes the triggers, joints and body out of Bullet while everything they refer to still
    // exists.
    DetachBody(b);
    if (b.m_rb)
    {
        // The body keeps its motion for when it comes back.
        b.m_velocity = FromBt(b.m_rb->getLinearVelocity());
        b.m_angularVelocity = FromBt(b.m_rb->getAngularVelocity());
        b.m_rb.reset();
    }
    // The rigid body holds a plain pointer to its motion state, so the motion state goes after it.
    b.m_motion.reset();
    // Colliders lose their owner without being unregistered. The next Reassign may give them to a
    // body further up the hierarchy; otherwise they become static.
    for (Collider* c : m_colliders)
        if (c->m_body == &b) c->m_body = nullptr;
    b.m_world = nullptr;
    std::erase(m_bodies, &b);
    std::erase(m_byDepth, &b);
    m_reassign = m_anyDirty = true;
}

void PhysicsWorld::Register(Joint& j)
{
    if (j.m_world == this) return;
    j.m_world = this;
    // A rising number that DetachBody sorts by, so joints come off in the order they were
    // registered.
    j.m_registration = ++m_jointRegistrations;
    m_joints.push_back(&j);
    m_anyDirty = true;
}

void PhysicsWorld::Unregister(Joint& j)
{
    if (j.m_world != this) return;
    DetachJoint(j);
    j.m_world = nullptr;
    std::erase(m_joints, &j);
}

void PhysicsWorld::ColliderChanged(Collider& c)
{
    c.m_shapeDirty = true;
    // A solid collider may be part of its body's compound, so the whole body is taken apart and
    // rebuilt. A collider without a body has just its own object to drop.
    if (c.m_body) DetachBody(*c.m_body);
    else DetachCollider(c);
    // Set here as well because DetachCollider returns early when there is no object yet, and the
    // new shape must still be built.
    m_anyDirty = true;
}

// The next Sync rebuilds the body from its current settings. Its velocity survives, because
// DetachBody keeps the btRigidBody itself.
void PhysicsWorld::BodyChanged(RigidBody& b) { DetachBody(b); }

// Drops just the constraint. The stored joint frames are kept, and BuildJoint reuses them unless
// they are marked not ready or the connected body differs.
void PhysicsWorld::JointChanged(Joint& j) { DetachJoint(j); }

// The nearest body wins: the search starts at the collider's own object and climbs the parents. A
// body not registered with this world is passed over and the climb goes on. Null means the
// collider is static.
RigidBody* PhysicsWorld::FindBody(const Collider& c) const
{
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        for (RigidBody* b : t->Owner().GetComponents<RigidBody>())
            if (b->m_world == this) return b;
    return nullptr;
}

void PhysicsWorld::Reassign()
{
    for (Collider* c : m_colliders)
    {
        RigidBody* body = FindBody(*c);
        if (body == c->m_body) continue;
        // The old body loses a part and the new one gains it, so both are detached and thereby
        // marked for rebuilding. A collider that had no body gives up its static object, which
        // would otherwise remain beside the body.
        if (c->m_body) DetachBody(*c->m_body);
        else DetachCollider(*c);
        if (body) DetachBody(*body);
        c->m_body = body;
    }
}

// ---------------------------------------------------------------- building Bullet objects

void PhysicsWorld::DetachCollider(Collider& c)
{
    if (!c.m_object) return;
    // Bullet holds a plain pointer to the object, so it must leave the world before it is freed.
    // The shape is kept for the next build.
    m_bullet->world.removeCollisionObject(c.m_object.get());
    c.m_object.reset();
    m_anyDirty = true;
}

void PhysicsWorld::DetachJoint(Joint& j)
{
    // Set even when there is no constraint, so a joint still waiting for its bodies gets another
    // try in the next Sync.
    m_anyDirty = true;
    if (!j.m_constraint) return;
    // Clears the links on both sides. A joint attached to the world has null in the second slot.
    for (RigidBody*& held : j.m_heldBodies)
    {
        if (held) std::erase(held->m_heldBy, &j);
        held = nullptr;
    }
    m_bullet->world.removeConstraint(j.m_constraint.get());
    j.m_constraint.reset();
}

// Takes the body, its triggers and its joints out of the world and marks it dirty. The btRigidBody
// stays alive with its velocities, ready for RebuildBody to give it a new shape. Calling it on a
// body already detached is harmless.
void PhysicsWorld::DetachBody(RigidBody& b)
{
    b.m_dirty = true;
    m_anyDirty = true;
    if (!b.m_heldBy.empty())
    {
        // In the order the joints came, as a walk over all of them would take them out: the
        // order Bullet is left holding the others in depends on it.
        std::vector<Joint*> held = b.m_heldBy;
        std::sort(held.begin(), held.end(), [](Joint* x, Joint* y) { return x->m_registration < y->m_registration; });
        // DetachJoint erases the joint from m_heldBy, another reason for walking a copy.
        for (Joint* j : held) DetachJoint(*j);
    }
    for (Collider* c : b.m_triggers) DetachCollider(*c);
    b.m_triggers.clear();
    b.m_solid.clear();
    if (!b.m_rb) return;
    if (b.m_inWorld)
    {
        // Remembered so that a resting body still rests after the rebuild. It is read only while
        // the body is in the world, so a second detach before the rebuild keeps the first answer.
        if (!b.m_isKinematic) b.m_wantsSleep = b.m_rb->getActivationState() == ISLAND_SLEEPING;
        m_bullet->world.removeRigidBody(b.m_rb.get());
        b.m_inWorld = false;
    }
    // The compound refers to the colliders' shapes, which may be about to change.
    b.m_rb->setCollisionShape(&m_bullet->empty);
    b.m_compound.reset();
}

void PhysicsWorld::EnsureShape(Collider& c)
{
    const Vector3 scale = c.WorldScale();
    // The scale is built into the shape, so a changed world scale calls for a new one just as
    // changed settings do. Any holder of the old shape must be detached before this runs.
    if (!c.m_shape || c.m_shapeDirty || scale != c.m_builtScale)
    {
        c.m_shape = c.BuildShape();
        c.m_builtScale = scale;
        c.m_shapeDirty = false;
    }
}

void PhysicsWorld::RebuildStatic(Collider& c)
{
    // The old object points to the shape that the next line may replace.
    DetachCollider(c);
    EnsureShape(c);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c.m_shape.get());
    o->setWorldTransform(ToBt(c.WorldCenter(), c.WorldRotation()));
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                         (c.m_isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o->setFriction(FRICTION);
    // Static objects rest; the moving side of a pair wakes the pair.
    o->setActivationState(ISLAND_SLEEPING);
    // The handle lives in the collider, so its address holds for as long as the object does. The
    // null body is what marks the object as static for LayerFilter.
    c.m_handle = {nullptr, &c};
    o->setUserPointer(&c.m_handle);
    const int layer = c.Owner().Layer();
    // What was last given to Bullet is recorded here and below; SyncPoses compares against it to
    // decide whether anything needs doing.
    c.m_syncedLayer = layer;
    c.m_syncedMask = MaskFor(layer);
    m_bullet->world.addCollisionObject(o.get(), GroupFor(layer), c.m_syncedMask);
    c.m_object = std::move(o);
    c.m_syncedVersion = c.GetTransform().Version();
}

// Fills m_parts for one body, or for every dirty body when given null, in a single walk instead of
// one walk per body. Parts keep the order of m_colliders, which later becomes the child order in a
// compound.
void PhysicsWorld::GatherParts(RigidBody* only)
{
    for (RigidBody* b : m_bodies)
        if (!only || b == only) b->m_parts.clear();
    for (Collider* c : m_colliders)
        if (c->m_body && (only ? c->m_body == only : c->m_body->m_dirty)) c->m_body->m_parts.push_back(c);
}

// Builds or refits a body from its parts. An existing btRigidBody is reused, so its velocities
// carry over. Joints are taken off along the way and the caller has to build them again.
void PhysicsWorld::RebuildBody(RigidBody& b, bool partsGathered)
{
    if (!partsGathered) GatherParts(&b);
    DetachBody(b);
    std::vector<Collider*> solid, triggers;
    for (Collider* c : b.m_parts)
    {
        EnsureShape(*c);
        (c->m_isTrigger ? triggers : solid).push_back(c);
    }
    b.m_parts.clear();
    const Transform& t = b.GetTransform();
    const btTransform pose = ToBt(t.Position(), t.Rotation());

    btCollisionShape* shape = &m_bullet->empty;
    // A shape used directly sits at the body's origin, so this shortcut needs a single collider on
    // the body's own object with no offset. One centred at (0, 1, 0), or on a child object, goes
    // into a compound that can hold the offset.
    if (solid.size() == 1 && &solid[0]->Owner() == &b.Owner() && solid[0]->m_center == Vector3(0))
        shape = solid[0]->m_shape.get();
    else if (!solid.empty())
    {
        // With more than 8 children the compound keeps a bounding box tree, so that a test need
        // not visit each child.
        b.m_compound = std::make_unique<btCompoundShape>(solid.size() > 8, int(solid.size()));
        // Children are placed relative to the body, so world poses are brought into its space
        // first. Child i is solid[i], and ResolveCollider relies on that.
        const btTransform toBody = pose.inverse();
        for (Collider* c : solid) b.m_compound->addChildShape(toBody * ToBt(c->WorldCenter(), c->WorldRotation()), c->m_shape.get());
        shape = b.m_compound.get();
    }

    // Bullet treats a mass of 0 as immovable, which a kinematic body needs to be: contacts must
    // not push it.
    const float mass = b.m_isKinematic ? 0.0f : b.m_mass;
    btVector3 inertia(0, 0, 0);
    if (!b.m_isKinematic)
    {
        // The ball has a radius of 0.25, giving 2/5 * m * r * r: a mass of 10 has an inertia of
        // 0.4 * 10 * 0.0625 = 0.25 about each axis. An inertia of zero would leave the body unable
        // to turn.
        if (solid.empty())
        {
            // No solid shape to measure: a small solid ball of the body's mass.
            const float i = 0.4f * b.m_mass * 0.25f * 0.25f;
            inertia = btVector3(i, i, i);
        }
        else shape->calculateLocalInertia(mass, inertia);
    }

    if (!b.m_rb)
    {
        b.m_motion = std::make_unique<BodyMotionState>();
        // Set before the construction below, because a btRigidBody takes its starting pose from
        // its motion state.
        b.m_motion->pose = pose;
        btRigidBody::btRigidBodyConstructionInfo info(mass, b.m_motion.get(), shape, inertia);
        info.m_friction = FRICTION;
        b.m_rb = std::make_unique<btRigidBody>(info);
        b.m_rb->setLinearVelocity(ToBt(b.m_velocity));
        b.m_rb->setAngularVelocity(ToBt(b.m_angularVelocity));
    }
    else
    {
        b.m_rb->setCollisionShape(shape);
        b.m_rb->setMassProps(mass, inertia);
        b.m_motion->pose = pose;
    }
    b.m_rb->setWorldTransform(pose);
    // With both poses equal, Bullet sees no movement across the rebuild; for a kinematic body it
    // would otherwise work out a velocity from the difference.
    b.m_rb->setInterpolationWorldTransform(pose);
    // setMassProps marks a body of mass 0 as static. That mark is cleared here, along with any
    // left from an earlier build, so that a kinematic body counts as kinematic and its movement is
    // noticed.
    int flags = b.m_rb->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.m_isKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.m_rb->setCollisionFlags(flags);
    // Without this flag, adding the body to the world would give it the world's gravity.
    b.m_rb->setFlags(b.m_useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
    b.m_rb->setDamping(0, 0); // drag is applied by the world, per the body's own settings
    b.m_rb->updateInertiaTensor();
    b.m_handle = {&b, nullptr};
    b.m_rb->setUserPointer(&b.m_handle);

    const int layer = b.Owner().Layer();
    b.m_syncedLayer = layer;
    b.m_syncedMask = MaskFor(layer);
    // A body with no solid shape meets nothing; its triggers do the touching.
    const bool touches = !solid.empty();
    m_bullet->world.addRigidBody(b.m_rb.get(), touches ? GroupFor(layer) : 0, touches ? b.m_syncedMask : 0);
    b.m_inWorld = true;
    b.m_rb->setGravity(b.m_useGravity && !b.m_isKinematic ? ToBt(m_gravity) : btVector3(0, 0, 0));
    // A kinematic body must never fall asleep, or movement given to it by its Transform could be
    // missed.
    if (b.m_isKinematic) b.m_rb->forceActivationState(DISABLE_DEACTIVATION);
    else
    {
        // Forced, because the plain setter does not leave DISABLE_DEACTIVATION, the state a body
        // is in if it was kinematic until now.
        b.m_rb->forceActivationState(b.m_wantsSleep ? ISLAND_SLEEPING : ACTIVE_TAG);
        b.m_rb->setDeactivationTime(0);
    }

    // Each trigger is an object of its own, so it can overlap things without pushing them and have
    // its own layer. The handle names the body too, which keeps the trigger from pairing with it.
    for (Collider* c : triggers)
    {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(c->m_shape.get());
        o->setWorldTransform(ToBt(c->WorldCenter(), c->WorldRotation()));
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(DISABLE_DEACTIVATION);
        c->m_handle = {&b, c};
        o->setUserPointer(&c->m_handle);
        const int cl = c->Owner().Layer();
        c->m_syncedLayer = cl;
        c->m_syncedMask = MaskFor(cl);
        m_bullet->world.addCollisionObject(o.get(), GroupFor(cl), c->m_syncedMask);
        c->m_object = std::move(o);
        c->m_syncedVersion = c->GetTransform().Version();
        // A rebuilt trigger starts where it is: nothing is swept from before the rebuild.
        c->m_hasStepPose = false;
    }
    b.m_solid = std::move(solid);
    b.m_triggers = std::move(triggers);
    // The absolute value is stored and compared, so a change of sign alone does not cause a
    // rebuild in SyncPoses.
    b.m_builtScale = glm::abs(t.WorldScale());
    b.m_syncedVersion = t.Version();
    // Cleared last, since the DetachBody call above sets it.
    b.m_dirty = false;
}

// Leaves the joint without a constraint when either body is not in the world yet. That is no
// error: Sync tries such joints again after the next change.
void PhysicsWorld::BuildJoint(Joint& j)
{
    RigidBody* own = j.GetComponent<RigidBody>();
    if (!own || own->m_world != this || !own->m_inWorld) return;
    RigidBody* connected = j.m_connectedBody.Get();
    if (connected && (connected->m_world != this || !connected->m_inWorld)) return;
    if (connected == own)
    {
        Log::Error("joint on \"" + j.Owner().Name() + "\" is connected to its own body; it is ignored");
        return;
    }
    // The frames are taken once per connected body and then kept. When a body is rebuilt while the
    // joint is bent, recomputing them would take the bent pose for the rest pose.
    if (!j.m_framesReady || j.m_framesFor != connected)
    {
        const Transform& t = own->GetTransform();
        const Vector3 p = t.Position();
        const Quaternion q = t.Rotation();
        // An axis of almost no length cannot be normalised, so X stands in.
        const Vector3 x = glm::length(j.m_axis) > 1e-6f ? Normalized(j.m_axis) : Vector3(1, 0, 0);
        // Takes out the part of the secondary axis that lies along x, leaving a right angle: x =
        // (1, 0, 0) with a secondary axis of (1, 1, 0) gives y = (0, 1, 0).
        Vector3 y = j.SecondaryAxis() - x * glm::dot(j.SecondaryAxis(), x);
        // The two axes were parallel, so another direction is needed. Y serves unless x is itself
        // close to Y: for x = (0, 1, 0) the result is (1, 0, 0).
        if (glm::length(y) < 1e-4f) y = std::fabs(x.y) < 0.9f ? Vector3(0, 1, 0) - x * x.y : Vector3(1, 0, 0) - x * x.x;
        y = Normalized(y);
        // The columns are x, y and their cross product, so the frame's X is the joint axis, in the
        // own body's space.
        const Quaternion frame = glm::quat_cast(glm::mat3(x, y, glm::cross(x, y)));
        const Vector3 anchor = j.WorldAnchor();
        // For a unit quaternion the conjugate is the inverse, so this brings the anchor into the
        // body's space. Unrotated, with the anchor at (2, 0, 0), this body at (1, 0, 0) and the
        // connected one at (5, 0, 0), the frames sit at (1, 0, 0) and (-3, 0, 0).
        j.m_ownFramePos = glm::conjugate(q) * (anchor - p);
        j.m_ownFrameRot = frame;
        if (connected)
        {
            const Transform& ct = connected->GetTransform();
            const Quaternion cq = glm::conjugate(ct.Rotation());
            j.m_connectedFramePos = cq * (anchor - ct.Position());
            // Read from right to left: joint frame to own body, to world, to connected body. Both
            // frames therefore coincide in the world at this moment.
            j.m_connectedFrameRot = cq * q * frame;
        }
        else
        {
            // With no connected body the second frame is simply fixed in world space.
            j.m_connectedFramePos = anchor;
            j.m_connectedFrameRot = q * frame;
        }
        j.m_framesFor = connected;
        j.m_framesReady = true;
    }
    j.m_constraint = j.CreateConstraint(*own->m_rb, connected ? connected->m_rb.get() : nullptr,
                                        ToBt(j.m_ownFramePos, j.m_ownFrameRot),
                                        ToBt(j.m_connectedFramePos, j.m_connectedFrameRot));
    // Bullet's flag has the opposite sense: true turns off collision between the two bodies.
    m_bullet->world.addConstraint(j.m_constraint.get(), !j.m_enableCollision);
    j.m_heldBodies[0] = own;
    j.m_heldBodies[1] = connected;
    // Entered with both bodies, so that detaching either one finds the joint and removes the
    // constraint before that body leaves.
    own->m_heldBy.push_back(&j);
    if (connected) connected->m_heldBy.push_back(&j);
    // A sleeping body would not respond to the new constraint.
    own->m_rb->activate(true);
    if (connected) connected->m_rb->activate(true);
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Sync()
{
    m_layerRows = Project::Instance().CollisionRows();
    // Comes first because a changed owner detaches bodies, which sets the dirty flags handled
    // next.
    if (m_reassign)
    {
        m_reassign = false;
        Reassign();
    }
    if (m_anyDirty)
    {
        // Rebuilding calls the detach methods, which set this flag again; hence the second reset
        // at the end of the block.
        m_anyDirty = false;
        // One walk over the colliders finds the parts of every body to rebuild.
        GatherParts(nullptr);
        for (RigidBody* b : m_bodies)
            if (b->m_dirty) RebuildBody(*b, true);
        for (Collider* c : m_colliders)
            if (!c->m_body && (!c->m_object || c->m_shapeDirty)) RebuildStatic(*c);
        // Runs after the bodies, because BuildJoint needs them in the world.
        for (Joint* j : m_joints)
            if (!j->m_constraint) BuildJoint(*j);
        // Building a joint touches nothing else; what is still waiting is retried on the next change.
        m_anyDirty = false;
    }
    SyncPoses();
}

// Copies outside changes of layer, mask, pose and scale into Bullet. Versions are compared so that
// unmoved objects cost little; WriteBack stores the version after its own writes, so those do not
// come back here as edits.
void PhysicsWorld::SyncPoses()
{
    btDiscreteDynamicsWorld& world = m_bullet->world;
    for (RigidBody* b : m_bodies)
    {
        if (!b->m_inWorld) continue;
        const Transform& t = b->GetTransform();
        const int layer = b->Owner().Layer();
        if (layer != b->m_syncedLayer || MaskFor(layer) != b->m_syncedMask)
        {
            // New filter: take the body out and put it back, keeping its motion and joints.
            b->m_syncedLayer = layer;
            b->m_syncedMask = MaskFor(layer);
            const bool touches = !b->m_solid.empty();
            // Read before the removal and forced back afterwards, so a change of layer neither
            // wakes a resting body nor puts a moving one to sleep.
            const int state = b->m_rb->getActivationState();
            world.removeRigidBody(b->m_rb.get());
            world.addRigidBody(b->m_rb.get(), touches ? GroupFor(layer) : 0, touches ? b->m_syncedMask : 0);
            b->m_rb->setGravity(b->m_useGravity && !b->m_isKinematic ? ToBt(m_gravity) : btVector3(0, 0, 0));
            b->m_rb->forceActivationState(state);
        }
        const uint64_t version = t.Version();
        if (version != b->m_syncedVersion)
        {
            // Scale is part of the shapes, so a new pose is not enough.
            if (glm::abs(t.WorldScale()) != b->m_builtScale)
            {
                RebuildBody(*b);
                // The rebuild took the body's joints off. They go back now, so that this step does
                // not run without them.
                for (Joint* j : m_joints)
                    if (!j->m_constraint) BuildJoint(*j);
                // RebuildBody has already brought the pose, layer and triggers up to date.
                continue;
            }
            const btTransform pose = ToBt(t.Position(), t.Rotation());
            // Bullet reads a kinematic body's pose from its motion state at each step, so setting
            // the world transform alone would not move it.
            b->m_motion->pose = pose;
            b->m_rb->setWorldTransform(pose);
            // A kinematic body keeps its old interpolation pose on purpose: Bullet works out its
            // velocity from the difference, and so it can push what it meets.
            if (!b->m_isKinematic)
            {
                // Moved by hand: a teleport, not a motion.
                b->m_rb->setInterpolationWorldTransform(pose);
                b->m_rb->activate(true);
            }
            world.updateSingleAabb(b->m_rb.get());
            b->m_syncedVersion = version;
        }
        for (Collider* c : b->m_triggers)
        {
            const int cl = c->Owner().Layer();
            if (cl != c->m_syncedLayer || MaskFor(cl) != c->m_syncedMask)
            {
                c->m_syncedLayer = cl;
                c->m_syncedMask = MaskFor(cl);
                world.removeCollisionObject(c->m_object.get());
                world.addCollisionObject(c->m_object.get(), GroupFor(cl), c->m_syncedMask);
            }
            const uint64_t cv = c->GetTransform().Version();
            // Triggers have versions of their own, as one may move on a child object while the
            // body stays still.
            if (cv == c->m_syncedVersion) continue;
            c->m_object->setWorldTransform(ToBt(c->WorldCenter(), c->WorldRotation()));
            world.updateSingleAabb(c->m_object.get());
            c->m_syncedVersion = cv;
        }
    }
    for (Collider* c : m_colliders)
    {
        if (c->m_body || !c->m_object) continue;
        const int layer = c->Owner().Layer();
        const uint64_t version = c->GetTransform().Version();
        // Scale is looked at only when the version has changed. A new layer, mask or scale needs a
        // new object, while a plain move, handled below, keeps it.
        if (layer != c->m_syncedLayer || MaskFor(layer) != c->m_syncedMask ||
            (version != c->m_syncedVersion && c->WorldScale() != c->m_builtScale))
        {
            RebuildStatic(*c);
            continue;
        }
        if (version == c->m_syncedVersion) continue;
        c->m_object->setWorldTransform(ToBt(c->WorldCenter(), c->WorldRotation()));
        world.updateSingleAabb(c->m_object.get());
        c->m_syncedVersion = version;
    }
}

void PhysicsWorld::ApplyPendingForces(float dt)
{
    // Numbers the step. Deliver compares it with m_stepVelocityOf to tell whether a body's stored
    // velocity belongs to this step.
    ++m_steps;
    for (RigidBody* b : m_bodies)
    {
        // May be null for a body that has never been built; the branch below checks for that.
        btRigidBody* rb = b->m_rb.get();
        b->m_stepVelocityOf = m_steps;
        if (!b->m_inWorld || b->m_isKinematic)
        {
            // For a kinematic body this is the velocity Bullet worked out in the step before. The
            // early continue leaves pending forces unapplied and uncleared.
            b->m_stepVelocity = b->m_isKinematic && rb ? FromBt(rb->getLinearVelocity()) : Vector3(0);
            continue;
        }
        RigidBody::Pending& p = b->m_pending;
        if (p.any)
        {
            // A force acts over the step, an impulse at once. On a mass of 2 with dt 0.02, a force
            // of 10 adds 0.1 to the velocity and an impulse of 10 adds 5.
            rb->applyCentralForce(ToBt(p.force));
            rb->applyCentralImpulse(ToBt(p.impulse));
            rb->applyTorque(ToBt(p.torque));
            rb->applyTorqueImpulse(ToBt(p.angularImpulse));
            // Velocity changes and accelerations are added directly, so the body's inertia plays
            // no part in them.
            rb->setAngularVelocity(rb->getAngularVelocity() + ToBt(p.angularVelocityChange + p.angularAcceleration * dt));
            rb->activate(true);
            p = {};
        }
        if (rb->isActive())
        {
            // A drag of 2 at dt 0.02 keeps 96% of the velocity. The floor at 0 matters for large
            // values: a drag of 100 would give a factor of -1 and reverse the motion.
            if (b->m_drag > 0) rb->setLinearVelocity(rb->getLinearVelocity() * std::max(0.0f, 1.0f - b->m_drag * dt));
            if (b->m_angularDrag > 0)
                rb->setAngularVelocity(rb->getAngularVelocity() * std::max(0.0f, 1.0f - b->m_angularDrag * dt));
            const btVector3 w = rb->getAngularVelocity();
            const float max = b->m_maxAngularVelocity;
            // Shortens the spin to the limit and keeps its axis. A zero spin never gets past the
            // comparison, so there is no division by zero.
            if (w.length2() > max * max) rb->setAngularVelocity(w * (max / w.length()));
        }
        // Taken before Bullet solves the contacts, so that Deliver can report the speed of the
        // impact rather than what is left after it.
        b->m_stepVelocity = FromBt(rb->getLinearVelocity());
    }
}

void PhysicsWorld::WriteBack()
{
    // Parents first, so a child's world pose is not moved again by its parent's.
    auto depth = [](RigidBody* b) {
        int d = 0;
        for (const Transform* t = b->GetTransform().Parent(); t; t = t->Parent()) ++d;
        return d;
    };
    // Parents can change at any time, so depths are computed each step, but the sort runs only
    // when the order is broken or a body was added. Being stable, it leaves bodies of equal depth
    // in their previous order.
    bool sorted = true;
    for (size_t i = 0; i < m_byDepth.size(); ++i)
    {
        m_byDepth[i]->m_depth = depth(m_byDepth[i]);
        if (i > 0 && m_byDepth[i]->m_depth < m_byDepth[i - 1]->m_depth) sorted = false;
    }
    if (!sorted || m_orderDirty)
    {
        std::stable_sort(m_byDepth.begin(), m_byDepth.end(),
                         [](RigidBody* x, RigidBody* y) { return x->m_depth < y->m_depth; });
        m_orderDirty = false;
    }
    for (RigidBody* b : m_byDepth)
    {
        if (!b->m_inWorld || b->m_isKinematic) continue;
        // A resting body is written only when a moving parent carried its transform away.
        if (!b->m_rb->isActive() && b->GetTransform().Version() == b->m_syncedVersion) continue;
        const btTransform& pose = b->m_rb->getWorldTransform();
        b->GetTransform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        const btVector3 w = b->m_rb->getAngularVelocity();
        const float max = b->m_maxAngularVelocity;
        // The solver may have spun the body past its limit during the step.
        if (w.length2() > max * max) b->m_rb->setAngularVelocity(w * (max / w.length()));
    }
    // A second pass, after every pose has been written, so that the versions stored are the final
    // ones and the next SyncPoses does not take these writes for teleports.
    for (RigidBody* b : m_byDepth)
    {
        if (!b->m_inWorld || b->m_isKinematic) continue;
        b->m_syncedVersion = b->GetTransform().Version();
        for (Collider* c : b->m_triggers)
        {
            c->m_object->setWorldTransform(ToBt(c->WorldCenter(), c->WorldRotation()));
            c->m_syncedVersion = c->GetTransform().Version();
        }
    }
}

// The collider a Bullet object and child index stand for (a body's solid parts by index).
Collider* PhysicsWorld::ResolveCollider(const PhysicsHandle* h, int index)
{
    if (!h) return nullptr;
    // Comes before the body, because a trigger's handle holds both and the trigger itself is
    // meant.
    if (h->collider) return h->collider;
    const auto& solid = h->body->m_solid;
    if (solid.empty()) return nullptr;
    // Child 2 of the compound is solid[2]. Without a compound there is one solid collider, and an
    // index of -1 also falls through to the first.
    if (h->body->m_compound && index >= 0 && size_t(index) < solid.size()) return solid[size_t(index)];
    return solid.front();
}

// Collects the pairs touching now and, for those not in last step's m_touching, a Begin with their
// points. Contacts that persist or end produce no event.
void PhysicsWorld::FindBeginContacts()
{
    m_nextTouching.clear();
    m_begins.clear();
    m_beginIndex.clear();
    size_t lastBegin = 0;
    btDispatcher& dispatcher = m_bullet->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i)
    {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const PhysicsHandle* h0 = HandleOf(m->getBody0());
        const PhysicsHandle* h1 = HandleOf(m->getBody1());
        for (int k = 0; k < n; ++k)
        {
            const btManifoldPoint& p = m->getContactPoint(k);
            Collider* a = ResolveCollider(h0, p.m_index0);
            Collider* b = ResolveCollider(h1, p.m_index1);
            if (!a || !b) continue;
            // Bullet may list a pair in either order, so the lower id goes first to give one key.
            // The trigger flag is part of the key, so a collider turned into a trigger while
            // touching begins anew.
            const bool swap = a->InstanceId() > b->InstanceId();
            const bool trigger = a->IsTrigger() || b->IsTrigger();
            const PairKey key = swap ? PairKey{b->InstanceId(), a->InstanceId(), trigger}
                                     : PairKey{a->InstanceId(), b->InstanceId(), trigger};
            // This works because m_touching was sorted before it was stored at the end of the last
            // step.
            const bool wasTouching = std::binary_search(m_touching.begin(), m_touching.end(), key);
            // The limit applies to new pairs only. At a distance of 0.01 a pair already touching
            // stays in the list, while a new one does not begin yet.
            if (!wasTouching && p.getDistance() > TOUCH_DISTANCE) continue;
            m_nextTouching.push_back(key);
            if (wasTouching) continue;
            // The points of one manifold mostly belong to one pair: the last pair first, then the index.
            if (lastBegin >= m_begins.size() || !(m_begins[lastBegin].key == key))
            {
                // Finds the pair's Begin if an earlier manifold made one, or notes the position of
                // the one about to be added.
                auto [at, added] = m_beginIndex.try_emplace(key, m_begins.size());
                if (added) m_begins.push_back(Begin{key, Ref<Collider>(a), Ref<Collider>(b), trigger, {}, Vector3(0)});
                lastBegin = at->second;
            }
            Begin* it = &m_begins[lastBegin];
            // Bullet's normal lies on body 1 and points towards body 0.
            const float sign = it->a.Get() == a ? 1.0f : -1.0f;
            const Vector3 normal = FromBt(p.m_normalWorldOnB) * sign;
            it->points.push_back(ContactPoint{FromBt(p.getPositionWorldOnB()), normal, p.getDistance()});
            // Sums the impulses along the normals; friction is not included. Points with impulses
            // of 3 and 2 along (0, 1, 0) give (0, 5, 0).
            it->impulseOnA += normal * p.getAppliedImpulse();
        }
    }
    std::sort(m_nextTouching.begin(), m_nextTouching.end());
    // Every contact point added its key, so a pair with four points is in the list four times. The
    // sort is also needed for the binary searches to come.
    m_nextTouching.erase(std::unique(m_nextTouching.begin(), m_nextTouching.end()), m_nextTouching.end());
    // Must run before the swap: it needs last step's pairs in m_touching and this step's sorted in
    // m_nextTouching.
    SweepMovingTriggers();
    m_touching.swap(m_nextTouching);
}

// Finds what a kinematic body's trigger passed through between two steps, which contacts at the
// step poses alone would miss. Each trigger is swept from its last step pose to the current one,
// and new pairs become begins.
void PhysicsWorld::SweepMovingTriggers()
{
    // The sizes mark where this step's contacts end and the sweep's additions start. Only the part
    // of m_nextTouching before the mark is sorted and fit for a binary search.
    const size_t stepBegins = m_begins.size();
    const size_t stepTouching = m_nextTouching.size();
    for (RigidBody* b : m_bodies)
    {
        if (!b->m_inWorld || !b->m_isKinematic) continue;
        for (Collider* c : b->m_triggers)
        {
            if (!c->m_object) continue;
            const btTransform to = c->m_object->getWorldTransform();
            const btTransform from = ToBt(c->m_stepPosition, c->m_stepRotation);
            // The stored pose is brought up to date even when no sweep follows, so that the next
            // step starts from here.
            const bool hadPose = c->m_hasStepPose;
            c->m_stepPosition = FromBt(to.getOrigin());
            c->m_stepRotation = FromBt(to.getRotation());
            c->m_hasStepPose = true;
            const auto* convex = dynamic_cast<const btConvexShape*>(c->m_shape.get());
            if (!hadPose || !convex) continue;
            // Moving less than its thinnest half per step, the shape's step poses overlap each
            // other and the step poses alone decide, as for any slow body.
            btVector3 low, high;
            convex->getAabb(btTransform::getIdentity(), low, high);
            const btVector3 half = (high - low) * 0.5f;
            // A box of 2 by 1 by 0.2 has a reach of 0.1: moving 0.08 is left to the step poses,
            // moving 0.3 is swept. Only the distance between centres counts, so turning on the
            // spot causes no sweep.
            const float reach = std::min({half.x(), half.y(), half.z()});
            if ((to.getOrigin() - from.getOrigin()).length2() <= reach * reach) continue;

            SweepHits sweep;
            sweep.own = b;
            // The sweep obeys the same layer rules as the trigger's object in the world.
            sweep.m_collisionFilterGroup = GroupFor(c->m_syncedLayer);
            sweep.m_collisionFilterMask = c->m_syncedMask;
            m_bullet->world.convexSweepTest(convex, from, to, sweep);
            std::vector<std::pair<SweepHits::Hit, Collider*>> met;
            for (const SweepHits::Hit& h : sweep.hits)
            {
                Collider* other = ResolveCollider(HandleOf(h.object), h.index);
                if (other && other != c) met.emplace_back(h, other);
            }
            // In the order the shape meets them; ties by id, so the same run reports the same way.
            std::sort(met.begin(), met.end(), [](const auto& x, const auto& y) {
                if (x.first.fraction != y.first.fraction) return x.first.fraction < y.first.fraction;
                return x.second->InstanceId() < y.second->InstanceId();
            });
            for (const auto& [hit, other] : met)
            {
                const PairKey key = c->InstanceId() < other->InstanceId() ? PairKey{c->InstanceId(), other->InstanceId(), true}
                                                                          : PairKey{other->InstanceId(), c->InstanceId(), true};
                // Already touching before this step, or touching at this step's pose: the step
                // poses have said all there is to say about this pair.
                if (std::binary_search(m_touching.begin(), m_touching.end(), key)) continue;
                if (std::binary_search(m_nextTouching.begin(), m_nextTouching.begin() + long(stepTouching), key)) continue;
                // Two fast triggers can each sweep into the other; the second finding of the same
                // pair is dropped here.
                if (std::any_of(m_begins.begin() + long(stepBegins), m_begins.end(),
                                [&](const Begin& e) { return e.key == key; }))
                    continue;
                // Seen from the trigger: the normal points from the other collider towards it.
                const Vector3 normal = FromBt(hit.normal);
                m_begins.push_back(Begin{key, Ref<Collider>(c), Ref<Collider>(other), true,
                                         {ContactPoint{FromBt(hit.point), normal, 0.0f}}, Vector3(0)});
                // Touched at this step as far as later steps are concerned: it comes apart at
                // the next step unless it still touches there.
                m_nextTouching.push_back(key);
            }
        }
    }
    // The sweep added its keys at the end, and the next step searches this list by halves.
    std::sort(m_nextTouching.begin(), m_nextTouching.end());
}

namespace
{
// The objects told about a contact of a collider: its own, and its body's when that differs.
std::vector<Ref<Component>> Receivers(Collider& c)
{
    // Refs are collected up front, so a handler can add or destroy components without upsetting
    // the walk; those destroyed read as null.
    std::vector<Ref<Component>> out;
    auto add = [&out](SceneObject& o) {
        for (auto& comp : o.Components()) out.emplace_back(comp.get());
    };
    add(c.Owner());
    if (RigidBody* body = c.Body(); body && &body->Owner() != &c.Owner()) add(body->Owner());
    return out;
}
} // namespace

// Calls the handlers for each begun pair, first on the side of a, then on that of b. Trigger pairs
// get the other collider; solid pairs get a Collision as seen from their own side.
void PhysicsWorld::Deliver()
{
    // A body that came after the step began, or has left the world since, has no velocity of it.
    auto bodyVelocity = [this](RigidBody* b) {
        return b && b->m_world == this && b->m_stepVelocityOf == m_steps ? b->m_stepVelocity : Vector3(0);
    };
    auto dynamicBody = [](Collider& c) {
        RigidBody* b = c.Body();
        return b && !b->IsKinematic();
    };
    // Handlers may add, switch off or destroy anything, so everything is re-checked per call.
    const std::vector<Begin> begins = std::move(m_begins);
    m_begins.clear();
    for (const Begin& e : begins)
    {
        Collider* a = e.a.Get();
        Collider* b = e.b.Get();
        if (!a || !b) continue;
        if (e.trigger)
        {
            for (auto& r : Receivers(*a))
                if (Component* c = r.Get(); c && c->IsActiveAndEnabled() && e.b)
                    App::GuardCall("OnTriggerContact", [&] { c->OnTriggerContact(*e.b.Get()); });
            // The handlers just called may have destroyed either collider, so both are checked
            // before the other side is told.
            if (!e.a || !e.b) continue;
            for (auto& r : Receivers(*e.b.Get()))
                if (Component* c = r.Get(); c && c->IsActiveAndEnabled() && e.a)
                    App::GuardCall("OnTriggerContact", [&] { c->OnTriggerContact(*e.a.Get()); });
            continue;
        }
        // A solid contact is reported only if a non-kinematic body takes part. Triggers were
        // handled above and have no such condition.
        if (!dynamicBody(*a) && !dynamicBody(*b)) continue;
        Collision forA;
        forA.collider = b;
        forA.rigidbody = b->Body();
        forA.thisCollider = a;
        forA.contacts = e.points;
        Vector3 sum(0);
        // The overall normal is the direction of the sum: (0, 1, 0) and (1, 0, 0) give about
        // (0.71, 0.71, 0).
        for (auto& p : e.points) sum += p.normal;
        forA.normal = Normalized(sum);
        // The other side's velocity minus one's own. A ball falling at (0, -5, 0) onto a static
        // floor is told (0, 5, 0), and the floor is told (0, -5, 0).
        forA.relativeVelocity = bodyVelocity(forA.rigidbody) - bodyVelocity(a->Body());
        forA.impulse = e.impulseOnA;
        // The same contact from the other side: the colliders trade places and each directed value
        // changes sign.
        Collision forB = forA;
        forB.collider = a;
        forB.rigidbody = a->Body();
        forB.thisCollider = b;
        for (auto& p : forB.contacts) p.normal = -p.normal;
        forB.normal = -forA.normal;
        forB.relativeVelocity = -forA.relativeVelocity;
        forB.impulse = -forA.impulse;
        for (auto& r : Receivers(*a))
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                App::GuardCall("OnCollision", [&] { c->OnCollision(forA); });
        if (!e.b) continue;
        for (auto& r : Receivers(*e.b.Get()))
            if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
                App::GuardCall("OnCollision", [&] { c->OnCollision(forB); });
    }
}

void PhysicsWorld::Step(float deltaTime)
{
    // Written this way so that a NaN is turned away along with zero and negative values.
    if (!(deltaTime > 0)) return;
    // The pair index serves objects leaving the world; the step's own pair changes need none.
    m_bullet->pairs.ForgetIndex();
    Sync();
    ApplyPendingForces(deltaTime);
    // Sync may have taken objects out, and the index must not outlive the pair changes of the
    // coming step.
    m_bullet->pairs.ForgetIndex();
    // With 0 substeps allowed, Bullet advances exactly once by deltaTime and does no interpolation
    // of its own.
    m_bullet->world.stepSimulation(deltaTime, 0, deltaTime);
    // Poses are written before the handlers run, so that those see where things are after the
    // step. Deliver comes last because handlers may change what is registered.
    WriteBack();
    FindBeginContacts();
    Deliver();
}

// ---------------------------------------------------------------- queries

std::optional<RayHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                                                TriggerInteraction triggers) const
{
    // The tests below need a direction of unit length; this turns away a zero one. A negative or
    // NaN distance also gives no hit.
    if (glm::dot(ray.direction, ray.direction) < 0.5f || !(maxDistance >= 0)) return std::nullopt;
    std::optional<RayHit> best;
    float bestDistance = maxDistance;
    for (Collider* c : m_colliders)
    {
        if (!(layerMask & (1u << (c->Owner().Layer() & 31)))) continue;
        if (c->m_isTrigger && triggers == TriggerInteraction::Ignore) continue;
        // A bounding sphere first: most colliders are nowhere near the ray.
        const Vector3 toCenter = c->WorldCenter() - ray.origin;
        const float r = c->BoundingRadius();
        const float along = glm::dot(toCenter, ray.direction);
        // The sphere lies wholly behind the origin, or starts beyond the best hit so far.
        // bestDistance shrinks with every hit, so later colliders are dropped sooner.
        if (along + r < 0 || along - r > bestDistance) continue;
        // Pythagoras gives the squared distance from the centre to the ray. From the origin along
        // X, a centre at (5, 3, 0) gives 34 - 25 = 9; a radius of 2 has the square 4, so the ray
        // misses.
        if (glm::dot(toCenter, toCenter) - along * along > r * r) continue;
        float distance = 0;
        Vector3 normal(0);
        if (!c->IntersectRay(ray, bestDistance, distance, normal)) continue;
        // At equal distances the collider found first, the one earlier in m_colliders, is kept.
        if (best && distance >= bestDistance) continue;
        bestDistance = distance;
        best = RayHit{ray.GetPoint(distance), normal, distance, c};
    }
    return best;
}
} // namespace engine
