#pragma once
#include "engine/ui/Graphic.h"

namespace VLCore::UI
{
// An interface graphic that draws nothing: it only gives its rectangle to the press hit test,
// so an invisible area can take presses (the renderer draws images and texts, and this is
// neither).
class NonDrawingGraphic : public engine::Graphic
{
public:
    static void RegisterType();
};
} // namespace VLCore::UI
