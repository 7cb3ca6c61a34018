#pragma once
#include <vector>

#include "engine/content/ComponentRegistry.h"

namespace engine
{
// One key of a Curve: a value at a time, with the slopes the curve leaves it with (inTangent on
// the side of the earlier key, outTangent towards the later one). An infinite tangent holds the
// key's value until the next key (a step). Weights stretch a tangent's handle along the segment:
// 1/3 of the segment is the plain cubic; only the sides named by weightedMode use them.
struct Keyframe
{
    enum WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    float inWeight = 1.0f / 3.0f;
    float outWeight = 1.0f / 3.0f;
    int weightedMode = None;

    Keyframe() = default;
    Keyframe(float t, float v, float in = 0, float out = 0) : time(t), value(v), inTangent(in), outTangent(out) {}
};

// A keyframed curve of one value over time: cubic Hermite between keys (cubic Bézier where a
// segment is weighted). Before the first key and after the last the wrap modes decide: Clamp
// holds the end value, Loop repeats the key range, PingPong runs it back and forth.
class Curve
{
public:
    enum class Wrap { Clamp, Loop, PingPong };

    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends, S-shaped between.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    static Curve Constant(float t0, float t1, float value);

    float Evaluate(float time) const;

    // Inserts a key in time order; returns its index, or -1 (nothing added) when a key already
    // sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Replaces key index with key, re-sorting by time; returns the key's new index. When another
    // key already sits at the new time the curve is left as it was and the result is -1.
    int MoveKey(int index, const Keyframe& key);
    void RemoveKey(int index);
    // Replaces every key at once (sorted by time; of keys sharing a time the first is kept).
    void SetKeys(std::vector<Keyframe> keys);

    // Sets both tangents of key index from its neighbours: a blend of the slope from the previous
    // key and the slope to the next one, weight -1 taking only the incoming slope, +1 only the
    // outgoing one and 0 their mean. An end key takes the slope to its single neighbour. The curve
    // still passes through every key and its slope is continuous at the smoothed key.
    void SmoothTangents(int index, float weight);
    void SmoothAllTangents(float weight = 0);

    const std::vector<Keyframe>& Keys() const { return m_keys; }
    const Keyframe& operator[](int index) const { return m_keys.at(size_t(index)); }
    int Length() const { return int(m_keys.size()); }
    bool Empty() const { return m_keys.empty(); }
    float StartTime() const { return m_keys.empty() ? 0 : m_keys.front().time; }
    float EndTime() const { return m_keys.empty() ? 0 : m_keys.back().time; }

    Wrap PreWrap() const { return m_preWrap; }
    Wrap PostWrap() const { return m_postWrap; }
    void SetPreWrap(Wrap wrap) { m_preWrap = wrap; }
    void SetPostWrap(Wrap wrap) { m_postWrap = wrap; }

private:
    float EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const;
    std::vector<Keyframe> m_keys;
    Wrap m_preWrap = Wrap::Clamp;
    Wrap m_postWrap = Wrap::Clamp;
};

// Authored curves:
//   {"keys": [[t, v], [t, v, inTangent, outTangent], {"time", "value", "inTangent", "outTangent",
//             "inWeight", "outWeight"}, ...], "smooth": true, "preWrap": "clamp", "postWrap": "loop"}
// Keys given as [t, v] alone get smoothed tangents (weight 0), as does every key with "smooth".
// Shorthands: "linear" and "easeInOut" (0 to 1 over 0..1 s), a number (a constant), or
// {"linear": [t0, v0, t1, v1]}, {"easeInOut": [t0, v0, t1, v1]}, {"constant": v}.
template <> struct FieldCodec<Curve>
{
    static void Read(const Json& j, Curve& out, LoadContext& ctx);
};
} // namespace engine
