/*
 * Checks that asking for a scene singleton returns an existing component or creates one, that Init
 * runs once, and that creation stops after quitting has begun. Counter counts its Init calls, so a
 * repeated lookup can be told from a repeated initialisation.
 */
#include <gtest/gtest.h>

#include "core/SceneSingleton.h"
#include "tests/support/TestApp.h"

using testing_support::AppTest;

namespace
{
class Counter : public VLCore::SceneSingleton<Counter>
{
public:
    int inits = 0;
    void Init() override { ++inits; }
};
} // namespace

using SceneSingletonTest = AppTest;

TEST_F(SceneSingletonTest, FoundOrCreatedOnceAndInitialisedOnce)
{
    Counter* first = Counter::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Counter::isTemporaryInstance());
    EXPECT_EQ(first->Owner().Name(), "(anonymous namespace).Counter") << "named after the full type name";
    EXPECT_EQ(Counter::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_TRUE(first->Owner().SurvivesSceneLoads());

    // A second component of the class removes itself (only the component) at once.
    auto& other = engine::SceneObject::Create("other");
    Counter& extra = other.AddComponent<Counter>();
    // The extra component is marked for destruction at once, but its absence from the owner is
    // checked after a frame.
    EXPECT_TRUE(extra.IsBeingDestroyed());
    RunFrames(1);
    EXPECT_EQ(other.GetComponent<Counter>(), nullptr);
    EXPECT_EQ(Counter::Instance(), first);
}

TEST_F(SceneSingletonTest, AnExistingComponentIsFoundAndInitialisedOnCreation)
{
    auto& holder = engine::SceneObject::Create("holder");
    Counter& c = holder.AddComponent<Counter>();
    EXPECT_EQ(c.inits, 1);
    EXPECT_EQ(Counter::Instance(), &c);
    EXPECT_FALSE(Counter::isTemporaryInstance());
}

TEST_F(SceneSingletonTest, NothingIsCreatedOnceQuittingHasBegun)
{
    Counter* c = Counter::Instance();
    App().NotifyQuit();
    // The live instance has to go first; otherwise Instance() could simply find it and the refusal
    // to create would go untested.
    App().Destroy(c->Owner());
    RunFrames(1);
    size_t objects = App().Objects().size();
    EXPECT_EQ(Counter::Instance(), nullptr);
    EXPECT_EQ(App().Objects().size(), objects);
}
