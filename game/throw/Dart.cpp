/*
 * Flies a thrown dart along a list of points, decides what its touches do, and hands it to physics
 * when the flight ends. AttachDart puts the dart in a hand; TraceThrow makes it a kinematic
 * trigger and starts the TransitionToNextPoint routine; the end of the path or BounceDart turns it
 * into a loose, solid body. In flight, OnTriggerContact applies the colour rules to enemies, darts
 * and crates, while OnCollision deals with floors and crates once the dart is solid. OnPhysicsStep
 * records which of the two modes a step began in.
 */
#include "game/throw/Dart.h"

#include <algorithm>

#include "startup/Velorn.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Project.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/loop/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "game/flow/GameplayEvents.h"
#include "game/flow/Level.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/throw/Player.h"

using engine::Vector3;

namespace
{
const Vector3 WORLD_FORWARD(0, 0, 1);
const Vector3 WORLD_UP(0, 1, 0);
// Tip within about 31.8 degrees of straight down.
constexpr float STICK_DOT = -0.85f;
constexpr float END_MAX_ANGULAR_VELOCITY = 10.0f;
constexpr float END_PUSH = 5.0f;
constexpr float END_SPIN = 25.0f;
constexpr float BOUNCE_PUSH = 10.0f;
// Yaw closes on the segment's heading at (error x speed / TURN_DIVISOR) degrees per second.
constexpr float TURN_DIVISOR = 5.0f;

RagdollColours ColourOf(const Player* player) { return player ? player->RagdollColour() : RagdollColours::NONE; }
} // namespace

void Dart::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Dart>("Dart")
        .Field("m_trail", &Dart::m_trail)
        .Field("m_hitParticle", &Dart::m_hitParticle);
}

void Dart::OnCreate()
{
    // The authored offset from the hand, read before any throw moves the dart; AttachDart puts it
    // back.
    m_initialAttachPosition = GetTransform().LocalPosition();
    m_rigidbody.Reset(GetComponent<engine::RigidBody>());
    m_collider.Reset(GetComponent<engine::CapsuleCollider>());
    m_animator.Reset(GetComponent<engine::Animator>());
    m_level.Reset(FindInSelfOrAncestors<Level>());
    if (Level* level = m_level.Get()) level->RegisterDart(this);
    else engine::Log::Warning("Dart \"" + Name() + "\" is outside any level");
}

void Dart::SetLayer(const char* layerName)
{
    const int layer = engine::Project::Instance().NameToLayer(layerName);
    // An unknown layer name leaves the dart on the layer it had.
    if (layer < 0)
    {
        engine::Log::Error(std::string("Dart: the project has no layer \"") + layerName + "\"");
        return;
    }
    Owner().SetLayer(layer);
}

void Dart::AttachDart(engine::Transform* attachTo, Player* owner)
{
    m_handAttach.Reset(attachTo ? &attachTo->Owner() : nullptr);
    // The first thrower to name itself owns the dart for good.
    if (!m_player && owner) m_player.Reset(owner);
    if (attachTo) GetTransform().SetParent(attachTo, false);
    GetTransform().SetLocalPosition(m_initialAttachPosition);
    GetTransform().SetLocalRotation(engine::Quat::Identity());
    if (Level* level = m_level.Get()) level->RegisterDart(this);
    if (engine::SceneObject* trail = m_trail.Get()) trail->SetActive(false);
}

void Dart::TraceThrow(const std::vector<Vector3>& positions)
{
    m_path = positions;
    if (m_path.empty())
    {
        // Nothing to fly along: the dart stays where it is.
        engine::Log::Warning("Dart \"" + Name() + "\" was thrown without a path");
        return;
    }
    // Out of the hand and under the level, so the thrower's later movement does not drag the dart
    // along.
    if (Level* level = m_level.Get()) GetTransform().SetParent(&level->GetTransform(), true);
    GetTransform().SetPosition(m_path[0]);
    // Ends a flight still running, or two routines would both set the position.
    StopAllRoutines();
    m_speed = INITIAL_SPEED;
    if (engine::SceneObject* trail = m_trail.Get()) trail->SetActive(true);
    if (engine::Animator* animator = m_animator.Get()) animator->SetEnabled(false);
    // Kinematic and trigger together: the routine alone places the dart, and touches are reported
    // without pushing it.
    if (engine::RigidBody* body = m_rigidbody.Get()) body->SetIsKinematic(true);
    SetLayer(LAYER_FLYING);
    if (engine::CapsuleCollider* collider = m_collider.Get()) collider->SetIsTrigger(true);
    m_flying = true;
    StartRoutine(TransitionToNextPoint());
}

