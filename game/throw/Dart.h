#pragma once
#include <array>
#include <vector>

#include "game/audio/ProjectAudioChannels.h"
#include "engine/loop/Routine.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Animator;
class CapsuleCollider;
class RigidBody;
} // namespace engine
class Level;
class Player;

// A thrower's dart. It waits in the hand, flies along the thrower's smoothed path at a speed
// growing from 50 to 80 units per second while turning towards each next point, and decides
// what its touches do: knock down enemies and break crates of its thrower's colour, bounce off
// everything else. At the end of its path, or after a bounce, it falls as a loose body and may
// stick into the floor.
class Dart : public engine::Component
{
public:
    static constexpr float INITIAL_SPEED = 50.0f;
    static constexpr float MAXL_SPEED = 80.0f;
    static constexpr float ACCELERATION = 15.0f;
    static constexpr const char* ANIM_DART_WOBBLE = "DartWobble";
    static constexpr const char* LAYER_FLYING = "Ragdoll";
    static constexpr const char* LAYER_LOOSE = "NonHit";

    static void RegisterType();
    // The point midway between the two darts of the last touch between darts.
    static engine::Vector3 LastTouchPoint() { return s_lastTouchPoint; }

    void AttachDart(engine::Transform* attachTo, Player* owner);
    void TraceThrow(const std::vector<engine::Vector3>& positions);
    // One routine carries the whole flight: each pass of its outer loop is one segment, and a
    // finished segment hands over to the next within the same frame.
    engine::Routine TransitionToNextPoint();
    void BounceDart(engine::Vector3 Direction);

    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnTriggerContact(engine::Collider& other) override;
    void OnCollision(const engine::Collision& collision) override;

    // Read by tests and tools.
    Player* OwningPlayer() const { return m_player.Get(); }
    float Speed() const { return m_speed; }
    bool IsFlying() const { return m_flying; }
    const std::vector<engine::Vector3>& RemainingPath() const { return m_path; }
    int ChannelIndex() const { return m_channelIndex; }

    // Authored.
    engine::Ref<engine::SceneObject> m_trail;
    engine::Ref<engine::SceneObject> m_hitParticle;

private:
    static inline engine::Vector3 s_lastTouchPoint{0, 0, 0};
    void SetLayer(const char* layerName);
    void PlayHitSound();

    float m_speed = INITIAL_SPEED;
    engine::Ref<engine::SceneObject> m_handAttach;
    engine::Ref<engine::RigidBody> m_rigidbody;
    engine::Ref<engine::CapsuleCollider> m_collider;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<Player> m_player;
    engine::Ref<Level> m_level;
    std::vector<engine::Vector3> m_path;
    engine::Vector3 m_initialAttachPosition{0, 0, 0};
    float m_angle = 0;
    float m_timeExcess = 0;
    int m_channelIndex = 0;
    // The ten enemy-bank groups of the game's mixer, used in turn for hit sounds.
    std::array<int, 10> m_channels{
        ProjectAudioChannels::CHANNEL_ENEMY_BANK_1, ProjectAudioChannels::CHANNEL_ENEMY_BANK_2,
        ProjectAudioChannels::CHANNEL_ENEMY_BANK_3, ProjectAudioChannels::CHANNEL_ENEMY_BANK_4,
        ProjectAudioChannels::CHANNEL_ENEMY_BANK_5, ProjectAudioChannels::CHANNEL_ENEMY_BANK_6,
        ProjectAudioChannels::CHANNEL_ENEMY_BANK_7, ProjectAudioChannels::CHANNEL_ENEMY_BANK_8,
        ProjectAudioChannels::CHANNEL_ENEMY_BANK_9, ProjectAudioChannels::CHANNEL_ENEMY_BANK_10};
    // Between the start of a flight and its end or a bounce.
    bool m_flying = false;
    // Whether the collider was a trigger when the physics step that reports contacts began.
    bool m_triggerInStep = false;
};
