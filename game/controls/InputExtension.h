#pragma once
#include "engine/math/Vector3.h"

// Pointer positions measured in screen widths.
class InputExtension
{
public:
    // The pointer's screen position with both coordinates divided by the screen's width, so one
    // unit is the screen's width on both axes.
    static engine::Vector2 unescaledMousePosition();
};
