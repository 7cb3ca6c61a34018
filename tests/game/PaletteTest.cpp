/*
 * Checks which palette a level index gets, how spawned floors and walls take their colours from
 * it, and what bad palette files do. Each test refills the one live manager the fixture made, so
 * the list must be in place before a floor or wall is spawned. Colours are compared with palettes
 * loaded directly by name.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentError.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "game/targets/ProjectPaletteManager.h"
#include "tests/game/PlayFixture.h"

using VLGameplay::SimplePaletteScriptable;

namespace
{
class PaletteTest : public playtest::PlayFixture
{
protected:
    // The fixture's live manager, given these palettes.
    ProjectPaletteManager& Manager(std::vector<std::string> palettes)
    {
        // The instance is the one SetUp created. The fixture's own floor was already spawned under
        // the four default palettes, so a new list matters only for later lookups and spawns.
        ProjectPaletteManager& manager = *ProjectPaletteManager::Instance();
        manager.m_palettes.clear();
        for (auto& name : palettes) manager.m_palettes.push_back(SimplePaletteScriptable::Load("Palettes/" + name));
        return manager;
    }
};
} // namespace

TEST_F(PaletteTest, PalettesRepeatInACycleOverTheLevels)
{
    ProjectPaletteManager& manager = Manager({"Palette00", "Palette01", "Palette02"});
    // Load gives the base type, and the cast reaches the floor and wall colours. The comparison
    // below is between pointers, so it also needs a repeated Load of one name to give the same
    // object.
    auto second = std::dynamic_pointer_cast<ProjectPalette>(SimplePaletteScriptable::Load("Palettes/Palette01"));
    ASSERT_TRUE(second);
    // Level index 7 with three palettes takes palette 1.
    EXPECT_EQ(manager.GetPalette(7), second);
    EXPECT_EQ(manager.GetFloorColour(7), second->floor);
    // 4 modulo 3 is 1, so this is the same palette as for level 7.
    EXPECT_EQ(manager.GetWallColour(4), second->wall);
    EXPECT_EQ(manager.GetPalette(3), manager.GetPalette(0));
}

TEST_F(PaletteTest, FloorsAndWallsTakeTheirColourOnTheirOwnMaterial)
{
    Manager({"Palette00", "Palette01", "Palette02", "Palette03"});
    auto palette = std::dynamic_pointer_cast<ProjectPalette>(SimplePaletteScriptable::Load("Palettes/Palette00"));
    auto& floor = *Spawn("Prefabs/Gameplay/Floor", engine::Vector3(0, 0, 10)).GetComponent<engine::MeshRenderer>();
    auto& wall = *SpawnWall(engine::Vector3(0, 0, 0), engine::Vector3(2, 1, 1)).GetComponent<engine::MeshRenderer>();
    // The fixture's first level index is 0.
    EXPECT_EQ(floor.MaterialColor(), palette->floor);
    EXPECT_EQ(wall.MaterialColor(), palette->wall);
    // The colour sits on a per-renderer instance. Writing it to the shared "Floor" material would
    // recolour every user of that material, which the last check rules out.
    EXPECT_TRUE(floor.HasMaterialInstance());
    auto shared = App().Service<engine::MaterialLibrary>().Find("Floor");
    ASSERT_TRUE(shared);
    EXPECT_NE(shared->MainColor(), palette->floor);
}

TEST_F(PaletteTest, BrokenPaletteFilesAreReportedWithTheirPlace)
{
    UseTempContent();
    // The floor value has five digits after the # where the wall has six, so the floor is the only
    // malformed colour here.
    WriteContent("Palettes/Odd.json", {{"type", "ProjectPalette"}, {"floor", "#12345"}, {"wall", "#000000"}});
    WriteContent("Palettes/Kind.json", {{"type", "Nothing"}});
    SimplePaletteScriptable::ClearCache();
    for (const char* name : {"Palettes/Odd", "Palettes/Kind", "Palettes/Missing"})
        EXPECT_THROW(SimplePaletteScriptable::Load(name), engine::ContentError) << name;
    // With no palettes at all the colours stay as authored (white from the manager).
    ProjectPaletteManager& manager = Manager({});
    // An empty list must give null, with no modulo by a count of zero.
    EXPECT_EQ(manager.GetPalette(2), nullptr);
    EXPECT_EQ(manager.GetFloorColour(2), engine::Color::White());
}
