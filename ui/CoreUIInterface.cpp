/*
 * Registers the component under a string name and ties its template paths and canvas reference to
 * field names, which are strings separate from the C++ members.
 */
#include "ui/CoreUIInterface.h"

#include "engine/content/ComponentRegistry.h"

namespace VLCore::UI
{
void CoreUIInterface::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CoreUIInterface>("VLCore.UI.CoreUIInterface")
        .Field("m_debugMenu", &CoreUIInterface::m_debugMenu)
        .Field("m_infoPopUp", &CoreUIInterface::m_infoPopUp)
        .Field("m_forceConnectionPopUp", &CoreUIInterface::m_forceConnectionPopUp)
        .Field("m_canvas", &CoreUIInterface::m_canvas);
}
} // namespace VLCore::UI
