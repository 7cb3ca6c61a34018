#pragma once
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Player;

// The way a level is won, carried on the level's root object for the bot and the level checker.
// Each throw names its thrower and lists the points the finger passes over after pressing on
// the thrower, in throwing order:
//   {"type": "LevelSolution", "m_throws": [
//       {"player": "B01/Player", "press": [0, 1, -4], "path": [[0, 0, -2], [2, 0, 1], ...]}]}
// "press" is a point on the thrower's collider (the thrower's position when left out). Points
// are world coordinates with the level's root at the origin; WorldPress and WorldPath place them
// wherever the root stands.
class LevelSolution : public engine::Component
{
public:
    struct Throw
    {
        engine::Ref<Player> player;
        bool hasPress = false;
        engine::Vector3 press{0, 0, 0};
        std::vector<engine::Vector3> path;
    };

    static void RegisterType();

    int ThrowCount() const { return int(m_throws.size()); }
    const Throw& GetThrow(int index) const { return m_throws.at(size_t(index)); }
    Player* ThrowerOf(int index) const { return GetThrow(index).player.Get(); }
    engine::Vector3 WorldPress(int index) const;
    std::vector<engine::Vector3> WorldPath(int index) const;

    std::vector<Throw> m_throws;
};

namespace engine
{
template <> struct FieldCodec<LevelSolution::Throw>
{
    static void Read(const Json& j, LevelSolution::Throw& out, LoadContext& ctx);
};
} // namespace engine
