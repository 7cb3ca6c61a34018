#pragma once
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "progression/UnlockManager.h"

// Dresses a thrower in the equipped cosmetic: the look's template is copied under the anchor
// (the head) when the thrower comes to life and again whenever another cosmetic is equipped.
// Parts of the look drawn in the "TeamColour" material take the thrower's own team colour.
class ThrowerCosmetic : public engine::Component
{
public:
    static constexpr const char* TEAM_COLOUR_MATERIAL = "TeamColour";

    static void RegisterType();

    void OnStart() override;
    void OnDestroy() override;

    // Replaces the worn look with the equipped one.
    void Dress();
    engine::SceneObject* WornLook() const { return m_look.Get(); }

    engine::Ref<engine::SceneObject> m_anchor;
    engine::Ref<engine::MeshRenderer> m_teamRenderer;

private:
    engine::Ref<engine::SceneObject> m_look;
    VLGameplay::UnlockManager::Token m_equippedToken = 0;
    bool m_subscribed = false;
};
