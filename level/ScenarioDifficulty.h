#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "level/Chunks.h"

// The difficulty of every chunk of one level, in load order.
struct LevelDifficulty
{
    std::vector<Difficulty> m_chunkDifficulties;
};

// Authored per-level chunk difficulties for the OVERRIDE_DIFFICULTY loader. Row i serves level
// index i; levels past the last row use the last row. Authored as a data file under content/
// ({"Levels": [{"m_chunkDifficulties": [0, 2, 4]}, ...]}) or inline in the manager's field.
class ScenarioDifficulty
{
public:
    std::vector<LevelDifficulty> Levels;

    // Reads an asset from its JSON form; reports what is wrong through ctx.
    static std::shared_ptr<ScenarioDifficulty> FromJson(const engine::Json& json, engine::LoadContext& ctx);
    // Loads the asset stored at a resource path ("Data/ScenarioDifficulty"); null and a log line
    // when it is missing or broken.
    static std::shared_ptr<ScenarioDifficulty> Load(const std::string& resourcePath);
};

// The manager's asset field: either the asset inline or the resource path of its file.
template <> struct engine::FieldCodec<std::shared_ptr<ScenarioDifficulty>>
{
    static void Read(const engine::Json& j, std::shared_ptr<ScenarioDifficulty>& out, engine::LoadContext& ctx);
};
