/*
 * Converts a JSON value to an enumeration using a list of names in which a name's position is its
 * value, so the list must follow the enumeration's order from 0 without gaps. A match returns at
 * once.
 */
#pragma once
#include <initializer_list>
#include <string>

#include "engine/content/ComponentRegistry.h"

namespace VLGameplay
{
// Reads an enumeration authored either by its name or by its number.
template <typename E>
void ReadNamedEnum(const engine::Json& j, E& out, std::initializer_list<const char*> names, engine::LoadContext& ctx)
{
    const int count = int(names.size());
    if (j.is_number_integer())
    {
        const int value = j.get<int>();
        if (value >= 0 && value < count)
        {
            out = static_cast<E>(value);
            return;
        }
    }
    else if (j.is_string())
    {
        int value = 0;
        for (const char* name : names)
        {
            if (j.get<std::string>() == name)
            {
                out = static_cast<E>(value);
                return;
            }
            ++value;
        }
    }
    // Wrong types, unknown names and numbers out of range all arrive here, with out left
    // unchanged.
    std::string expected;
    for (const char* name : names) expected += std::string(expected.empty() ? "" : ", ") + "\"" + name + "\"";
    ctx.Fail("expected one of " + expected + " or 0 to " + std::to_string(count - 1));
}
} // namespace VLGameplay
