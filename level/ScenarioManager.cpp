/*
 * Builds levels by requesting chunk scenes by name and tracking where the next chunk has to start.
 * GenerateScenario picks the names through the chosen loader, and LoadChunk records and requests
 * them. As chunks come to life they call RegisterChunk, which moves m_lastPosition to the chunk's
 * end and files its root under m_loadingScenario. The caller's callback runs a frame later, and
 * the clean methods use the recorded names and roots to take a level down again.
 */
#include "level/ScenarioManager.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "level/SceneHelper.h"

namespace
{
engine::Routine InvokeNextFrame(ScenarioManager::Callback callback)
{
    co_await engine::NextFrame{};
    if (callback) callback();
}
} // namespace

void ScenarioManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<ScenarioManager>("ScenarioManager")
        .Field("m_loader", &ScenarioManager::m_loader)
        .Field("m_difficultyOverride", &ScenarioManager::m_difficultyOverride)
        .Field("m_assureEveryChunk", &ScenarioManager::m_assureEveryChunk)
        .Field("m_loopedLevelbuffer", &ScenarioManager::m_loopedLevelbuffer);
}

void ScenarioManager::GenerateScenario(int scenarioIndex, Callback scenarioLoaded, bool resetPosition)
{
    // RegisterChunk files arriving chunks under this index, so let one level's chunks register
    // before requesting another level.
    m_loadingScenario = scenarioIndex;
    m_levelSizes[scenarioIndex] = 0;
    if (resetPosition) m_lastPosition = engine::Vector3(0.0f);
    // Without a reset the new level begins where the last registered chunk ended. This start is
    // what CalculateProgress measures from.
    m_firsPosition = m_lastPosition;
    m_lastPosition += Chunks::SCENARIO_START_OFFSET;

    LoadChunk(Chunks::StarterChunk, scenarioIndex);
    LoadContents(scenarioIndex);
    LoadChunk(Chunks::FinalChunk, scenarioIndex);
    // Additive loads asked for now complete before the next frame's updates, so by the time the
    // callback runs every chunk has come to life, been placed and registered.
    CallBackNextFrame(std::move(scenarioLoaded));
}

void ScenarioManager::LoadContents(int scenarioIndex)
{
    if (m_loader == Loader::LOAD_SIMPLE)
    {
        LoadChunk(SimpleLevelFor(scenarioIndex), scenarioIndex);
        LoadChunk(Chunks::InBetweenChunk, scenarioIndex);
        return;
    }
    // A fixed chunk list takes priority over both difficulty loaders, but LOAD_SIMPLE has already
    // returned by here.
    if (scenarioIndex >= 0 && scenarioIndex < int(Chunks::LevelOverride.size()))
    {
        const auto& names = Chunks::LevelOverride[size_t(scenarioIndex)];
        for (size_t i = 0; i < names.size(); ++i)
        {
            if (i > 0) LoadChunk(Chunks::InBetweenChunk, scenarioIndex);
            LoadChunk(names[i], scenarioIndex);
            m_levelSizes[scenarioIndex] += 1;
        }
        return;
    }
    if (m_loader == Loader::SCALE_DIFFICULTY)
    {
        LoadScaledContents(scenarioIndex);
        return;
    }
    if (m_loader == Loader::OVERRIDE_DIFFICULTY)
    {
        // Seeding from the level index makes the picks repeatable: index 4 seeds with 364 each
        // time.
        engine::Random::InitState(scenarioIndex + Chunks::RandomSeedFudge);
        if (!m_difficultyOverride || m_difficultyOverride->Levels.empty()) return;
        const auto& rows = m_difficultyOverride->Levels;
        // With three rows, index 7 is clamped to row 2 and a negative index to row 0.
        const auto& row = rows[size_t(std::clamp(scenarioIndex, 0, int(rows.size()) - 1))];
        for (Difficulty d : row.m_chunkDifficulties)
        {
            const auto& bucket = Chunks::ChunksByDifficulty[size_t(std::clamp(int(d), 0, 4))];
            int r = engine::Random::Range(0, int(bucket.size()));
            LoadChunk(bucket[size_t(r)], scenarioIndex);
        }
    }
}

