/*
 * Builds animation clips, either call by call through SetCurve and AddEvent or in one go from
 * JSON. FromJson checks the shape of each entry, reports problems through the load context and
 * feeds the same two methods, so loaded and hand-built clips obey the same rules: one curve per
 * path and property, and events sorted by time.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{
struct PropertyEntry
{
    const char* name;
    AnimatedProperty property;
};
// Serves both directions, parsing and naming. A property missing here is rejected by FromJson and
// named "?" by PropertyName.
constexpr PropertyEntry PROPERTIES[] = {
    {"position.x", AnimatedProperty::PositionX}, {"position.y", AnimatedProperty::PositionY},
    {"position.z", AnimatedProperty::PositionZ}, {"rotation.x", AnimatedProperty::RotationX},
    {"rotation.y", AnimatedProperty::RotationY}, {"rotation.z", AnimatedProperty::RotationZ},
    {"scale.x", AnimatedProperty::ScaleX},       {"scale.y", AnimatedProperty::ScaleY},
    {"scale.z", AnimatedProperty::ScaleZ},       {"active", AnimatedProperty::Active},
    {"color.r", AnimatedProperty::ColorR},       {"color.g", AnimatedProperty::ColorG},
    {"color.b", AnimatedProperty::ColorB},       {"color.a", AnimatedProperty::ColorA},
};

// "." and the empty path mean the same object, so both are stored as the empty path and cannot
// produce two curves for one property.
std::string NormalisePath(const std::string& path) { return path == "." ? std::string() : path; }
} // namespace

std::optional<AnimatedProperty> AnimationClip::ParseProperty(const std::string& name)
{
    for (const auto& e : PROPERTIES)
        if (name == e.name) return e.property;
    return std::nullopt;
}

const char* AnimationClip::PropertyName(AnimatedProperty property)
{
    for (const auto& e : PROPERTIES)
        if (e.property == property) return e.name;
    return "?";
}

float AnimationClip::Length() const
{
    // A negative m_length means that no length was set. The clip then ends with its last curve or
    // event: curves ending at 1.5 and an event at 2.0 give 2.0, and an empty clip gives 0.
    if (m_length >= 0) return m_length;
    float end = 0;
    for (const auto& c : m_curves) end = std::max(end, c.curve.EndTime());
    for (const auto& e : m_events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SetCurve(const std::string& path, AnimatedProperty property, Curve curve)
{
    std::string p = NormalisePath(path);
    for (auto& c : m_curves)
        if (c.path == p && c.property == property)
        {
            c.curve = std::move(curve);
            return;
        }
    m_curves.push_back({p, property, std::move(curve)});
}

void AnimationClip::AddEvent(float time, const std::string& name)
{
    // upper_bound places the new event behind those with the same time, so simultaneous events
    // keep the order in which they were added.
    auto at = std::upper_bound(m_events.begin(), m_events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    m_events.insert(at, AnimationEvent{time, name});
}

// The code after each Fail relies on that call not returning; the property, for one, is
// dereferenced right after its check.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const Json& j, const std::string& name, LoadContext& ctx)
{
    if (!j.is_object()) ctx.Fail("a clip is an object {\"curves\": {...}, \"events\": [...]}");
    auto clip = std::make_shared<AnimationClip>(name);
    // Unknown entries are refused, so a misspelt "lenght" fails the load instead of being ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "length" && it.key() != "loop" && it.key() != "curves" && it.key() != "events")
            ctx.Fail("unknown clip entry \"" + it.key() + "\" (length, loop, curves, events)");
    if (j.contains("loop"))
    {
        if (!j["loop"].is_boolean()) ctx.Fail("\"loop\" is true or false");
        clip->m_loop = j["loop"].get<bool>();
    }
    if (j.contains("curves"))
    {
        const Json& curves = j["curves"];
        if (!curves.is_object()) ctx.Fail("\"curves\" maps object paths to {\"property\": curve}");
        for (auto path = curves.begin(); path != curves.end(); ++path)
        {
            if (!path.value().is_object()) ctx.Fail("the curves of \"" + path.key() + "\" are {\"property\": curve}");
            for (auto prop = path.value().begin(); prop != path.value().end(); ++prop)
            {
                auto property = ParseProperty(prop.key());
                if (!property)
                    ctx.Fail("unknown property \"" + prop.key() +
                             "\" (position.x|y|z, rotation.x|y|z, scale.x|y|z, active, color.r|g|b|a)");
                // The context's field names the curve while the codec reads it, for example
                // "curves/Arm/position.x", and is put back afterwards so that later messages do
                // not carry this curve's name.
                std::string saved = ctx.field;
                ctx.field = "curves/" + path.key() + "/" + prop.key();
                Curve curve;
                FieldCodec<Curve>::Read(prop.value(), curve, ctx);
                ctx.field = saved;
                clip->SetCurve(path.key(), *property, std::move(curve));
            }
        }
    }
    if (j.contains("events"))
    {
        if (!j["events"].is_array()) ctx.Fail("\"events\" is a list of {\"time\", \"name\"}");
        for (const Json& e : j["events"])
        {
            if (!e.is_object() || !e.contains("time") || !e["time"].is_number() || !e.contains("name") ||
                !e["name"].is_string() || e["name"].get<std::string>().empty())
                ctx.Fail("an event is {\"time\": seconds, \"name\": \"Handler\"}");
            float t = e["time"].get<float>();
            if (!std::isfinite(t) || t < 0) ctx.Fail("an event's time must be 0 or more");
            clip->AddEvent(t, e["name"].get<std::string>());
        }
    }
    // Handled after the events because each of them is checked against the length. An event
    // exactly at the end is accepted, and curves are not checked, so their keys may run past it.
    if (j.contains("length"))
    {
        if (!j["length"].is_number() || j["length"].get<float>() < 0) ctx.Fail("\"length\" is seconds, 0 or more");
        clip->m_length = j["length"].get<float>();
        for (const auto& e : clip->m_events)
            if (e.time > clip->m_length)
                ctx.Fail("event \"" + e.name + "\" at " + std::to_string(e.time) + " s lies beyond the clip's length");
    }
    return clip;
}
} // namespace engine
