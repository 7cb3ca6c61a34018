#pragma once
#include <cstdint>
#include <string>

#include "engine/content/ComponentRegistry.h"

namespace VLCore::UI
{
// One animation state a UIAnimator knows, with how its clip's positions are to be read.
struct UIAnimState
{
    std::string animationName;
    // The clip animates an offset from where the object stood when the state was played.
    bool isPositionRelative = false;
    // The clip's first position is replaced by where the object stood, blending to the clip's
    // own positions as the state runs.
    bool overrideFirstPosition = false;
    // The engine's hash of the name, worked out on first use; -1 until then.
    mutable int32_t animationNameHash = -1;

    int32_t GetAnimNameHash() const;
};
} // namespace VLCore::UI

namespace engine
{
// Authored as {"animationName": "Intro", "isPositionRelative": false, "overrideFirstPosition": false}.
template <> struct FieldCodec<VLCore::UI::UIAnimState>
{
    static void Read(const Json& j, VLCore::UI::UIAnimState& out, LoadContext& ctx);
};
} // namespace engine
