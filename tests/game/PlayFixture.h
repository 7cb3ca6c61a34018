#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/math/Vector3.h"
#include "tests/support/TestApp.h"

class Crate;
class Dart;
class Level;
class NPC;
class Player;

namespace playtest
{
// A headless level on the shipped thrower, dart, enemy, crate, wall and floor templates, seen
// by the game's camera and played through the scripted pointer.
class PlayFixture : public testing_support::AppTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The level root every test object sits under.
    engine::SceneObject& Root() { return *m_root; }
    Level& GetLevel();
    engine::SceneObject& Spawn(const std::string& resource, const engine::Vector3& position,
                               const engine::Vector3& scale = engine::Vector3(1),
                               const engine::Vector3& euler = engine::Vector3(0));
    Player& SpawnPlayer(const engine::Vector3& position, const std::string& colour = "Green");
    NPC& SpawnEnemy(const engine::Vector3& position, const std::string& colour = "Green");
    Crate& SpawnCrate(const engine::Vector3& position, const std::string& colour, const std::string& enemyColour);
    engine::SceneObject& SpawnWall(const engine::Vector3& position, const engine::Vector3& size);

    engine::Vector2 ToScreen(const engine::Vector3& world) const;
    // Press on the thrower's collider, drag over the floor points at a finger's pace, release.
    void Draw(const Player& player, const std::vector<engine::Vector3>& floorPoints, bool release = true);
    void Draw(const engine::Vector3& pressAt, const std::vector<engine::Vector3>& floorPoints, bool release = true);
    // Moves the held finger on over more floor points at the same pace.
    void DragOn(const std::vector<engine::Vector3>& floorPoints, bool release = true);
    // Runs frames until the pointer script has run out.
    void FinishPointer();

    engine::ScriptedPointer& Pointer() { return *m_pointer; }
    engine::Camera& Cam() { return *m_camera; }

    // Where the press on a thrower lands: the middle of its collider.
    static engine::Vector3 PressPoint(const Player& player);
    // World units the finger moves per frame.
    static constexpr float FINGER_STEP = 0.25f;

private:
    std::shared_ptr<engine::ScriptedPointer> m_pointer;
    engine::Camera* m_camera = nullptr;
    engine::SceneObject* m_root = nullptr;
};

// The "Main Camera" object of the shipped main scene, as authored (null when it is missing), and
// a three-number list of it as a vector.
nlohmann::json MainSceneCamera();
engine::Vector3 JsonVector(const nlohmann::json& triple);
} // namespace playtest
