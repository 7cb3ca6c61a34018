#pragma once
#include <cstdint>
#include <string>

#include "engine/content/ComponentRegistry.h"

// The colour of throwers, enemies and crates. Every colour rule of the game is plain equality
// with the throwing player's colour.
enum class RagdollColours : int32_t
{
    Green = 0,
    Blue = 1,
    Red = 2,
    NONE = 3,
};

// "Green", "Blue", "Red", "NONE".
const char* RagdollColourName(RagdollColours colour);

namespace engine
{
// Authored either by name ("Red") or by value (2); anything else is reported with its place.
template <> struct FieldCodec<RagdollColours>
{
    static void Read(const Json& j, RagdollColours& out, LoadContext& ctx);
};
} // namespace engine
