#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/SceneObject.h"
#include "game/flow/GameplayEvents.h"
#include "motion/PatternMovement.h"
#include "tests/game/PlayFixture.h"

using engine::Vector3;
using TYPE = VLGameplay::PatternMovement::TYPE;

namespace
{
class MovingPiecesTest : public playtest::PlayFixture
{
};
} // namespace

// A throw restores the level: a crate riding a slide is back at its authored start, and from
// there it passes the same places at the same frames as it did after the level came to life.
TEST_F(MovingPiecesTest, EveryThrowRestartsTheLevelsMovingPiecesFromTheirAuthoredStart)
{
    engine::SceneObject& mover = engine::SceneObject::Create("CrateMover", &Root().GetTransform());
    mover.SetActive(false);
    auto& slide = mover.AddComponent<VLGameplay::PatternMovement>();
    slide.m_type = TYPE::POSITION;
    slide.m_initial = Vector3(-3, 0, 5);
    slide.m_end = Vector3(3, 0, 5);
    slide.m_duration = 1.3f;
    slide.m_loops = -1;
    slide.m_pingpong = true;
    slide.m_playAtStart = true;
    slide.m_timeOffset = 0.4f;
    Spawn("Prefabs/Gameplay/Crate", Vector3(0, 0, 0)).GetTransform().SetParent(&mover.GetTransform(), false);
    mover.SetActive(true);

    auto sample = [&] {
        std::vector<float> xs;
        for (int f = 0; f < 150; ++f)
        {
            RunFrames(1);
            xs.push_back(mover.GetTransform().LocalPosition().x);
        }
        return xs;
    };
    const std::vector<float> first = sample();
    RunFrames(23); // drawing the next path takes a while
    GameplayEvents::SendResetDirtyEvent();
    EXPECT_NEAR(mover.GetTransform().LocalPosition().x, -3, 1e-5f) << "back at the authored start";
    EXPECT_EQ(sample(), first);
}
