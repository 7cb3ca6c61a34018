/*
 * Loads the shipped screen templates and the template level scene and checks the wiring the game
 * code depends on: component types, child paths, references, animator states and button bindings.
 * Templates are fetched through the screen manager by the directory GameScreenManager gives for an
 * ID, and the bindings are read as data, so no button is tapped. A renamed child or action in a
 * prefab shows up here as a failed comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationComponents.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "game/flow/GameScreenManager.h"
#include "game/flow/Level.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/LevelSelectScreen.h"
#include "game/screens/StartScreen.h"
#include "level/Chunk.h"
#include "tests/support/TestApp.h"
#include "ui/ScreenManager.h"

using testing_support::AppTest;
using Id = GameScreenManager::ScreenID;

namespace
{
class ShippedScreensTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
    }

    // Lists a button's click bindings as "target.action" in their stored order, which the callers
    // compare exactly. A missing child or button gives a one-line placeholder instead of an empty
    // list, so the failed comparison names the control.
    std::vector<std::string> BoundActions(VLUserInterface::Screen* model, const std::string& control)
    {
        std::vector<std::string> out;
        engine::Transform* t = model->GetTransform().Find(control);
        if (!t || !t->Owner().GetComponent<engine::Button>()) return {"(no button " + control + ")"};
        for (auto& binding : t->Owner().GetComponent<engine::Button>()->OnClick().Bindings())
            out.push_back((binding.target ? binding.target->Name() : "?") + "." + binding.action);
        return out;
    }
};
} // namespace

TEST_F(ShippedScreensTest, EveryScreenTemplateLoadsWithItsComponentAndControls)
{
    auto* screens = VLUserInterface::ScreenManager::Instance();
    EXPECT_EQ(GameScreenManager::GetScreenDir(Id::GAME_SCREEN), "Prefabs/Screens/GameScreen");
    // A null result means either that the template did not load or that its screen is of another
    // type.
    EXPECT_NE(dynamic_cast<StartScreen*>(screens->GetScreenModel(GameScreenManager::GetScreenDir(Id::START_SCREEN))), nullptr);
    EXPECT_NE(dynamic_cast<LevelSelectScreen*>(screens->GetScreenModel(GameScreenManager::GetScreenDir(Id::LEVEL_SELECT))), nullptr);

    auto* game = dynamic_cast<GameScreen*>(screens->GetScreenModel(GameScreenManager::GetScreenDir(Id::GAME_SCREEN)));
    ASSERT_NE(game, nullptr);
    // Fatal, because the lines below dereference two of these references.
    ASSERT_TRUE(game->m_levelNumber && game->m_retryButtonAnimator && game->m_collisionPopup);
    EXPECT_FALSE(game->m_collisionPopup->ActiveSelf());
    for (const char* state : {"Pulse", "Idle"})
        EXPECT_TRUE(game->m_retryButtonAnimator->HasState(0, engine::Animator::StringToHash(state))) << state;
    EXPECT_EQ(BoundActions(game, "SafeArea/RetryButton"), std::vector<std::string>{"GameScreen.ResetLevel"});

    auto* complete = screens->GetScreenModel(GameScreenManager::GetScreenDir(Id::LEVEL_COMPLETE));
    EXPECT_NE(dynamic_cast<LevelCompleteScreen*>(complete), nullptr);
    // The won level's rewards are paid before the next level is built (once, if not yet paid).
    EXPECT_EQ(BoundActions(complete, "ContinueButton"),
              (std::vector<std::string>{"Rewards.Pay", "LevelCompleteScreen.ReloadLevel", "LevelCompleteScreen.ReplaceScreen"}));
    auto* over = screens->GetScreenModel(GameScreenManager::GetScreenDir(Id::GAME_OVER));
    EXPECT_NE(dynamic_cast<GameOverScreen*>(over), nullptr);
    // Continue after a loss has no Rewards.Pay step; reloading the level still comes before
    // replacing the screen.
    EXPECT_EQ(BoundActions(over, "ContinueButton"),
              (std::vector<std::string>{"GameOverScreen.ReloadLevel", "GameOverScreen.ReplaceScreen"}));
}

TEST_F(ShippedScreensTest, TheTemplateChunkCarriesItsChunkAndLevelOnTheRoot)
{
    ASSERT_NE(App().LoadSceneNow("Template"), nullptr);
    Chunk* chunk = App().FindObjectOfType<Chunk>();
    ASSERT_NE(chunk, nullptr);
    EXPECT_NE(chunk->GetComponent<Level>(), nullptr);
    // No parent means the chunk is a root object; the Level was looked up on that same object.
    EXPECT_EQ(chunk->GetTransform().Parent(), nullptr);
}
