/*
 * Turns what a thrower's finger does into a stored solution. Each frame OnUpdate compares every
 * thrower's drawing state with the one kept in its Watch, and the change from drawing to not
 * drawing sends the points to Released. That converts them to the level's local space and keeps
 * one record per thrower in m_throws. The level-complete event then makes LevelWon pick the scene
 * file and WriteSolution edit its JSON. Watches and throws hold a Ref to their thrower, and
 * entries whose thrower is gone are dropped at the start of the next update.
 */
#include "game/bot/SolutionRecorder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/flow/Level.h"
#include "game/throw/Player.h"

void SolutionRecorder::OnCreate()
{
    // The callback captures this, so the subscription must not outlive the component; OnDestroy
    // gives the token back.
    m_completeToken = GameplayEvents::SubscribeLevelComplete([this] { LevelWon(); });
}

void SolutionRecorder::OnDestroy()
{
    GameplayEvents::UnsubscribeLevelComplete(m_completeToken);
    m_completeToken = 0;
}

void SolutionRecorder::OnUpdate()
{
    // A new level (or the same one built again) brings new throwers: what was noted for the
    // old ones is gone with them.
    m_watches.erase(std::remove_if(m_watches.begin(), m_watches.end(), [](const Watch& w) { return !w.player; }),
                    m_watches.end());
    m_throws.erase(std::remove_if(m_throws.begin(), m_throws.end(), [](const RecordedThrow& t) { return !t.player; }),
                   m_throws.end());
    for (Player* player : engine::App::Current().FindObjectsOfType<Player>())
    {
        // A thrower on its way out gets no new watch, and no release is recorded for it.
        if (player->Owner().IsBeingDestroyed()) continue;
        auto it = std::find_if(m_watches.begin(), m_watches.end(), [player](const Watch& w) { return w.player.Get() == player; });
        if (it == m_watches.end())
        {
            m_watches.push_back({engine::Ref<Player>(player), false, {}});
            // Taken afresh because push_back may have moved the vector's storage, which leaves the
            // old iterator invalid.
            it = m_watches.end() - 1;
        }
        const bool drawing = player->IsDrawing();
        // Copied while the drawing lasts, because the thrower's own list may already be empty on
        // the frame its release is noticed; the call below then falls back on this copy.
        if (drawing && !player->FingerPositions().empty()) it->lastPoints = player->FingerPositions();
        if (it->drawing && !drawing)
            Released(*player, player->FingerPositions().empty() ? it->lastPoints : player->FingerPositions());
        // it->drawing still holds the previous frame's state here, so the copy outlives the
        // release frame and is cleared one frame later.
        if (!drawing && !it->drawing) it->lastPoints.clear();
        it->drawing = drawing;
    }
}

void SolutionRecorder::Released(Player& player, const std::vector<engine::Vector3>& fingerPoints)
{
    // The first point is the launch position, not the finger.
    if (fingerPoints.size() < 2) return;
    // A thrower without a Level above it is recorded in world coordinates.
    Level* level = player.FindInSelfOrAncestors<Level>();
    engine::Transform* root = level ? &level->GetTransform() : nullptr;
    RecordedThrow t;
    t.player.Reset(&player);
    std::string path = player.Owner().Name();
    // Climbs to the topmost ancestor and puts each name in front, so the path starts with the root
    // object's name.
    for (engine::Transform* p = player.GetTransform().Parent(); p; p = p->Parent()) path = p->Owner().Name() + "/" + path;
    t.playerPath = path;
    // The press lands on the thrower's body, a unit above its feet.
    const engine::Vector3 feet = player.GetTransform().Position() + engine::Vector3(0, 1, 0);
    // The unit is added in world space before the conversion, so it stays one world unit even when
    // the level is scaled or turned.
    t.press = root ? root->WorldToLocalPoint(feet) : feet;
    for (size_t i = 1; i < fingerPoints.size(); ++i)
    {
        engine::Vector3 p = root ? root->WorldToLocalPoint(fingerPoints[i]) : fingerPoints[i];
        p.y = 0; // the finger stood over the ground; the bot aims at the ground point
        // Measured from the last point kept, not the last one seen, so a slow finger is not lost:
        // with steps of 0.0006 the first is dropped, but the second lies 0.0012 away and is kept.
        // Height is already flattened, so points that differ only in y merge.
        if (!t.path.empty() && engine::Distance(t.path.back(), p) < 1e-3f) continue;
        t.path.push_back(p);
    }
    // Only a thrower's last path is thrown in the end; it counts from its last throw.
    m_throws.erase(std::remove_if(m_throws.begin(), m_throws.end(), [&player](const RecordedThrow& r) { return r.player.Get() == &player; }),
                   m_throws.end());
    // Erasing first and then appending gives the order of last throws: A, B, A ends as B, A.
    m_throws.push_back(std::move(t));
}