// Draws one difficulty per chunk near the level's base, then shuffles them in place from the back.
// Index 12 gives 4 chunks and base 2, so the draws lie in 0 to 2. Index 0 has base 0, and its
// negative draws are raised to 0.
void ScenarioManager::GenerateDifficultyArray(int scenarioIndex)
{
    const int n = GetLevelSize(scenarioIndex);
    const int base = GetTotalDifficulty(scenarioIndex);
    m_difficultyArray.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) m_difficultyArray[size_t(i)] = std::max(engine::Random::Range(base - 2, base + 1), 0);
    for (int k = n - 1; k >= 1; --k)
    {
        int r = engine::Random::Range(0, k + 1);
        std::swap(m_difficultyArray[size_t(k)], m_difficultyArray[size_t(r)]);
    }
}

void ScenarioManager::LoadScaledContents(int scenarioIndex)
{
    // This runs before the seeding below, so the difficulties depend on the generator's current
    // state while the scene picks draw from the level's own seed.
    GenerateDifficultyArray(scenarioIndex);
    const int n = int(m_difficultyArray.size());
    engine::Random::InitState(scenarioIndex + Chunks::RandomSeedFudge);
    // The guarantee names no chunk; its draw only shifts the picks that follow.
    if (m_assureEveryChunk) engine::Random::Range(0, n);
    const int buckets = int(Chunks::ChunksByDifficulty.size());
    for (int i = 0; i < n; ++i)
    {
        const int d = m_difficultyArray[size_t(i)];
        // The base keeps rising with the level index, so high values share the hardest bucket: a
        // difficulty of 7 uses bucket 4.
        const auto& bucket = Chunks::ChunksByDifficulty[size_t(std::min(d, buckets - 1))];
        // The bucket's last entry is left out unless it is the only one.
        int r = engine::Random::Range(0, int(bucket.size()) - 1);
        if (i > 0) LoadChunk(Chunks::InBetweenChunk, scenarioIndex);
        LoadChunk(bucket[size_t(r)], scenarioIndex);
        m_levelSizes[scenarioIndex] += 1;
    }
}

void ScenarioManager::CleanScenario(int index, Callback callback)
{
    // Unloading reads the recorded names and roots, so it has to come before they are erased.
    UnloadScenario(index);
    m_loadedChunkNames.erase(index);
    m_loadedChunkRoots.erase(index);
    m_levelSizes.erase(index);
    CallBackNextFrame(std::move(callback));
}

void ScenarioManager::CleanAll(Callback callback)
{
    // The indices are copied first, and the maps are cleared once the levels have been unloaded.
    std::vector<int> indices;
    for (auto& [index, names] : m_loadedChunkNames) indices.push_back(index);
    for (int index : indices) UnloadScenario(index);
    m_loadedChunkNames.clear();
    m_loadedChunkRoots.clear();
    m_levelSizes.clear();
    CallBackNextFrame(std::move(callback));
}

void ScenarioManager::GenerateSceneByName(int scenarioIndex, const std::string& sceneName, Callback scenarioLoaded,
                                          bool resetPosition, bool keepSamePos)
{
    m_loadingScenario = scenarioIndex;
    // keepSamePos wins over resetPosition and puts the scene at the current level's start, as when
    // one scene takes another's place. With neither flag the scene follows on from the last end
    // point.
    if (keepSamePos) m_lastPosition = m_firsPosition;
    else if (resetPosition)
    {
        m_lastPosition = engine::Vector3(0.0f);
        m_firsPosition = engine::Vector3(0.0f);
    }
    else m_firsPosition = m_lastPosition;
    LoadChunk(sceneName, scenarioIndex);
    CallBackNextFrame(std::move(scenarioLoaded));
}

