/*
 * Resolves a state's name to the engine's hash and reads states from authored data, given as a
 * bare name or as an object with optional flags.
 */
#include "ui/UIAnimState.h"

#include "engine/anim/Animator.h"

namespace VLCore::UI
{
int32_t UIAnimState::GetAnimNameHash() const
{
    // Cached in a mutable field, so code that renames a state must set it back to -1.
    if (animationNameHash == -1) animationNameHash = engine::Animator::StringToHash(animationName);
    return animationNameHash;
}
} // namespace VLCore::UI

namespace engine
{
void FieldCodec<VLCore::UI::UIAnimState>::Read(const Json& j, VLCore::UI::UIAnimState& out, LoadContext& ctx)
{
    if (j.is_string())
    {
        out = VLCore::UI::UIAnimState{j.get<std::string>()};
        return;
    }
    if (!j.is_object() || !j.contains("animationName")) ctx.Fail("expected {\"animationName\": ...} or a state name");
    // Starting from defaults clears any old flags and cached hash.
    out = VLCore::UI::UIAnimState{};
    FieldCodec<std::string>::Read(j["animationName"], out.animationName, ctx);
    if (j.contains("isPositionRelative")) FieldCodec<bool>::Read(j["isPositionRelative"], out.isPositionRelative, ctx);
    if (j.contains("overrideFirstPosition"))
        FieldCodec<bool>::Read(j["overrideFirstPosition"], out.overrideFirstPosition, ctx);
    // A misspelled flag is reported here instead of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "animationName" && it.key() != "isPositionRelative" && it.key() != "overrideFirstPosition")
            ctx.Fail("unknown state field \"" + it.key() + "\"");
}
} // namespace engine
