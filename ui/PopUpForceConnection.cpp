#include "ui/PopUpForceConnection.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/loop/Time.h"
#include "engine/device/Application.h"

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
    // Airplane mode is the device reporting no internet reachability at all.
    if (engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) Close();
    m_timer = CHECK_TIME;
}
} // namespace VLCore::UI