void ScenarioManager::Configure(Loader loader, std::shared_ptr<ScenarioDifficulty> difficulty, bool assureEveryChunk)
{
    m_loader = loader;
    m_difficultyOverride = std::move(difficulty);
    m_assureEveryChunk = assureEveryChunk;
}

void ScenarioManager::RegisterChunk(Chunk* newChunk)
{
    if (!newChunk) return;
    // The end is set from the chunk's own position, not added to the old end. A chunk at height 10
    // with an end point of 25 makes the next one start at 35.
    m_lastPosition = newChunk->GetTransform().Position() + newChunk->EndPoint() + Chunks::CHUNK_BETWEEN_OFFSET +
                     Chunks::CHUNK_START_OFFSET;
    m_loadedChunkRoots[m_loadingScenario].emplace_back(newChunk);
}

void ScenarioManager::LoadChunk(const std::string& sceneName, int scenarioIndex)
{
    // An empty name is skipped before it is recorded, so the name list holds just the scenes that
    // were requested.
    if (sceneName.empty()) return;
    m_loadedChunkNames[scenarioIndex].push_back(sceneName);
    engine::App::Current().ResetFixedStepPhase();
    engine::App::Current().LoadSceneAdditive(sceneName);
}

// Destroys the level's live chunk roots and then unloads its scenes by name. The records are left
// in place for CleanScenario and CleanAll to erase. A chunk that is already gone gives null from
// its reference and is passed over.
void ScenarioManager::UnloadScenario(int index)
{
    auto roots = m_loadedChunkRoots.find(index);
    if (roots == m_loadedChunkRoots.end() || roots->second.empty()) return;
    for (auto& chunk : roots->second)
        if (Chunk* live = chunk.Get()) live->HandleCleanChunks();
    auto names = m_loadedChunkNames.find(index);
    if (names == m_loadedChunkNames.end()) return;
    for (const std::string& name : names->second) engine::App::Current().UnloadScene(name);
}

engine::Vector3 ScenarioManager::NextChunkPosition()
{
    ScenarioManager* live = engine::App::HasCurrent() ? engine::App::Current().FindObjectOfType<ScenarioManager>() : nullptr;
    return live ? live->m_lastPosition : engine::Vector3(0.0f);
}

engine::Vector3 ScenarioManager::CurrentChunkPosition()
{
    ScenarioManager* live = engine::App::HasCurrent() ? engine::App::Current().FindObjectOfType<ScenarioManager>() : nullptr;
    return live ? live->m_firsPosition : engine::Vector3(0.0f);
}

int ScenarioManager::LoppedLevelBuffer() const
{
    // The setting is capped at the 61 scenes of the play order, so 80 gives 61, while the default
    // of -1 passes through unchanged.
    return std::min(int(Chunks::SimpleLevels.size()), m_loopedLevelbuffer);
}

std::vector<Chunk*> ScenarioManager::GetChunksForLevel(int levelIndex) const
{
    std::vector<Chunk*> out;
    auto it = m_loadedChunkRoots.find(levelIndex);
    if (it == m_loadedChunkRoots.end()) return out;
    for (auto& chunk : it->second)
        if (Chunk* live = chunk.Get()) out.push_back(live);
    return out;
}

std::vector<std::string> ScenarioManager::GetChunkNamesForLevel(int levelIndex) const
{
    auto it = m_loadedChunkNames.find(levelIndex);
    return it == m_loadedChunkNames.end() ? std::vector<std::string>{} : it->second;
}

int ScenarioManager::GetScenarioSize(int index) const
{
    auto it = m_levelSizes.find(index);
    return it == m_levelSizes.end() ? 0 : it->second;
}

int ScenarioManager::GetLevelSize(int scenarioIndex) const
{
    const int count = int(Chunks::ScenarioSizes.size());
    // Levels past the table keep its last size: index 12 reads entry 9, which is 4 chunks.
    return Chunks::ScenarioSizes[size_t(std::clamp(scenarioIndex, 0, count - 1))];
}

