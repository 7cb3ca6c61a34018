#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
// A half-line: an origin and a unit direction (Ray normalises what it is given).
struct Ray
{
    Vector3 origin{0, 0, 0};
    Vector3 direction{0, 0, 1};

    Ray() = default;
    Ray(const Vector3& o, const Vector3& d) : origin(o), direction(Normalized(d)) {}
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
} // namespace engine
