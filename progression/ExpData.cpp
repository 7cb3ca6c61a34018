/*
 * Reads a level table from a JSON resource and checks it row by row, keeping file order because a
 * row's position is its level. Load deals with the file and its syntax, FromJson with the
 * structure.
 */
#include "progression/ExpData.h"

#include <fstream>

#include "engine/content/ContentLoader.h"

namespace VLGameplay
{
std::shared_ptr<const ExpData> ExpData::Load(const std::string& resourcePath)
{
    const auto path = engine::ContentLoader::ResourcePath(resourcePath);
    std::ifstream in(path);
    if (!in) throw engine::ContentError(path.string(), "", "", "no level table at this path");
    // With exceptions switched off the parser returns a discarded value for bad syntax, which
    // becomes a ContentError naming the file.
    engine::Json j = engine::Json::parse(in, nullptr, false);
    if (j.is_discarded()) throw engine::ContentError(path.string(), "", "", "not valid JSON");
    return FromJson(j, path.string());
}

std::shared_ptr<const ExpData> ExpData::FromJson(const engine::Json& j, const std::string& file)
{
    engine::LoadContext ctx;
    ctx.file = file;
    ctx.field = "levelData";
    if (!j.is_object() || !j.contains("levelData") || !j["levelData"].is_array()) ctx.Fail("expected a list of levels");
    auto data = std::make_shared<ExpData>();
    for (const auto& row : j["levelData"])
    {
        LevelData level;
        if (!row.is_object() || !row.contains("nextLevelXP")) ctx.Fail("each level needs \"nextLevelXP\"");
        engine::FieldCodec<int32_t>::Read(row["nextLevelXP"], level.nextLevelXP, ctx);
        // A row without a reward keeps the default of 0; only the target is required.
        if (row.contains("reward")) engine::FieldCodec<int32_t>::Read(row["reward"], level.reward, ctx);
        data->levelData.push_back(level);
    }
    return data;
}
} // namespace VLGameplay