int ScenarioManager::GetTotalDifficulty(int scenarioIndex) const
{
    // Integer division raises the base in steps: levels 0 to 4 give 0, levels 5 to 9 give 1.
    return scenarioIndex / Chunks::IncreaseDifficultEveryXLevels;
}

int ScenarioManager::GetLoopedLevel(int levelIndex) const
{
    return LoopedSlot(levelIndex, int(Chunks::SimpleLevels.size()));
}

int ScenarioManager::LoopedSlot(int levelIndex, int count) const
{
    // A buffer of -1 repeats the last scene. Otherwise the last buffer scenes repeat in turn.
    if (m_loopedLevelbuffer == -1) return count - 1;
    int buffer = std::min(count, m_loopedLevelbuffer);
    if (buffer < 1)
    {
        // A buffer of 0 or below -1 would divide by zero or index past the list; such a buffer
        // repeats the last level, as a buffer of 1 does.
        engine::Log::Warning("loop buffer " + std::to_string(m_loopedLevelbuffer) + " is not -1 or at least 1; "
                             "the last level repeats");
        buffer = 1;
    }
    const int past = levelIndex - count;
    // With 61 scenes and a buffer of 10, level 72 is 11 past the end, wraps to 1 and plays slot
    // 52. The remainder is negative for a level before the end, so buffer is added to bring it
    // back into range: level 50 gives 9 and slot 60.
    const int wrapped = ((past % buffer) + buffer) % buffer;
    return count - buffer + wrapped;
}

int ScenarioManager::SimpleSlot(int scenarioIndex, int count) const
{
    if (scenarioIndex < count) return std::max(scenarioIndex, 0); // a negative counter plays the first level
    return LoopedSlot(scenarioIndex, count);
}

// Uses the named scene of the level's slot if it exists, else applies the same rule to the scenes
// that do. With 20 such scenes and a buffer of -1, a missing scene at index 30 is replaced by slot
// 19, the last of them.
std::string ScenarioManager::SimpleLevelFor(int scenarioIndex) const
{
    const std::vector<std::string>& order = Chunks::SimpleLevels;
    const std::string& named = order[size_t(SimpleSlot(scenarioIndex, int(order.size())))];
    if (SceneHelper::IsSceneValid(named)) return named;

    // The play order names more levels than the build may carry. Rather than leave the player
    // in front of an empty arena, play the order as if it held only the scenes that exist: the
    // same slot and loop rule over that shorter list.
    std::vector<std::string> shipped;
    std::copy_if(order.begin(), order.end(), std::back_inserter(shipped), SceneHelper::IsSceneValid);
    if (shipped.empty())
    {
        engine::Log::Error("level index " + std::to_string(scenarioIndex) + ": scene \"" + named +
                           "\" is not in the build, and no other level scene is either");
        return named;
    }
    const std::string& chosen = shipped[size_t(SimpleSlot(scenarioIndex, int(shipped.size())))];
    engine::Log::Warning("level index " + std::to_string(scenarioIndex) + ": scene \"" + named +
                         "\" is not in the build; playing \"" + chosen + "\" from the " +
                         std::to_string(shipped.size()) + " level scenes that are");
    return chosen;
}

float ScenarioManager::CalculateProgress(float position) const
{
    if (m_lastPosition.y == 0.0f && m_firsPosition.y == 0.0f) return 0.0f;
    // A scenario without vertical extent has no progress to measure (and no division by zero).
    if (m_lastPosition.y == m_firsPosition.y) return 0.0f;
    // From a start of 10 to an end of 60, position 35 gives 0.5. The result is not clamped, so
    // positions outside the level give values below 0 or above 1.
    return (position - m_firsPosition.y) / (m_lastPosition.y - m_firsPosition.y);
}

void ScenarioManager::CallBackNextFrame(Callback callback)
{
    // The callback is moved into the routine, which keeps it alive until the next frame.
    StartRoutine(InvokeNextFrame(std::move(callback)));
}
