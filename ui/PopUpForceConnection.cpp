#include "ui/PopUpForceConnection.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/loop/Time.h"
#include "startup/Ostrel.h"
#include "startup/OstrelCoreAccess.h"

namespace VLCore::UI
{
void PopUpForceConnection::RegisterType()
{
    auto builder = engine::ComponentRegistry::Instance().Register<PopUpForceConnection>("VLCore.UI.PopUpForceConnection");
    RegisterPopUpActions(builder);
}

void PopUpForceConnection::OnUpdate()
{
    m_timer -= engine::Time::DeltaTime();
    if (m_timer > 0) return;
    Ostrel::CoreAccess* core = Ostrel::Instance().Core();
    if (core && !core->IsAirplaneMode()) Close();
    m_timer = CHECK_TIME;
}
} // namespace VLCore::UI
