#pragma once
#include "engine/scene/Component.h"

namespace VLGameplay
{
// Removes its object m_killTime seconds of game time after the object is created (effects
// and debris that clean up after themselves).
class KillMePlease : public engine::Component
{
public:
    float m_killTime = 0;

    void OnCreate() override;

    static void RegisterType();

private:
    engine::Routine DestroyLater();
};
} // namespace VLGameplay
