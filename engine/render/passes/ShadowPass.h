#pragma once
#include <vector>

#include "engine/loop/App.h"
#include "engine/math/Vector3.h"

namespace engine
{
class SceneObject;

// Lays a soft round shadow under every character and crate, so their height above the ground
// and their place on it read at a glance. Casters are the active objects tagged "Enemy" or
// "Crate", those on the "Player" layer, and every rigid body that is not part of a larger body
// (a ragdoll's root, a dart); an object inside another caster adds no shadow of its own. The
// shadow sits under the lowest point of the caster's meshes, a little wider than their footprint.
// Drawn through the renderer's back end between the scene and the interface.
class ShadowPass : public AppService
{
public:
    static constexpr float OPACITY = 0.38f;
    // Footprints wider than this are scenery (a floor that happens to be a body), not casters.
    static constexpr float MAX_RADIUS = 3.0f;
    // The shadow reaches a little beyond the footprint so that it shows around it.
    static constexpr float SPREAD = 1.4f;
    static constexpr float MARGIN = 0.1f;

    struct Shadow
    {
        Vector3 center;
        float radius;
    };

    explicit ShadowPass(App& app);
    ~ShadowPass() override;

    // The shadows of the current scene, as the next frame draws them.
    std::vector<Shadow> Collect() const;
    static bool IsCaster(const SceneObject& object);

private:
    static bool IsCaster(const SceneObject& object, int playerLayer);
    App& m_app;
    int m_token = 0;
};
} // namespace engine