void SolutionRecorder::LevelWon()
{
    if (m_throws.empty()) return;
    // The first record's thrower names the scene for the whole list; if it has been destroyed
    // since the last update, nothing is written.
    Player* any = m_throws.front().player.Get();
    engine::Scene* scene = any ? any->Owner().GetScene() : nullptr;
    if (!scene) return;
    const std::string file = engine::ContentLoader::ScenePath(scene->Name()).string();
    std::string error;
    if (WriteSolution(file, m_throws, error))
    {
        m_lastWritten = file;
        engine::Log::Info("recorder: the solution of " + scene->Name() + " (" + std::to_string(m_throws.size()) +
                          " throws) is written to " + file);
    }
    else engine::Log::Error("recorder: " + error);
}

bool SolutionRecorder::WriteSolution(const std::string& scenePath, const std::vector<RecordedThrow>& throws, std::string& error)
{
    using Json = nlohmann::ordered_json;
    // The ordered JSON type keeps the keys in the order they had in the file, so a rewrite does
    // not shuffle the rest of the scene.
    Json scene;
    {
        std::ifstream in(scenePath);
        if (!in)
        {
            error = "cannot read " + scenePath;
            return false;
        }
        try
        {
            in >> scene;
        }
        catch (const std::exception& e)
        {
            error = scenePath + " is not JSON: " + e.what();
            return false;
        }
    }
    if (!scene.contains("objects") || !scene["objects"].is_array() || scene["objects"].empty())
    {
        error = scenePath + " has no root object";
        return false;
    }
    Json& root = scene["objects"][0];
    if (!root.contains("components") || !root["components"].is_array()) root["components"] = Json::array();
    Json* solution = nullptr;
    // The loop runs to the end, so among several LevelSolution components the last one is used.
    for (Json& c : root["components"])
        if (c.value("type", "") == "LevelSolution") solution = &c;
    if (!solution)
    {
        root["components"].push_back({{"type", "LevelSolution"}});
        // The pointer is taken after the push, since growing the array may move its elements.
        solution = &root["components"].back();
    }
    Json list = Json::array();
    // Rounds to hundredths in double, so 1.234 becomes 123.4, then 123, then 1.23, and is written
    // without the long tail a float would show.
    auto rounded = [](float v) { return std::round(double(v) * 100.0) / 100.0; };
    for (const RecordedThrow& t : throws)
    {
        Json path = Json::array();
        for (const engine::Vector3& p : t.path) path.push_back({rounded(p.x), 0, rounded(p.z)});
        list.push_back({{"player", t.playerPath}, {"press", {rounded(t.press.x), rounded(t.press.y), rounded(t.press.z)}}, {"path", path}});
    }
    (*solution)["m_throws"] = list;
    // Written beside the file and moved over it, so a failed write leaves the level as it was.
    const std::string temp = scenePath + ".recording";
    {
        std::ofstream out(temp);
        out << scene.dump(2) << "\n";
        if (!out)
        {
            error = "cannot write " + temp;
            return false;
        }
    }
    std::error_code ec;
    // With an error code the failure comes back as a return value instead of an exception.
    std::filesystem::rename(temp, scenePath, ec);
    if (ec)
    {
        error = "cannot replace " + scenePath + ": " + ec.message();
        return false;
    }
    engine::ContentLoader::ClearCache();
    return true;
}
