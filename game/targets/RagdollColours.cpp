/*
 * Converts between colours and their authored names. The reader finds a name by trying
 * RagdollColourName on the values 0 to 3, so a new colour needs the switch, both bounds and the
 * messages changed together.
 */
#include "game/targets/RagdollColours.h"

const char* RagdollColourName(RagdollColours colour)
{
    switch (colour)
    {
    case RagdollColours::Green: return "Green";
    case RagdollColours::Blue: return "Blue";
    case RagdollColours::Red: return "Red";
    case RagdollColours::NONE: return "NONE";
    }
    // Reached by a value that is no enumerator, which a cast from an integer can produce.
    return "?";
}

namespace engine
{
void FieldCodec<RagdollColours>::Read(const Json& j, RagdollColours& out, LoadContext& ctx)
{
    if (j.is_number_integer())
    {
        int value = j.get<int>();
        if (value < 0 || value > 3) ctx.Fail("a colour value runs from 0 (Green) to 3 (NONE)");
        out = static_cast<RagdollColours>(value);
        return;
    }
    if (j.is_string())
    {
        // "Red" differs from the names of 0 and 1 and matches at 2. Case counts: "red" matches
        // nothing and ends in the failure below.
        const std::string name = j.get<std::string>();
        for (int value = 0; value <= 3; ++value)
            if (name == RagdollColourName(static_cast<RagdollColours>(value)))
            {
                out = static_cast<RagdollColours>(value);
                return;
            }
    }
    ctx.Fail("expected a colour: \"Green\", \"Blue\", \"Red\", \"NONE\" or 0 to 3");
}
} // namespace engine
