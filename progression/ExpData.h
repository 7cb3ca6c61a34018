#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"

namespace VLGameplay
{
// The table of player levels, an authored asset: row i is level i, with the points target that
// completes it and the reward reported when it is reached.
struct ExpData
{
    struct LevelData
    {
        int32_t nextLevelXP = 0;
        int32_t reward = 0;
    };
    std::vector<LevelData> levelData;

    // content/PATH.json: {"levelData": [{"nextLevelXP": 100, "reward": 10}, ...]}; throws
    // engine::ContentError when missing or malformed.
    static std::shared_ptr<const ExpData> Load(const std::string& resourcePath);
    static std::shared_ptr<const ExpData> FromJson(const engine::Json& j, const std::string& file);
};
} // namespace VLGameplay
