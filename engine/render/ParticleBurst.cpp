/*
 * Runs a burst on the CPU: Play creates the particles, PrepareFrame moves them through Simulate at
 * most once per frame number, and Draw hands Vertices to the back end. Particles hold world
 * positions, so those in the air do not follow the object. Colour, size and fade are worked out at
 * draw time and affect a running burst, while count, speed and seed wait for the next Play.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/Time.h"

namespace engine
{
void ParticleBurst::RegisterType()
{
    auto builder = ComponentRegistry::Instance().Register<ParticleBurst>("ParticleBurst");
    RegisterDrawableFields(builder);
    builder.Field("m_count", &ParticleBurst::m_count)
        .Field("m_color", &ParticleBurst::m_color)
        .Field("m_speed", &ParticleBurst::m_speed)
        .Field("m_speedSpread", &ParticleBurst::m_speedSpread)
        .Field("m_lifetime", &ParticleBurst::m_lifetime)
        .Field("m_size", &ParticleBurst::m_size)
        .Field("m_sizeOverLifetime", &ParticleBurst::m_sizeOverLifetime)
        .Field("m_fadeOut", &ParticleBurst::m_fadeOut)
        .Field("m_gravity", &ParticleBurst::m_gravity)
        .Field("m_playOnEnable", &ParticleBurst::m_playOnEnable)
        .Field("m_seed", &ParticleBurst::m_seed)
        .Action("Play", &ParticleBurst::Play)
        .Action("Stop", &ParticleBurst::Stop);
}

uint32_t ParticleBurst::NextRandom()
{
    // xorshift32: small, fast and the same on every platform.
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    return m_state;
}

// Keeps the top 24 bits, which a float holds exactly. The largest result is 16777215 / 16777216,
// whereas dividing all 32 bits could round up to 1.
float ParticleBurst::NextUnit() { return float(NextRandom() >> 8) / 16777216.0f; }

void ParticleBurst::Play()
{
    ++m_plays;
    // Unsigned arithmetic wraps, so a negative seed is fine too. The same seed and play number
    // repeat a burst.
    m_state = uint32_t(m_seed) * 2654435761u + uint32_t(m_plays) * 40503u;
    // Xorshift never leaves state 0, and every particle would fly along (0, 0, -1).
    if (m_state == 0) m_state = 1;
    m_particles.clear();
    if (m_lifetime <= 0) return;
    Vector3 origin = GetTransform().Position();
    int count = std::max(0, m_count);
    m_particles.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
    {
        // A uniform direction on the sphere.
        float z = NextUnit() * 2.0f - 1.0f;
        float angle = NextUnit() * 6.2831853f;
        // The radius keeps the direction at length 1: z = 0.6 gives r = 0.8. The max guards the
        // root against a rounding error below zero.
        float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        Vector3 direction(r * std::cos(angle), r * std::sin(angle), z);
        // Speed 3 with spread 0.3 ranges from 2.1 to 3.9.
        float speed = m_speed * (1.0f + m_speedSpread * (NextUnit() * 2.0f - 1.0f));
        m_particles.push_back(Particle{origin, direction * speed, 0});
    }
    // This frame's advance is already due for particles born this frame.
    m_preparedFrame = Time::FrameCount();
}

void ParticleBurst::Simulate(float deltaTime)
{
    Vector3 gravity(0, -9.81f * m_gravity, 0);
    for (Particle& p : m_particles)
    {
        p.age += deltaTime;
        // Velocity changes before position, so a step already moves with the new velocity.
        p.velocity += gravity * deltaTime;
        p.position += p.velocity * deltaTime;
    }
    std::erase_if(m_particles, [this](const Particle& p) { return p.age >= m_lifetime; });
}

std::vector<ParticleVertex> ParticleBurst::Vertices() const
{
    std::vector<ParticleVertex> out;
    out.reserve(m_particles.size());
    Color tint = m_color * MaterialColor();
    for (const Particle& p : m_particles)
    {
        float life = m_lifetime > 0 ? std::clamp(p.age / m_lifetime, 0.0f, 1.0f) : 1.0f;
        Color c = tint;
        if (m_fadeOut) c.a *= 1.0f - life;
        out.push_back(ParticleVertex{p.position, m_size * m_sizeOverLifetime.Evaluate(life), c});
    }
    return out;
}

void ParticleBurst::PrepareFrame()
{
    // A burst played during this frame shows its first positions before moving.
    if (m_preparedFrame == Time::FrameCount()) return;
    m_preparedFrame = Time::FrameCount();
    if (!m_particles.empty()) Simulate(Time::DeltaTime());
}

void ParticleBurst::Draw(RenderBackend& backend)
{
    if (!m_particles.empty()) backend.DrawParticles(Vertices());
}

void ParticleBurst::OnEnable()
{
    Drawable::OnEnable();
    if (m_playOnEnable) Play();
}
} // namespace engine
