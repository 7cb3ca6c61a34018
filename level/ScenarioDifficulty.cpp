/*
 * Reads per-level chunk difficulties from JSON and checks them before the scenario loader uses
 * them. A manager field holds either inline data, which goes straight to FromJson, or a path,
 * which goes through Load to the same parser. Code after each Fail relies on it not returning.
 */
#include "level/ScenarioDifficulty.h"

#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"

std::shared_ptr<ScenarioDifficulty> ScenarioDifficulty::FromJson(const engine::Json& json, engine::LoadContext& ctx)
{
    if (!json.is_object() || !json.contains("Levels") || !json["Levels"].is_array())
        ctx.Fail("expected {\"Levels\": [...]}");
    auto asset = std::make_shared<ScenarioDifficulty>();
    for (const auto& row : json["Levels"])
    {
        LevelDifficulty level;
        if (!row.is_object() || !row.contains("m_chunkDifficulties"))
            ctx.Fail("every row needs \"m_chunkDifficulties\"");
        engine::FieldCodec<std::vector<Difficulty>>::Read(row["m_chunkDifficulties"], level.m_chunkDifficulties, ctx);
        // These values index ChunksByDifficulty, which has five buckets, so 0 to 4 pass and 5 or
        // -1 is refused.
        for (Difficulty d : level.m_chunkDifficulties)
            if (int(d) < 0 || int(d) >= int(Chunks::ChunksByDifficulty.size()))
                ctx.Fail("difficulty " + std::to_string(int(d)) + " names no chunk bucket");
        asset->Levels.push_back(std::move(level));
    }
    if (asset->Levels.empty()) ctx.Fail("a difficulty asset needs at least one row");
    return asset;
}

std::shared_ptr<ScenarioDifficulty> ScenarioDifficulty::Load(const std::string& resourcePath)
{
    engine::LoadContext ctx;
    ctx.file = engine::ContentLoader::ResourcePath(resourcePath).string();
    try
    {
        std::ifstream in(ctx.file);
        if (!in) ctx.Fail("no such file");
        engine::Json json = engine::Json::parse(in);
        return FromJson(json, ctx);
    }
    catch (const std::exception& e)
    {
        // Missing files, malformed JSON and rejected rows all end here, so callers need only test
        // for null.
        engine::Log::Error(std::string("difficulty asset not loaded: ") + e.what());
        return nullptr;
    }
}

void engine::FieldCodec<std::shared_ptr<ScenarioDifficulty>>::Read(const engine::Json& j,
                                                                     std::shared_ptr<ScenarioDifficulty>& out,
                                                                     engine::LoadContext& ctx)
{
    if (j.is_null()) out = nullptr;
    else if (j.is_string())
    {
        out = ScenarioDifficulty::Load(j.get<std::string>());
        // Load has already logged the cause and returned null; failing here makes the enclosing
        // load fail too, instead of leaving the field silently empty.
        if (!out) ctx.Fail("difficulty asset \"" + j.get<std::string>() + "\" could not be loaded");
    }
    else out = ScenarioDifficulty::FromJson(j, ctx);
}
