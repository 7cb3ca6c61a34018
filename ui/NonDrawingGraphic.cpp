/*
 * Registers the component under its type name, with the inherited raycast switch as its one field.
 */
#include "ui/NonDrawingGraphic.h"

#include "engine/content/ComponentRegistry.h"

namespace VLCore::UI
{
void NonDrawingGraphic::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<NonDrawingGraphic>("VLCore.UI.NonDrawingGraphic")
        .Field("m_raycastTarget", &NonDrawingGraphic::m_raycastTarget);
}
} // namespace VLCore::UI
