#include "game/throw/LineSmoother.h"

#include "engine/anim/Curve.h"

std::vector<engine::Vector3> LineSmoother::SmoothLine(const std::vector<engine::Vector3>& inputPoints, float segmentSize)
{
    const int n = int(inputPoints.size());
    std::vector<engine::Vector3> output;
    if (n == 0) return output;

    // One curve per axis, keyed at the point's index, all keys set at once.
    engine::Curve curves[3];
    for (int axis = 0; axis < 3; ++axis)
    {
        std::vector<engine::Keyframe> keys;
        keys.reserve(size_t(n));
        for (int i = 0; i < n; ++i) keys.emplace_back(float(i), inputPoints[size_t(i)][axis]);
        curves[axis].SetKeys(std::move(keys));
        for (int i = 0; i < n; ++i) curves[axis].SmoothTangents(i, 0.0f);
    }

    for (int i = 0; i < n; ++i)
    {
        const engine::Vector3& from = inputPoints[size_t(i)];
        output.push_back(from);
        if (i + 1 >= n) break;
        const float d = engine::Distance(from, inputPoints[size_t(i + 1)]);
        // A non-positive or non-finite segment size would ask for no or endless samples: none.
        if (!(segmentSize > 0.0f)) continue;
        const float ratio = d / segmentSize;
        if (!(ratio < 1e6f)) continue;
        const int segments = int(ratio);
        for (int s = 1; s < segments; ++s)
        {
            const float t = float(s) / float(segments) + float(i);
            output.emplace_back(curves[0].Evaluate(t), curves[1].Evaluate(t), curves[2].Evaluate(t));
        }
    }
    return output;
}
