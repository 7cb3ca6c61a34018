#pragma once
#include <vector>

#include "engine/math/Vector3.h"

// Turns the raw finger path into the drawn (and flown) line: a smooth curve through every point,
// sampled about every segmentSize units of straight distance between neighbouring points.
class LineSmoother
{
public:
    // Input points come out unchanged; between two points d apart lie
    // max(0, trunc(d / segmentSize) - 1) points of the curve, evenly spaced in its parameter.
    static std::vector<engine::Vector3> SmoothLine(const std::vector<engine::Vector3>& inputPoints, float segmentSize);
};
