#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "level/Chunk.h"
#include "level/ScenarioDifficulty.h"

// Builds a level (a scenario) from chunk scenes loaded additively and laid end to end, reports
// when it is ready, and unloads it again.
class ScenarioManager : public VLCore::SceneSingleton<ScenarioManager>
{
public:
    enum class Loader : int
    {
        OVERRIDE_DIFFICULTY = 0,
        LOAD_SIMPLE = 1,
        SCALE_DIFFICULTY = 2,
    };
    using Callback = std::function<void()>;

    static constexpr const char* PREFS_LOOP_BUFFER = "LoopBuffer";

    static void RegisterType();

    void GenerateScenario(int scenarioIndex, Callback scenarioLoaded, bool resetPosition);
    void CleanScenario(int index, Callback callback);
    void CleanAll(Callback callback);
    void GenerateSceneByName(int scenarioIndex, const std::string& sceneName, Callback scenarioLoaded,
                             bool resetPosition, bool keepSamePos);
    void Configure(Loader loader, std::shared_ptr<ScenarioDifficulty> difficulty, bool assureEveryChunk);
    void RegisterChunk(Chunk* newChunk);
    void LoadChunk(const std::string& sceneName, int scenarioIndex);
    void UnloadScenario(int index);

    // Read the live manager without creating one; zero when there is none.
    static engine::Vector3 NextChunkPosition();
    static engine::Vector3 CurrentChunkPosition();

    std::shared_ptr<ScenarioDifficulty> GetScenarioDifficulty() const { return m_difficultyOverride; }
    int LoppedLevelBuffer() const;
    std::vector<Chunk*> GetChunksForLevel(int levelIndex) const;
    int GetScenarioSize(int index) const;
    int GetLevelSize(int scenarioIndex) const;
    int GetTotalDifficulty(int scenarioIndex) const;
    int GetLoopedLevel(int levelIndex) const;
    // The scene a LOAD_SIMPLE level plays: its slot's scene, or, when that scene is not in the
    // build, the scene the same rule gives over the level scenes that are.
    std::string SimpleLevelFor(int scenarioIndex) const;
    std::string AllLevelsGuarantee() const { return ""; }
    float CalculateProgress(float position) const;
    // Fills m_difficultyArray for a SCALE_DIFFICULTY level from the generator as it stands.
    void GenerateDifficultyArray(int scenarioIndex);

    // Every scene name requested for a level, in request order (empty for an unknown level).
    std::vector<std::string> GetChunkNamesForLevel(int levelIndex) const;
    const std::vector<int>& DifficultyArray() const { return m_difficultyArray; }
    int LoadingScenario() const { return m_loadingScenario; }

    // Authoring settings.
    Loader m_loader = Loader::LOAD_SIMPLE;
    std::shared_ptr<ScenarioDifficulty> m_difficultyOverride;
    bool m_assureEveryChunk = false;
    int m_loopedLevelbuffer = -1;

private:
    void LoadContents(int scenarioIndex);
    void LoadScaledContents(int scenarioIndex);
    void CallBackNextFrame(Callback callback);
    // The slot of a level in a play order of count scenes, looping past its end.
    int SimpleSlot(int scenarioIndex, int count) const;
    int LoopedSlot(int levelIndex, int count) const;

    engine::Vector3 m_lastPosition{0.0f, 0.0f, 0.0f};
    engine::Vector3 m_firsPosition{0.0f, 0.0f, 0.0f};
    std::map<int, std::vector<std::string>> m_loadedChunkNames;
    std::map<int, std::vector<engine::Ref<Chunk>>> m_loadedChunkRoots;
    std::map<int, int> m_levelSizes;
    std::vector<int> m_difficultyArray;
    int m_loadingScenario = 0;
};
