#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/Curve.h"

namespace engine
{
// What a clip's curve drives on the object it names. Rotation is in local Euler degrees; Active
// switches the object on while the curve is above 0.5; the colour goes to the object's colour
// targets (its renderers).
enum class AnimatedProperty
{
    PositionX, PositionY, PositionZ,
    RotationX, RotationY, RotationZ,
    ScaleX, ScaleY, ScaleZ,
    Active,
    ColorR, ColorG, ColorB, ColorA,
};

// A curve of a clip and where it goes: path "" is the animated object itself, "Arm/Hand" a
// descendant found by names.
struct ClipCurve
{
    std::string path;
    AnimatedProperty property;
    Curve curve;
};

struct AnimationEvent
{
    float time = 0;
    std::string name;
};

// A clip: curves over the local placement, active state and colour of an object and its
// descendants, named events at given times, a length and whether it loops.
// content/animations/NAME.json:
//   {"length": 1.0, "loop": true,
//    "curves": {"": {"position.y": CURVE}, "Arm/Hand": {"rotation.z": CURVE, "color.a": CURVE}},
//    "events": [{"time": 0.4, "name": "ThrowDart"}]}
// Properties: position.x|y|z, rotation.x|y|z, scale.x|y|z, active, color.r|g|b|a. Without
// "length" the clip lasts until its last key or event.
class AnimationClip
{
public:
    explicit AnimationClip(std::string name = "") : m_name(std::move(name)) {}

    // Reports faults through ctx (ContentError naming the file).
    static std::shared_ptr<AnimationClip> FromJson(const Json& j, const std::string& name, LoadContext& ctx);

    const std::string& Name() const { return m_name; }
    float Length() const;
    // An explicit length; a negative value goes back to the length of the keys and events.
    void SetLength(float seconds) { m_length = seconds; }
    bool Loop() const { return m_loop; }
    void SetLoop(bool loop) { m_loop = loop; }

    // Replaces the curve for this path and property, or adds it.
    void SetCurve(const std::string& path, AnimatedProperty property, Curve curve);
    void AddEvent(float time, const std::string& name);
    const std::vector<ClipCurve>& Curves() const { return m_curves; }
    const std::vector<AnimationEvent>& Events() const { return m_events; }

    static std::optional<AnimatedProperty> ParseProperty(const std::string& name);
    static const char* PropertyName(AnimatedProperty property);

private:
    std::string m_name;
    float m_length = -1;
    bool m_loop = false;
    std::vector<ClipCurve> m_curves;
    std::vector<AnimationEvent> m_events; // in time order
};
} // namespace engine
