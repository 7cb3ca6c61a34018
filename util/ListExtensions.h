#pragma once
#include <utility>
#include <vector>

#include "engine/device/Random.h"

namespace VLGameplay
{
// List helpers every part of the framework reaches for. Draws come from the game's shared
// generator, so a seeded run draws the same items.
struct ListExtensions
{
    // A uniformly drawn item, or the item type's empty value for an empty list (nothing drawn).
    template <typename T> static T GetRandom(const std::vector<T>& list)
    {
        if (list.empty()) return T{};
        return list[size_t(engine::Random::Range(0, int(list.size())))];
    }
    template <typename T> static T GetRandom(const std::vector<T>* list) { return list ? GetRandom(*list) : T{}; }

    // Every item leaves its place: each swap partner is drawn below the slot being filled, never
    // the slot itself. Lists of fewer than two items stay as they are.
    template <typename T> static void Shuffle(std::vector<T>& list)
    {
        for (int k = int(list.size()) - 1; k >= 1; --k)
        {
            int r = engine::Random::Range(0, k);
            std::swap(list[size_t(r)], list[size_t(k)]);
        }
    }

    template <typename T> static bool IsValidIndex(const std::vector<T>* list, int index)
    {
        return list != nullptr && index >= 0 && index < int(list->size());
    }
    template <typename T> static bool IsValidIndex(const std::vector<T>& list, int index)
    {
        return IsValidIndex(&list, index);
    }
};
} // namespace VLGameplay
