/*
 * Checks that events given to the debug provider appear as text in the scene and leave it when
 * their time is up. The fixture switches the on-screen output on around each test, and the test
 * finds the text object by its name.
 */
#include "analytics/providers/AnalyticDebugProvider.h"
#include "core/save/SaveTable.h"
#include "engine/loop/App.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "tests/support/TestApp.h"

using namespace VLAnalytics;
using VLCore::SaveTable;

// The analytic debug provider's lines on screen.
namespace
{
class DebugScreenTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        AnalyticDebugProvider::EnableOnScreenDebug(true);
    }
    void TearDown() override
    {
        // The switch is not tied to a provider object, so left on it would carry over into later
        // tests.
        AnalyticDebugProvider::EnableOnScreenDebug(false);
        AppTest::TearDown();
    }
    std::string Shown()
    {
        engine::SceneObject* object = App().FindObjectByName(AnalyticDebugProvider::OBJECT_NAME);
        if (!object) return "<no object>";
        const engine::Text* text = object->GetComponent<engine::Text>();
        return text ? text->GetText() : "<no text>";
    }
};
} // namespace

TEST_F(DebugScreenTest, LinesAppearInTheTextUnderTheDebugCanvasAndOldOnesGo)
{
    engine::SceneObject& canvas = engine::SceneObject::Create(AnalyticDebugProvider::CANVAS_NAME);
    AnalyticDebugProvider provider;
    provider.StartSession();
    SaveTable parameters{{"status", "on"}};
    provider.LogEvent("sound_toggled", &parameters);

    engine::SceneObject* object = App().FindObjectByName(AnalyticDebugProvider::OBJECT_NAME);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetTransform().Parent(), &canvas.GetTransform());
    // Position 0 makes this a prefix check; whatever follows the parameter is left open.
    EXPECT_EQ(Shown().find("START SESSION\nsound_toggled:- status = on"), 0u) << Shown();

    // Ten seconds later the first lines are no longer shown; the text object is found again.
    RunFrames(int(AnalyticDebugProvider::VISIBLE_TIME * 60) + 30);
    // The wait was VISIBLE_TIME at 60 frames a second plus 30 frames of margin. The exact match
    // below then shows that both earlier lines are gone.
    provider.StopTimedEvent("level");
    EXPECT_EQ(Shown(), "STOP TIMED EVENT: level\n");
    EXPECT_EQ(App().FindObjectByName(AnalyticDebugProvider::OBJECT_NAME), object);
}
