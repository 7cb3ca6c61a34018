/*
 * Declares two constant name tables whose lengths are part of their types.
 */
#pragma once
#include <array>

namespace RandomAINames
{
extern const std::array<const char*, 255> NAME_LIST;
extern const std::array<const char*, 270> NAME_LIST_RESTRICTED;
} // namespace RandomAINames
