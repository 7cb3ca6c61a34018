#pragma once
// Readers for authored physics numbers that must not be negative.
#include <string>

#include "engine/content/ComponentRegistry.h"

namespace engine
{
template <typename T> auto NonNegativeField(float T::*member, std::string name)
{
    return [member, name](T& c, const Json& j, LoadContext& ctx) {
        FieldCodec<float>::Read(j, c.*member, ctx);
        if (c.*member < 0) ctx.Fail(name + " cannot be negative");
    };
}
} // namespace engine
