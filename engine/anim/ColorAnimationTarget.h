#pragma once
#include "engine/math/Color.h"

namespace engine
{
// What an animation clip's colour curves drive. Components that show a colour (renderers, and
// anything else with a main colour) implement it; the animator finds them on the animated object.
class ColorAnimationTarget
{
public:
    virtual ~ColorAnimationTarget() = default;
    virtual Color AnimatedColor() const = 0;
    virtual void SetAnimatedColor(const Color& color) = 0;
};
} // namespace engine
