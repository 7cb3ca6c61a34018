#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

// How hard a chunk is; indexes the buckets of Chunks::ChunksByDifficulty.
enum class Difficulty : int
{
    DIFFICULTY_EASY = 0,
    DIFFICULTY_EASY_MEDIUM = 1,
    DIFFICULTY_MEDIUM = 2,
    DIFFICULTY_MEDIUM_HARD = 3,
    DIFFICULTY_HARD = 4,
};

// The game's level design tables: which chunk scenes exist, which scene each level plays, how big
// a generated level is and how its difficulty rises, and how chunks are laid end to end.
// Filled once when first used and only read afterwards.
class Chunks
{
public:
    static inline const engine::Vector3 SCENARIO_START_OFFSET{0.0f, 0.0f, 0.0f};
    static inline const engine::Vector3 CHUNK_BETWEEN_OFFSET{0.0f, 0.0f, 0.0f};
    static inline const engine::Vector3 CHUNK_START_OFFSET{0.0f, 0.0f, 0.0f};
    static constexpr int RandomSeedFudge = 360;
    // Empty names load nothing.
    static inline const std::string StarterChunk;
    static inline const std::string FinalChunk;
    static inline const std::string InBetweenChunk;
    static inline const std::array<std::vector<std::string>, 5> ChunksByDifficulty{{
        {"Template"},
        {"Template"},
        {"Template"},
        {"Template"},
        {"Template"},
    }};
    static inline const std::array<int, 10> ScenarioSizes{3, 3, 3, 3, 3, 4, 4, 4, 4, 4};
    static constexpr int IncreaseDifficultEveryXLevels = 5;
    // No level has a fixed chunk list.
    static inline const std::vector<std::vector<std::string>> LevelOverride;
    // The play order: slot i is the scene of level index i.
    static inline const std::vector<std::string> SimpleLevels{
        "B00", "B01", "B02", "B03", "B60", "B05", "B06", "B29", "B15", "B27", "B31", "B08", "B18",
        "B48", "B10", "B07", "B28", "B35", "B26", "B11", "B16", "B34", "B09", "B19", "B33", "B21",
        "B22", "B55", "B25", "B47", "B04", "B32", "B23", "B20", "B37", "B38", "B36", "B17", "B56",
        "B12", "B41", "B42", "B43", "B44", "B45", "B51", "B13", "B14", "B52", "B49", "B59", "B58",
        "B57", "B53", "B54", "B39", "B50", "B40", "B30", "B46", "B24",
    };
};
