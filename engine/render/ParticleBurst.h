#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/Curve.h"
#include "engine/render/Drawable.h"
#include "engine/render/RenderBackend.h"

namespace engine
{
// A short burst of particles thrown out from its object in all directions (a hit, a crate
// breaking). Simulated on the CPU in game time; every particle lives exactly m_lifetime seconds,
// so the burst is over m_lifetime after Play. Its own generator (seeded by m_seed and the play
// count) keeps bursts repeatable without drawing from the game's shared random sequence.
class ParticleBurst : public Drawable
{
public:
    struct Particle
    {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
    };

    static void RegisterType();

    // Starts a new burst at the object's world position (replacing what is still in the air).
    void Play();
    void Stop() { m_particles.clear(); }
    bool IsPlaying() const { return !m_particles.empty(); }
    // Moves the particles on by deltaTime seconds and drops those past their lifetime.
    void Simulate(float deltaTime);
    const std::vector<Particle>& Particles() const { return m_particles; }
    // The particles as drawn: faded and sized by their age.
    std::vector<ParticleVertex> Vertices() const;

    void PrepareFrame() override;
    void Draw(RenderBackend& backend) override;
    void OnEnable() override;

    int m_count = 20;
    Color m_color = Color::White();
    float m_speed = 3;
    float m_speedSpread = 0.3f; // each particle's speed varies by up to this fraction
    float m_lifetime = 0.6f;
    float m_size = 0.2f;
    Curve m_sizeOverLifetime = Curve::Constant(0, 1, 1);
    bool m_fadeOut = true; // alpha falls to 0 over the lifetime
    float m_gravity = 0;   // multiple of 9.81 m/s^2 downwards
    bool m_playOnEnable = false;
    int m_seed = 1;

private:
    uint32_t NextRandom();
    float NextUnit(); // [0, 1)
    std::vector<Particle> m_particles;
    uint32_t m_state = 1;
    int m_plays = 0;
    int64_t m_preparedFrame = -1;
};
} // namespace engine