engine::Routine Dart::TransitionToNextPoint()
{
    engine::Transform& t = GetTransform();
    for (;;)
    {
        // Finished segments are erased from the front, so one remaining point means the end was
        // reached. A path thrown with a single point drops at once.
        if (m_path.size() < 2)
        {
            // The path is over: the dart drops as a loose body.
            m_flying = false;
            GameplayEvents::SendDartFinishedPathEvent(m_player.Get());
            if (Level* level = m_level.Get()) level->DartFinishedTracing(this);
            if (engine::CapsuleCollider* collider = m_collider.Get()) collider->SetIsTrigger(false);
            if (engine::RigidBody* body = m_rigidbody.Get())
            {
                body->SetIsKinematic(false);
                // The spin cap is in place before the torque below is applied.
                body->SetMaxAngularVelocity(END_MAX_ANGULAR_VELOCITY);
                body->ApplyForce(t.Forward() * END_PUSH, engine::Push::NewtonSeconds);
                body->ApplyTorque(t.Right() * END_SPIN, engine::Push::NewtonSeconds);
            }
            SetLayer(LAYER_LOOSE);
            co_return;
        }

        // The segment starts where the dart is, which after a skipped segment is not m_path[0].
        const Vector3 start = t.Position();
        const Vector3 end = m_path[1];
        const Vector3 look = end - start;
        // The duration is fixed with the speed at the start of the segment; speed gained on the
        // way shortens the next one. A zero-length segment takes 0 seconds and is passed below
        // before anything divides by time.
        const float time = engine::Magnitude(end - start) / m_speed;
        float timer = m_timeExcess;
        m_angle = engine::SignedAngle(WORLD_FORWARD, t.Forward(), WORLD_UP);

        for (;;)
        {
            // No frame is awaited on this branch, so short segments can be used up within one
            // frame. With 0.12 s on the timer of a 0.1 s segment, 0.02 s is carried over; a next
            // segment of 0.01 s is then skipped whole and 0.01 s goes on to the one after.
            if (timer >= time)
            {
                // The overshoot of this frame is carried into the next segment, which starts now.
                m_timeExcess = timer - time;
                m_path.erase(m_path.begin());
                break;
            }
            const float delta = engine::Time::DeltaTime();
            timer += delta;
            t.SetPosition(engine::Lerp(start, end, timer / time));
            // At speed 10, an error of 30 degrees and a frame of 0.02 s turn the dart by 30 x 0.02
            // x 2 = 1.2 degrees. Only yaw is steered, so the dart stays level on a path that
            // climbs or falls.
            m_angle += engine::SignedAngle(t.Forward(), look, WORLD_UP) * delta * (m_speed / TURN_DIVISOR);
            t.SetRotation(engine::AngleAxis(m_angle, WORLD_UP));
            m_speed = std::min(m_speed + delta * ACCELERATION, MAXL_SPEED);
            co_await engine::NextFrame{};
        }
    }
}

void Dart::BounceDart(Vector3 Direction)
{
    // The flight routine must end first, or it would go on setting the position against the push.
    StopAllRoutines();
    m_flying = false;
    if (engine::CapsuleCollider* collider = m_collider.Get()) collider->SetIsTrigger(false);
    if (engine::RigidBody* body = m_rigidbody.Get())
    {
        body->SetIsKinematic(false);
        // Direction is not normalised: the callers pass the offset between two objects, so a gap
        // of 0.5 gives a push of 5 and a gap of 1 gives 10.
        body->ApplyForce(Direction * BOUNCE_PUSH, engine::Push::NewtonSeconds);
    }
    // A bounced dart does not report to its level: no restart hint follows a bounce.
    GameplayEvents::SendDartFinishedPathEvent(m_player.Get());
    SetLayer(LAYER_LOOSE);
}

void Dart::OnPhysicsStep()
{
    engine::CapsuleCollider* own = m_collider.Get();
    // Recorded per step because BounceDart clears the trigger flag while contacts are still being
    // handed out.
    m_triggerInStep = own && own->IsTrigger();
}

