/*
 * Loads a level's recorded throws and places their points, stored local to the level's root, in
 * world space.
 */
#include "game/throw/LevelSolution.h"

#include "game/throw/Player.h"

void LevelSolution::RegisterType()
{
    engine::ComponentRegistry::Instance().Register<LevelSolution>("LevelSolution").Field("m_throws", &LevelSolution::m_throws);
}

engine::Vector3 LevelSolution::WorldPress(int index) const
{
    // GetThrow uses at(), so an index out of range, negative ones included, throws
    // std::out_of_range.
    const Throw& t = GetThrow(index);
    if (t.hasPress) return GetTransform().LocalToWorldPoint(t.press);
    Player* player = t.player.Get();
    // Both fallbacks are already world positions, so neither goes through LocalToWorldPoint.
    return player ? player->GetTransform().Position() : GetTransform().Position();
}

std::vector<engine::Vector3> LevelSolution::WorldPath(int index) const
{
    std::vector<engine::Vector3> out;
    // With an unrotated, unscaled root at (10, 0, 0), the point (2, 0, 1) becomes (12, 0, 1).
    for (const engine::Vector3& p : GetThrow(index).path) out.push_back(GetTransform().LocalToWorldPoint(p));
    return out;
}

namespace engine
{
void FieldCodec<LevelSolution::Throw>::Read(const Json& j, LevelSolution::Throw& out, LoadContext& ctx)
{
    if (!j.is_object() || !j.contains("player") || !j.contains("path"))
        ctx.Fail("a throw is {\"player\": path of the thrower, \"path\": [[x, y, z], ...]}");
    FieldCodec<Ref<Player>>::Read(j["player"], out.player, ctx);
    FieldCodec<std::vector<Vector3>>::Read(j["path"], out.path, ctx);
    if (out.path.empty()) ctx.Fail("a throw's path needs at least one point");
    // The flag keeps an omitted press distinct from one authored at (0, 0, 0).
    out.hasPress = j.contains("press");
    if (out.hasPress) FieldCodec<Vector3>::Read(j["press"], out.press, ctx);
}
} // namespace engine
