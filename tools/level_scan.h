#pragma once
// What the level tools (level_lint, level_sheet) share: loading each shipped level scene on its
// own, at the origin as the game places it, and listing its pieces.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/RegisterAll.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/targets/ProjectPaletteManager.h"
#include "game/targets/SimplePaletteScriptable.h"
#include "game/throw/LevelSolution.h"
#include "game/throw/LineSmoother.h"
#include "game/throw/Player.h"
#include "level/Chunks.h"
#include "motion/PatternMovement.h"

namespace levelscan
{
struct Level
{
    int slot = 0;
    std::string scene;
    engine::SceneObject* root = nullptr;
    std::vector<Player*> players;
    std::vector<NPC*> enemies;
    std::vector<Crate*> crates;
    std::vector<engine::SceneObject*> walls;
    std::vector<VLGameplay::PatternMovement*> movements;
    std::vector<VLGameplay::Pattern*> patterns;
    LevelSolution* solution = nullptr;
};

// The source folder's content (or DARTLINE_CONTENT), as the game reads it.
inline std::filesystem::path ScenePath(const std::string& scene)
{
    return engine::Application::ContentPath() / "scenes" / (scene + ".json");
}

// The shipped slots: the play order's scenes that exist, in order.
inline std::vector<std::pair<int, std::string>> ShippedSlots()
{
    std::vector<std::pair<int, std::string>> out;
    for (size_t i = 0; i < Chunks::SimpleLevels.size(); ++i)
        if (std::filesystem::exists(ScenePath(Chunks::SimpleLevels[i]))) out.emplace_back(int(i), Chunks::SimpleLevels[i]);
    return out;
}

// An app with every component type registered and fixed frames; levels are loaded into it one
// at a time, each replacing the one before.
class Session
{
public:
    Session()
    {
        engine::Random::InitState(1);
        dartline::RegisterAllComponents();
        engine::Project::Instance().Load();
        engine::Time::UseFixedFrameTime(1.0 / 60.0);
        m_app = std::make_unique<engine::App>();
        // The game's palettes, as the main scene holds them, before any floor or wall asks.
        engine::SceneObject& palettes = engine::SceneObject::Create("Palettes");
        auto& manager = palettes.AddComponent<ProjectPaletteManager>();
        for (const char* name : {"Palette00", "Palette01", "Palette02", "Palette03"})
            manager.m_palettes.push_back(VLGameplay::SimplePaletteScriptable::Load(std::string("Palettes/") + name));
        m_app->KeepAcrossSceneLoads(palettes);
    }
    engine::App& App() { return *m_app; }

    // Loads the scene and lets it come to life; false (with the loader's reason) if it cannot.
    bool Load(int slot, const std::string& scene, Level& out, std::string& error)
    {
        out = Level{};
        out.slot = slot;
        out.scene = scene;
        if (!m_app->LoadSceneNow(scene))
        {
            error = engine::ContentLoader::LastError();
            return false;
        }
        m_app->Step();
        // The level before this one goes at the end of a frame: look only in the new scene.
        for (LevelSolution* s : m_app->FindObjectsOfType<LevelSolution>())
            if (!s->Owner().IsBeingDestroyed() && s->Owner().GetScene() && s->Owner().GetScene()->Name() == scene)
                out.solution = s;
        out.root = out.solution ? &out.solution->Owner() : nullptr;
        if (!out.root)
        {
            error = "no LevelSolution on the level's root";
            return false;
        }
        // A chunk places itself where the one before ended; the game always starts a level at
        // the origin, and so does this.
        out.root->GetTransform().SetPosition(engine::Vector3(0, 0, 0));
        m_app->Step();
        out.players = out.root->FindAllInSelfOrDescendants<Player>();
        out.enemies = out.root->FindAllInSelfOrDescendants<NPC>();
        out.crates = out.root->FindAllInSelfOrDescendants<Crate>();
        out.movements = out.root->FindAllInSelfOrDescendants<VLGameplay::PatternMovement>();
        out.patterns = out.root->FindAllInSelfOrDescendants<VLGameplay::Pattern>();
        std::function<void(engine::Transform&)> walk = [&](engine::Transform& t) {
            if (t.Owner().HasTag("Wall")) out.walls.push_back(&t.Owner());
            for (engine::Transform* c : t.Children()) walk(*c);
        };
        walk(out.root->GetTransform());
        return true;
    }

private:
    std::unique_ptr<engine::App> m_app;
};

// The path a thrower's dart follows for a solution throw: from its launch point through the
// finger's points at finger height, smoothed as the game smooths it.
inline std::vector<engine::Vector3> FlightPath(const LevelSolution& solution, int index)
{
    std::vector<engine::Vector3> raw;
    Player* player = solution.ThrowerOf(index);
    engine::Vector3 start = player ? player->GetTransform().Position() + engine::Vector3(0, 1, 0.6f)
                                   : solution.WorldPress(index);
    raw.push_back(start);
    for (engine::Vector3 p : solution.WorldPath(index))
    {
        p.y = 1;
        raw.push_back(p);
    }
    return LineSmoother::SmoothLine(raw, 0.1f);
}

inline float Length(const std::vector<engine::Vector3>& points)
{
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += engine::Distance(points[i - 1], points[i]);
    return length;
}
} // namespace levelscan
