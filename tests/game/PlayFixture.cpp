/*
 * Builds a small playable level for each test and plays it as a finger on the screen would. SetUp
 * makes the camera, pointer, palettes, level root and floor in that order, since Spawn parents to
 * the root and the palettes must precede the floor. The spawn helpers add pieces under that root.
 * Draw and DragOn script the pointer in screen positions and run frames until the script ends, so
 * the gesture has been played when they return.
 */
#include "tests/game/PlayFixture.h"

#include <cmath>
#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/device/Application.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "game/flow/Level.h"
#include "game/targets/Crate.h"
#include "game/targets/NPC.h"
#include "game/targets/ProjectPaletteManager.h"
#include "game/throw/Player.h"

using engine::Vector3;

namespace playtest
{
nlohmann::json MainSceneCamera()
{
    std::ifstream in(engine::Application::ContentPath() / "scenes" / "Main.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    // An object without a name reads as an empty string and is passed over. With no match the
    // nullptr becomes a JSON null, which callers must test for.
    for (const auto& o : scene.at("objects"))
        if (o.value("name", "") == "Main Camera") return o;
    return nullptr;
}

Vector3 JsonVector(const nlohmann::json& triple)
{
    return Vector3(triple.at(0).get<float>(), triple.at(1).get<float>(), triple.at(2).get<float>());
}

void PlayFixture::SetUp()
{
    AppTest::SetUp();
    engine::Time::SetTimeScale(1);
    // The game's camera, as the main scene places it.
    engine::SceneObject& cam = engine::SceneObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition(Vector3(0, 12, -8));
    // Pitched 55 degrees down from a height of 12, the view's centre meets the floor 12 / tan 55 =
    // 8.4 units ahead, near z = 0.4.
    cam.GetTransform().SetEulerAngles(Vector3(55, 0, 0));
    m_camera = &cam.AddComponent<engine::Camera>();

    m_pointer = std::make_shared<engine::ScriptedPointer>();
    engine::Input::SetSource(m_pointer);

    // The game's palettes, as the main scene holds them, before any floor or wall asks.
    auto& palettes = engine::SceneObject::Create("Palettes").AddComponent<ProjectPaletteManager>();
    for (const char* name : {"Palette00", "Palette01", "Palette02", "Palette03"})
        palettes.m_palettes.push_back(VLGameplay::SimplePaletteScriptable::Load(std::string("Palettes/") + name));

    m_root = &engine::SceneObject::Create("Level");
    m_root->AddComponent<Level>();
    Spawn("Prefabs/Gameplay/Floor", Vector3(0, 0, 2), Vector3(10, 1, 18));
}

void PlayFixture::TearDown()
{
    engine::Time::SetTimeScale(1);
    AppTest::TearDown();
}

// Needs the root made in SetUp, so it must not be called once a test has destroyed Root().
Level& PlayFixture::GetLevel() { return *m_root->GetComponent<Level>(); }

engine::SceneObject& PlayFixture::Spawn(const std::string& resource, const Vector3& position, const Vector3& scale,
                                        const Vector3& euler)
{
    // Placed before it comes to life, as a loaded scene places its objects.
    App().SuspendActivation();
    engine::SceneObject* o = engine::Instantiate(resource, &m_root->GetTransform());
    // Resumed before the null check, so a failed load does not leave activation suspended.
    App().ResumeActivation();
    if (!o) throw std::runtime_error("template " + resource + " did not load: " + engine::ContentLoader::LastError());
    o->GetTransform().SetPosition(position);
    o->GetTransform().SetEulerAngles(euler);
    o->GetTransform().SetLocalScale(scale);
    App().Activate(*o);
    return *o;
}

namespace
{
RagdollColours Colour(const std::string& name)
{
    if (name == "Blue") return RagdollColours::Blue;
    if (name == "Red") return RagdollColours::Red;
    // Any name but Blue or Red ends up here, NONE included.
    return RagdollColours::Green;
}
} // namespace

Player& PlayFixture::SpawnPlayer(const Vector3& position, const std::string& colour)
{
    Player& p = *Spawn("Prefabs/Gameplay/Player", position).GetComponent<Player>();
    p.m_playerColour = Colour(colour);
    return p;
}

NPC& PlayFixture::SpawnEnemy(const Vector3& position, const std::string& colour)
{
    // The colour is part of the template's name. The half turn makes the enemy face -z.
    return *Spawn("Prefabs/Gameplay/Enemy" + colour, position, Vector3(1), Vector3(0, 180, 0)).GetComponent<NPC>();
}

Crate& PlayFixture::SpawnCrate(const Vector3& position, const std::string& colour, const std::string& enemyColour)
{
    // The colours must be set before the crate comes to life and makes its enemy.
    App().SuspendActivation();
    engine::SceneObject* o = engine::Instantiate("Prefabs/Gameplay/Crate", &m_root->GetTransform());
    App().ResumeActivation();
    if (!o) throw std::runtime_error("crate template did not load");
    o->GetTransform().SetPosition(position);
    Crate& crate = *o->GetComponent<Crate>();
    crate.m_crateColour = Colour(colour);
    // NONE is caught here because Colour would turn it into Green.
    crate.m_ragdollColour = enemyColour == "NONE" ? RagdollColours::NONE : Colour(enemyColour);
    App().Activate(*o);
    return crate;
}

engine::SceneObject& PlayFixture::SpawnWall(const Vector3& position, const Vector3& size)
{
    return Spawn("Prefabs/Gameplay/Wall", position, size);
}

engine::Vector2 PlayFixture::ToScreen(const Vector3& world) const
{
    Vector3 s = m_camera->WorldToScreen(world);
    return engine::Vector2(s.x, s.y);
}

Vector3 PlayFixture::PressPoint(const Player& player) { return player.GetTransform().Position() + Vector3(0, 1, 0); }

void PlayFixture::Draw(const Player& player, const std::vector<Vector3>& floorPoints, bool release)
{
    Draw(PressPoint(player), floorPoints, release);
}

void PlayFixture::Draw(const Vector3& pressAt, const std::vector<Vector3>& floorPoints, bool release)
{
    m_pointer->PressAt(ToScreen(pressAt));
    Vector3 from(pressAt.x, 0, pressAt.z);
    for (const Vector3& p : floorPoints)
    {
        // The pace is measured along the floor, starting below the press point: 2 units take 2 /
        // 0.25 = 8 frames. The minimum of one keeps a repeated point from asking for a move of
        // zero frames.
        const int frames = std::max(1, int(std::ceil(engine::Distance(from, p) / FINGER_STEP)));
        m_pointer->MoveTo(ToScreen(p), frames);
        from = p;
    }
    if (release) m_pointer->Release();
    FinishPointer();
}

void PlayFixture::DragOn(const std::vector<Vector3>& floorPoints, bool release)
{
    // Four frames per point whatever the distance, which matches Draw's pace for points one unit
    // apart; wider gaps move the finger faster.
    for (const Vector3& p : floorPoints) m_pointer->MoveTo(ToScreen(p), 4);
    if (release) m_pointer->Release();
    FinishPointer();
}

void PlayFixture::FinishPointer()
{
    // A failed ASSERT leaves just this function: the test is marked as failed, but Draw and its
    // caller carry on. At Draw's pace 2000 frames allow about 500 units of path.
    ASSERT_TRUE(RunUntil([&] { return m_pointer->Finished(); }, 2000));
}
} // namespace playtest
