/*
 * Stores, edits, evaluates and reads keyframed curves. The key list is kept sorted with no two
 * keys at the same time, and both the neighbour lookups and the binary searches depend on that.
 * Evaluate first brings the time into the key range by the wrap mode, then finds the two keys
 * around it and lets EvaluateSegment interpolate between them. The codec tries the shorthand forms
 * first, then reads a key list, sorts it and fills in the tangents that were not authored.
 */
#include "engine/anim/Curve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine
{
namespace
{
// With both handles a third of the way along a segment, the Bézier's time equals its parameter, so
// the curve reduces to a plain cubic Hermite.
constexpr float PLAIN_WEIGHT = 1.0f / 3.0f;

float Slope(const Keyframe& from, const Keyframe& to)
{
    float dt = to.time - from.time;
    return dt != 0 ? (to.value - from.value) / dt : 0.0f;
}

// Maps a time outside the key range into it, measured from the first key. With keys from 1 to 3,
// time 3.5 becomes 1.5 under Loop and 2.5 under PingPong.
float WrapTime(float time, float start, float length, Curve::Wrap wrap)
{
    if (length <= 0) return start;
    switch (wrap)
    {
    case Curve::Wrap::Loop: return start + Repeat(time - start, length);
    case Curve::Wrap::PingPong: return start + PingPong(time - start, length);
    case Curve::Wrap::Clamp: break;
    }
    return std::clamp(time, start, start + length);
}
} // namespace

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

// Both tangents equal the slope between the points, which makes the cubic a straight line: (0, 0)
// to (2, 6) gives slope 3 throughout. Equal times would divide by zero, so they yield a single key
// with the end value.
Curve Curve::Linear(float t0, float v0, float t1, float v1)
{
    if (t0 == t1) return Curve({Keyframe(t0, v1)});
    float slope = (v1 - v0) / (t1 - t0);
    return Curve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1)
{
    if (t0 == t1) return Curve({Keyframe(t0, v1)});
    // The keys' tangents default to 0, which gives the flat ends. From 0 to 1, a quarter of the
    // way along gives about 0.156 and halfway gives 0.5.
    return Curve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

Curve Curve::Constant(float t0, float t1, float value)
{
    if (t0 == t1) return Curve({Keyframe(t0, value)});
    return Curve({Keyframe(t0, value), Keyframe(t1, value)});
}

void Curve::SetKeys(std::vector<Keyframe> keys)
{
    // The sort must be stable: unique keeps the first of each run of equal times, and that has to
    // be the one given first.
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    keys.erase(std::unique(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; }),
               keys.end());
    m_keys = std::move(keys);
}

int Curve::AddKey(const Keyframe& key)
{
    // Finds the first key not earlier than the new one, which is both the place to insert and the
    // only place an equal time can be.
    auto at = std::lower_bound(m_keys.begin(), m_keys.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    if (at != m_keys.end() && at->time == key.time) return -1;
    int index = int(at - m_keys.begin());
    m_keys.insert(at, key);
    return index;
}

int Curve::MoveKey(int index, const Keyframe& key)
{
    if (index < 0 || index >= Length()) return -1;
    // Look for a clash before erasing. Once the old key is gone AddKey must succeed, or the key
    // would be lost. With times 0, 1 and 2, moving key 0 to 1.5 returns index 1.
    for (int i = 0; i < Length(); ++i)
        if (i != index && m_keys[size_t(i)].time == key.time) return -1;
    m_keys.erase(m_keys.begin() + index);
    return AddKey(key);
}

void Curve::RemoveKey(int index)
{
    if (index >= 0 && index < Length()) m_keys.erase(m_keys.begin() + index);
}

void Curve::SmoothTangents(int index, float weight)
{
    if (index < 0 || index >= Length()) return;
    Keyframe& key = m_keys[size_t(index)];
    float tangent = 0;
    // A lone key has no neighbour to take a slope from and gets flat tangents.
    if (Length() >= 2)
    {
        if (index == 0) tangent = Slope(key, m_keys[1]);
        else if (index == Length() - 1) tangent = Slope(m_keys[size_t(index) - 1], key);
        else
        {
            // Slopes of 2 coming in and 4 going out give 3 at weight 0, 3.5 at weight 0.5 and 4 at
            // weight 1.
            float w = std::clamp(weight, -1.0f, 1.0f);
            float incoming = Slope(m_keys[size_t(index) - 1], key);
            float outgoing = Slope(key, m_keys[size_t(index) + 1]);
            tangent = (1.0f - w) * 0.5f * incoming + (1.0f + w) * 0.5f * outgoing;
        }
    }
    key.inTangent = tangent;
    key.outTangent = tangent;
}

void Curve::SmoothAllTangents(float weight)
{
    // Smoothing reads only times and values, not the neighbours' tangents, so the order of this
    // loop does not matter.
    for (int i = 0; i < Length(); ++i) SmoothTangents(i, weight);
}

float Curve::Evaluate(float time) const
{
    if (m_keys.empty()) return 0;
    if (m_keys.size() == 1) return m_keys[0].value;
    float start = m_keys.front().time, end = m_keys.back().time;
    // NaN fails every comparison below, and upper_bound would then return the end iterator, which
    // must not be dereferenced.
    if (std::isnan(time)) return m_keys.front().value;
    if (time < start) time = WrapTime(time, start, end - start, m_preWrap);
    else if (time > end) time = WrapTime(time, start, end - start, m_postWrap);
    // Wrapping can land exactly on an end. Past these two returns the time lies strictly inside
    // the range, so both next and the key before it exist.
    if (time <= start) return m_keys.front().value;
    if (time >= end) return m_keys.back().value;
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return EvaluateSegment(*(next - 1), *next, time);
}

float Curve::EvaluateSegment(const Keyframe& a, const Keyframe& b, float time) const
{
    // An infinite tangent on either side facing this segment makes it a step. The value changes
    // only when the time reaches b, where Evaluate picks the following segment or returns the last
    // key.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    double dt = double(b.time) - double(a.time);
    double s = (double(time) - double(a.time)) / dt;
    // A weight counts only when the key's mode names that side. Clamping to 0..1 keeps the handle
    // inside the segment, which the bisection below needs.
    double wOut = (a.weightedMode & Keyframe::Out) ? std::clamp(double(a.outWeight), 0.0, 1.0) : PLAIN_WEIGHT;
    double wIn = (b.weightedMode & Keyframe::In) ? std::clamp(double(b.inWeight), 0.0, 1.0) : PLAIN_WEIGHT;
    // Tangents are value per unit of time, while the formulas run over s from 0 to 1, so they are
    // scaled by the segment's duration.
    double v0 = a.value, v1 = b.value, m0 = double(a.outTangent) * dt, m1 = double(b.inTangent) * dt;
    // An unweighted segment has a closed form and skips the search. A weighted key whose weight is
    // exactly the default third takes this path too.
    if (wOut == double(PLAIN_WEIGHT) && wIn == double(PLAIN_WEIGHT))
    {
        double s2 = s * s, s3 = s2 * s;
        return float((2 * s3 - 3 * s2 + 1) * v0 + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * v1 + (s3 - s2) * m1);
    }
    // Weighted: a Bézier in both time and value; find the parameter whose time is s. The time
    // polynomial is monotonic for handles within the segment, so bisection converges.
    auto bezier = [](double p0, double p1, double p2, double p3, double u) {
        double r = 1 - u;
        return r * r * r * p0 + 3 * r * r * u * p1 + 3 * r * u * u * p2 + u * u * u * p3;
    };
    double lo = 0, hi = 1;
    // Each pass halves the interval that holds the parameter, so the loop ends after a fixed
    // number of steps with an error far below float precision.
    for (int i = 0; i < 48; ++i)
    {
        double mid = 0.5 * (lo + hi);
        (bezier(0, wOut, 1 - wIn, 1, mid) < s ? lo : hi) = mid;
    }
    double u = 0.5 * (lo + hi);
    // The value handles sit at the same fractions as the time handles, each moved along its key's
    // tangent: an outWeight of 0.5 puts the first one at v0 + 0.5 * m0.
    return float(bezier(v0, v0 + wOut * m0, v1 - wIn * m1, v1, u));
}

namespace
{
Curve::Wrap ReadWrap(const Json& j, LoadContext& ctx)
{
    if (!j.is_string()) ctx.Fail("a wrap mode is \"clamp\", \"loop\" or \"pingPong\"");
    std::string s = j.get<std::string>();
    if (s == "clamp") return Curve::Wrap::Clamp;
    if (s == "loop") return Curve::Wrap::Loop;
    if (s == "pingPong") return Curve::Wrap::PingPong;
    // No return follows, so this function too depends on Fail not coming back.
    ctx.Fail("unknown wrap mode \"" + s + "\" (clamp, loop or pingPong)");
}

float Number(const Json& j, LoadContext& ctx, const char* what)
{
    if (!j.is_number()) ctx.Fail(std::string("expected a number for ") + what);
    return j.get<float>();
}

// Returns true when j was a complete shorthand and out is set. False means an object with none of
// the shorthand keys, which the caller then reads as a key list. If several shorthands are
// present, "linear" wins over "easeInOut", and that over "constant".
bool ReadShorthand(const Json& j, Curve& out, LoadContext& ctx)
{
    auto fourNumbers = [&](const Json& a, const char* what) {
        if (!a.is_array() || a.size() != 4) ctx.Fail(std::string("\"") + what + "\" takes [t0, v0, t1, v1]");
        return std::array<float, 4>{Number(a[0], ctx, what), Number(a[1], ctx, what), Number(a[2], ctx, what),
                                    Number(a[3], ctx, what)};
    };
    if (j.is_number())
    {
        // The 0 to 1 range does not limit the constant: under any wrap mode the curve gives this
        // value at every time.
        out = Curve::Constant(0, 1, j.get<float>());
        return true;
    }
    if (j.is_string())
    {
        std::string s = j.get<std::string>();
        if (s == "linear") out = Curve::Linear(0, 0, 1, 1);
        else if (s == "easeInOut") out = Curve::EaseInOut(0, 0, 1, 1);
        else ctx.Fail("unknown curve \"" + s + "\" (linear or easeInOut, or {\"keys\": [...]})");
        return true;
    }
    if (!j.is_object()) ctx.Fail("expected a curve: {\"keys\": [[t, v, inTangent, outTangent], ...]}");
    if (j.contains("linear"))
    {
        auto v = fourNumbers(j["linear"], "linear");
        out = Curve::Linear(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (j.contains("easeInOut"))
    {
        auto v = fourNumbers(j["easeInOut"], "easeInOut");
        out = Curve::EaseInOut(v[0], v[1], v[2], v[3]);
        return true;
    }
    if (j.contains("constant"))
    {
        out = Curve::Constant(0, 1, Number(j["constant"], ctx, "constant"));
        return true;
    }
    return false;
}
} // namespace

void FieldCodec<Curve>::Read(const Json& j, Curve& out, LoadContext& ctx)
{
    // Read into a local curve and assign at the very end, so that a failure part way leaves out as
    // it was.
    Curve curve;
    if (!ReadShorthand(j, curve, ctx))
    {
        if (!j.contains("keys") || !j["keys"].is_array()) ctx.Fail("a curve needs a list \"keys\"");
        std::vector<Keyframe> keys;
        std::vector<bool> autoTangent;
        for (const Json& k : j["keys"])
        {
            Keyframe key;
            bool smooth = false;
            if (k.is_array())
            {
                if (k.size() != 2 && k.size() != 4) ctx.Fail("a key is [time, value] or [time, value, inTangent, outTangent]");
                key.time = Number(k[0], ctx, "a key's time");
                key.value = Number(k[1], ctx, "a key's value");
                smooth = k.size() == 2;
                if (!smooth)
                {
                    key.inTangent = Number(k[2], ctx, "a key's tangent");
                    key.outTangent = Number(k[3], ctx, "a key's tangent");
                }
            }
            else if (k.is_object())
            {
                if (!k.contains("time") || !k.contains("value")) ctx.Fail("a key needs \"time\" and \"value\"");
                key.time = Number(k["time"], ctx, "time");
                key.value = Number(k["value"], ctx, "value");
                // Giving either tangent turns smoothing off for the key, and the one left out
                // stays 0.
                smooth = !k.contains("inTangent") && !k.contains("outTangent");
                if (k.contains("inTangent")) key.inTangent = Number(k["inTangent"], ctx, "inTangent");
                if (k.contains("outTangent")) key.outTangent = Number(k["outTangent"], ctx, "outTangent");
                if (k.contains("inWeight"))
                {
                    // Authoring a weight is what switches it on; without the flag EvaluateSegment
                    // would ignore it.
                    key.inWeight = Number(k["inWeight"], ctx, "inWeight");
                    key.weightedMode |= Keyframe::In;
                }
                if (k.contains("outWeight"))
                {
                    key.outWeight = Number(k["outWeight"], ctx, "outWeight");
                    key.weightedMode |= Keyframe::Out;
                }
            }
            else ctx.Fail("a key is a list [time, value, ...] or an object");
            // Tangents are left out of this check because an infinite one is a valid step.
            if (!std::isfinite(key.time) || !std::isfinite(key.value)) ctx.Fail("a key's time and value must be finite");
            // SetKeys would silently drop the later key of such a pair. Refusing it here also
            // keeps the curve's indices in step with the order list below.
            for (const Keyframe& earlier : keys)
                if (earlier.time == key.time) ctx.Fail("two keys at time " + std::to_string(key.time));
            keys.push_back(key);
            autoTangent.push_back(smooth);
        }
        // Also replaces tangents that were written out. A "smooth" that is not a boolean counts as
        // false.
        bool smoothAll = j.contains("smooth") && j["smooth"].is_boolean() && j["smooth"].get<bool>();
        // Smoothing looks at the neighbours in time order, so sort first and carry the flags along.
        std::vector<size_t> order(keys.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        // Sorts indices instead of keys: times 2, 0, 1 give the order 1, 2, 0. Curve key i is then
        // authored key order[i], which is how its flag is found again.
        std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
        std::vector<Keyframe> sorted;
        for (size_t i : order) sorted.push_back(keys[i]);
        curve.SetKeys(sorted);
        for (size_t i = 0; i < order.size(); ++i)
            if (smoothAll || autoTangent[order[i]]) curve.SmoothTangents(int(i), 0);
    }
    // Applies to the object shorthands as well. A bare number or string has nowhere to name a wrap
    // mode and keeps Clamp.
    if (j.is_object())
    {
        if (j.contains("preWrap")) curve.SetPreWrap(ReadWrap(j["preWrap"], ctx));
        if (j.contains("postWrap")) curve.SetPostWrap(ReadWrap(j["postWrap"], ctx));
    }
    out = std::move(curve);
}
} // namespace engine