void Dart::OnTriggerContact(engine::Collider& other)
{
    // Only touches found while the dart flew as a trigger decide hits; a loose dart works
    // through solid collisions. A touch found in flight still counts when an earlier handler of
    // the same step has bounced this dart (two darts told of one touch both run it).
    if (!m_triggerInStep) return;

    engine::SceneObject& otherObject = other.Owner();
    const RagdollColours ownerColour = ColourOf(m_player.Get());

    NPC* npc = otherObject.FindInSelfOrAncestors<NPC>();
    // An enemy that has just fallen off its crate is immune for a moment, so the dart that broke
    // the crate does not knock it down in passing.
    if (npc && !npc->IsDead() && !npc->IsImmune())
    {
        // Still standing on its crate: the crate must break first.
        if (npc->Crate()) return;
        if (npc->RagdollColour() == ownerColour)
        {
            // Moves on before PlayHitSound reads it, so successive hits take channels in turn;
            // with three channels, 2 is followed by 0.
            m_channelIndex = (m_channelIndex + 1) % int(m_channels.size());
            npc->KillNPC(GetTransform().Forward());
            PlayHitSound();
        }
        else
        {
            // Towards the enemy, unlike the other bounces.
            BounceDart(npc->GetTransform().Position() - GetTransform().Position());
        }
        return;
    }

    if (Dart* otherDart = otherObject.GetComponent<Dart>())
    {
        const Vector3 here = GetTransform().Position();
        const Vector3 there = otherDart->GetTransform().Position();
        // Stored before the event goes out, because GameScreen reads it to place the collision
        // mark. Both positions are also read before either bounce, so the two pushes are exact
        // opposites.
        s_lastTouchPoint = (here + there) * 0.5f;
        BounceDart(here - there);
        otherDart->BounceDart(there - here);
        GameplayEvents::SendDartsCollidedEvent();
        return;
    }

    if (::Crate* crate = otherObject.GetComponent<::Crate>())
    {
        if (crate->CrateColour() == ownerColour)
        {
            // A matching crate does not stop the dart: it flies on along its path and shows no hit
            // burst.
            crate->BreakCrate();
            return;
        }
        BounceDart(GetTransform().Position() - crate->GetTransform().Position());
    }
    if (engine::SceneObject* hit = m_hitParticle.Get()) hit->SetActive(true);
}

void Dart::OnCollision(const engine::Collision& collision)
{
    engine::CapsuleCollider* own = m_collider.Get();
    if (!own || own->IsTrigger() || !collision.collider) return;
    engine::SceneObject& other = collision.Object();
    if (other.HasTag("Floor"))
    {
        // A tip pointing straight down at a level floor gives -1 and sticks; one tilted 45 degrees
        // gives about -0.71 and the dart stays loose.
        if (engine::Dot(GetTransform().Forward(), other.GetTransform().Up()) < STICK_DOT)
        {
            if (engine::RigidBody* body = m_rigidbody.Get()) body->SetIsKinematic(true);
            if (engine::Animator* animator = m_animator.Get())
            {
                // TraceThrow switched the animator off for the flight, so it has to be on again
                // before the wobble can play.
                animator->SetEnabled(true);
                animator->Play(ANIM_DART_WOBBLE);
            }
        }
        return;
    }
    // A loose dart still breaks a crate of its owner's colour; other crates are left to the solid
    // collision.
    if (::Crate* crate = other.GetComponent<::Crate>())
        if (crate->CrateColour() == ColourOf(m_player.Get())) crate->BreakCrate();
}

void Dart::PlayHitSound()
{
    auto* audio = VLCore::Ostrel::Instance().Audio();
    const VLAudio::AudioSoundList* sounds = audio ? audio->AudioSoundList() : nullptr;
    // Checked before the draw, since an empty list has no valid index. The upper bound of Range is
    // exclusive: four sounds give 0 to 3.
    if (!sounds || sounds->EnemyHit.empty()) return;
    const int index = engine::Random::Range(0, int(sounds->EnemyHit.size()));
    VLCore::Velorn::PlaySFX(sounds->EnemyHit[size_t(index)], 0, true, false, nullptr,
                            ProjectAudioChannels::Resolve(m_channels[size_t(m_channelIndex)]), 1.0f);
}
