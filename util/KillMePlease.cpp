/*
 * Starts a routine when the component is created, which waits m_killTime seconds and then destroys
 * the whole owning object, not just this component.
 */
#include "util/KillMePlease.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/loop/App.h"

namespace VLGameplay
{
void KillMePlease::OnCreate() { StartRoutine(DestroyLater()); }

engine::Routine KillMePlease::DestroyLater()
{
    co_await engine::WaitSeconds{m_killTime};
    engine::App::Current().Destroy(Owner());
}

void KillMePlease::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<KillMePlease>("VLGameplay.KillMePlease")
        .Field("m_killTime", &KillMePlease::m_killTime);
}
} // namespace VLGameplay
