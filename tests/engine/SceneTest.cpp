/*
 * Drives the engine's scene layer from small made-up components and checks the order and timing of
 * what happens to them. Recorder hooks append to a shared call log, and Waiter routines append
 * frame numbers to a log owned by the test. The usual path is to build objects, change something,
 * run whole frames with RunFrames and then read the log, since destruction, start hooks and
 * routine waits are settled by frames and not by the call itself. Content tests write JSON first
 * and load it through the same registry that Recorder registers with.
 */
#include <gtest/gtest.h>

#include <memory>

#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Event.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestApp.h"

using namespace engine;
using testing_support::AppTest;

namespace
{
// Shared by every Recorder in the process, so it outlives a single test. The fixture empties it in
// SetUp, and tests empty it again before a step whose calls they want to see alone.
std::vector<std::string> g_calls;

// Each hook writes "label.hook" when it runs, so the log gives both the order of calls and whom
// they reached. The label is read at that moment, not when the component was made.
class Recorder : public Component
{
public:
    std::string m_label = "?";
    int m_count = 0;
    float m_speed = 0;
    Vector3 m_offset{0};
    // The two handles are filled from object paths in scene files. One points at an object and the
    // other at a component on the object named, so both kinds of lookup are exercised.
    Ref<SceneObject> m_other;
    Ref<Recorder> m_peer;
    BoundActions m_onPoke;

    void Note(const std::string& what) { g_calls.push_back(m_label + "." + what); }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnStart() override { Note("start"); }
    void OnDestroy() override { Note("destroy"); }
    void Poke() { Note("poke"); }
    void Add(int n) { m_count += n; }

    // The strings here are the names that scene JSON uses for the type, its fields and its
    // actions, so changing one breaks the content written in the tests below. It runs once per
    // test and again in the frame hook test, so registering the same type repeatedly has to be
    // harmless.
    static void RegisterType()
    {
        ComponentRegistry::Instance()
            .Register<Recorder>("Recorder")
            .Field("m_label", &Recorder::m_label)
            .Field("m_count", &Recorder::m_count)
            .Field("m_speed", &Recorder::m_speed)
            .Field("m_offset", &Recorder::m_offset)
            .Field("m_other", &Recorder::m_other)
            .Field("m_peer", &Recorder::m_peer)
            .Field("m_onPoke", &Recorder::m_onPoke)
            .Action("Poke", &Recorder::Poke)
            .Action("Add", &Recorder::Add);
    }
};

class SceneTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Recorder::RegisterType();
        g_calls.clear();
    }
    // The label is set after AddComponent returns, so a hook that runs inside AddComponent is
    // logged under "?". Tests that compare the whole log either build under an inactive parent or
    // clear the log first.
    Recorder& Make(const std::string& label, Transform* parent = nullptr)
    {
        auto& o = SceneObject::Create(label, parent);
        auto& r = o.AddComponent<Recorder>();
        r.m_label = label;
        return r;
    }
};
} // namespace

// Destroy marks the object and the frame's end removes it. The plain references stay usable
// between those two points, and afterwards only the Ref handles may be read.
TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadNull)
{
    Recorder& parent = Make("parent");
    Recorder& child = Make("child", &parent.GetTransform());
    Ref<Recorder> parentRef(&parent), childRef(&child);
    Ref<SceneObject> objectRef(&parent.Owner());
    RunFrames(1);

    // Only the parent is named here. The child goes because its transform hangs under the
    // parent's, which childRef confirms below.
    App().Destroy(parent.Owner());
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_TRUE(parent.Owner().IsBeingDestroyed());
    RunFrames(1);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(objectRef, nullptr);
    // The test made two objects and both sat in the destroyed tree, so an empty list means that
    // nothing was left behind.
    EXPECT_TRUE(App().Objects().empty());
    // Both were disabled and destroyed exactly once.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "parent.destroy"), 1);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "child.destroy"), 1);
}

// A handle is made from a raw pointer only on purpose, and reading through an empty or dead one
// is an error that says what it was a handle to, where a plain pointer would have been read freed.
static_assert(std::is_constructible_v<Ref<SceneObject>, SceneObject*>);
// Construction works but conversion does not, so the constructor is explicit. A raw pointer passed
// where a Ref is wanted then fails to compile instead of silently becoming a handle.
static_assert(!std::is_convertible_v<SceneObject*, Ref<SceneObject>>);

// A dead handle and one that never had a target must fail with different words, yet both must name
// the type they refer to.
TEST_F(SceneTest, ReadingThroughADeadOrEmptyRefIsACheckedErrorNamingItsType)
{
    Recorder& r = Make("doomed");
    Ref<Recorder> ref(&r);
    Ref<Recorder> empty;
    // Taking the address of the dereferenced handle proves that it leads to the very same
    // component and not to a copy.
    EXPECT_EQ(&*ref, &r);
    App().Destroy(r.Owner());
    RunFrames(1);

    EXPECT_EQ(ref.Get(), nullptr) << "Get() is the check and never throws";
    // Holds a pointer to the handle so that the loop reads the original one, whose target has
    // died, and not a copy.
    struct Case
    {
        Ref<Recorder>* ref;
        const char* says;
    };
    for (const Case& c : {Case{&ref, "whose target was destroyed"}, Case{&empty, "an empty Ref"}})
    {
        // Written as try and catch because the text of the error matters as well as its type. If
        // the read returns normally, the line after it records the failure.
        try
        {
            (void)c.ref->operator->();
            ADD_FAILURE() << "no error for a read " << c.says;
        }
        catch (const engine::BadRefRead& e)
        {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_NE(what.find("Recorder"), std::string::npos) << what;
        }
        // The block above went through the arrow operator. The star operator is a separate way in
        // and needs the same check.
        EXPECT_THROW((void)**c.ref, engine::BadRefRead);
    }
}

TEST_F(SceneTest, DestroyingOnlyAComponentKeepsItsObject)
{
    Recorder& r = Make("solo");
    Ref<Recorder> ref(&r);
    // The owner is fetched while the component still lives. The object outlasts the component, so
    // this reference stays good after the frame, whereas r does not.
    SceneObject& o = r.Owner();
    App().Destroy(r);
    // The lookup still finds the component here, because removal waits for the end of the frame
    // just as it does for whole objects.
    EXPECT_EQ(o.GetComponent<Recorder>(), &r);
    RunFrames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(App().Objects().size(), 1u);
}

TEST_F(SceneTest, ActivationRunsCreateEnableAndStartDownTheHierarchy)
{
    auto& root = SceneObject::Create("root");
    // Switched off before anything is added below it, so no hook runs until both labels are set
    // and the log can name a and b.
    root.SetActive(false);
    Recorder& a = Make("a", &root.GetTransform());
    Recorder& b = Make("b", &a.GetTransform());
    EXPECT_TRUE(g_calls.empty()) << "nothing comes to life under an inactive parent";
    EXPECT_FALSE(b.Owner().IsActiveInTree());
    // ActiveSelf is the object's own switch and IsActiveInTree also takes in its ancestors. Here b
    // is on by itself but off in the tree because of root.
    EXPECT_TRUE(b.Owner().ActiveSelf());

    root.SetActive(true);
    // Each object gets create and enable before its child gets anything. Start is absent because
    // it waits for the next frame, as the check after RunFrames shows.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    g_calls.clear();
    RunFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "b.start"}));

    g_calls.clear();
    a.Owner().SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.disable", "b.disable"}));
    g_calls.clear();
    // The component was already off through its inactive parent, so disabling it logs no second
    // "disable". The next expected list would contain it otherwise.
    b.SetEnabled(false);
    a.Owner().SetActive(true);
    // There is no second "a.create" or "a.start" in the list: create ran on the first activation,
    // and coming back only enables.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.enable"})) << "a disabled component stays off";
    EXPECT_FALSE(b.IsActiveAndEnabled());
}

TEST_F(SceneTest, ParentingKeepsOrResetsWorldPlacementAndOrdersSiblings)
{
    auto& parent = SceneObject::Create("p");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(Euler(0, 90, 0));
    auto& child = SceneObject::Create("c");
    child.GetTransform().SetPosition({10, 0, 5});

    // With true the world position (10, 0, 5) is kept, so the local one has to be recomputed
    // against the moved and turned parent.
    child.GetTransform().SetParent(&parent.GetTransform(), true);
    Vector3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.z, 5, 1e-4);

    auto& other = SceneObject::Create("o");
    other.GetTransform().SetLocalPosition({1, 0, 0});
    // With false the local position (1, 0, 0) is kept and the world position changes instead.
    // Under a parent at x = 10 turned by 90 degrees it becomes (10, 0, -1).
    other.GetTransform().SetParent(&parent.GetTransform(), false);
    EXPECT_NEAR(other.GetTransform().LocalPosition().x, 1, 1e-6);
    // Rotated 90 degrees about Y, local +X points along world -Z.
    EXPECT_NEAR(other.GetTransform().Position().z, -1, 1e-4);

    // Children are numbered in the order they were attached: c has 0 and o has 1, until o is moved
    // to the front.
    EXPECT_EQ(other.GetTransform().GetSiblingIndex(), 1);
    other.GetTransform().SetAsFirstSibling();
    EXPECT_EQ(parent.GetTransform().GetChild(0), &other.GetTransform());
    EXPECT_EQ(parent.GetTransform().Find("c"), &child.GetTransform());
}

TEST_F(SceneTest, ComponentLookupOnSelfParentsChildrenAndScenes)
{
    Recorder& top = Make("top");
    auto& mid = SceneObject::Create("mid", &top.GetTransform());
    Recorder& leaf = Make("leaf", &mid.GetTransform());
    // The middle object has no Recorder of its own, so the search upwards has to pass it and stop
    // at top, and the one downwards at leaf.
    EXPECT_EQ(mid.FindInSelfOrAncestors<Recorder>(), &top);
    EXPECT_EQ(mid.FindInSelfOrDescendants<Recorder>(), &leaf);
    // The starting object counts too, so the result is top and leaf, and mid adds nothing.
    EXPECT_EQ(top.Owner().FindAllInSelfOrDescendants<Recorder>().size(), 2u);
    EXPECT_EQ(App().FindObjectOfType<Recorder>(), &top);
    top.Owner().SetActive(false);
    EXPECT_EQ(App().FindObjectOfType<Recorder>(), nullptr) << "inactive objects are not found";
    // The argument true lets the search include inactive objects. Without it leaf would be
    // skipped, since top above it is switched off.
    EXPECT_EQ(mid.FindInSelfOrDescendants<Recorder>(true), &leaf);
}

namespace
{
class Waiter : public Component
{
public:
    // Borrowed from the test, which must set it before starting a routine that writes and keep the
    // vector alive as long as such routines may resume.
    std::vector<std::string>* log = nullptr;
    // The parameters are taken by value so that they live in the coroutine's own frame. A
    // reference to the temporary string made from "game" would dangle after the first wait.
    Routine WaitGame(float seconds, std::string label)
    {
        co_await WaitSeconds{seconds};
        log->push_back(label + "@" + std::to_string(Time::FrameCount()));
    }
    Routine WaitReal(float seconds, std::string label)
    {
        co_await WaitRealSeconds{seconds};
        log->push_back(label + "@" + std::to_string(Time::FrameCount()));
    }
    // The token does nothing but sit in the coroutine's frame. Its use count therefore tells from
    // outside whether that frame still exists.
    Routine Holding(std::shared_ptr<int> token) { co_await WaitSeconds{10.0f}; }
    Routine OuterHolding(std::shared_ptr<int> token) { co_await Holding(token); }
    Routine Outer()
    {
        log->push_back("outer-begin");
        // Awaiting another routine suspends this one until the inner routine has run to its end,
        // so the last line is logged after "inner".
        co_await WaitGame(0.05f, "inner");
        log->push_back("outer-end@" + std::to_string(Time::FrameCount()));
    }
};
} // namespace

TEST_F(SceneTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot)
{
    std::vector<std::string> log;
    auto& w = SceneObject::Create("w").AddComponent<Waiter>();
    w.log = &log;
    Time::SetTimeScale(0.5f);
    w.StartRoutine(w.WaitGame(1.0f, "game"));
    w.StartRoutine(w.WaitReal(1.0f, "real"));
    // The slower routine needs 120 frames, and ten more leave room to show that neither logs
    // twice. The real-time one comes first in the log although it was started second.
    RunFrames(130);
    // One real second is 60 frames; one game second at half speed takes 120.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "real@60");
    EXPECT_EQ(log[1], "game@120");
}

TEST_F(SceneTest, NestedRoutinesAndRoutinesEndWithTheirOwner)
{
    std::vector<std::string> log;
    auto& w = SceneObject::Create("w").AddComponent<Waiter>();
    w.log = &log;
    // A wait of 0.05 seconds at 60 frames a second is three frames, which is where the 3 in the
    // expected entries comes from.
    w.StartRoutine(w.Outer());
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin"})) << "a routine runs at once up to its first wait";
    RunFrames(10);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "inner@3");
    EXPECT_EQ(log[2], "outer-end@3") << "the outer routine carries on in the frame the inner one ends";

    log.clear();
    // A wait of 0.1 seconds would end after six frames, so twenty are ample for "never" to show up
    // if the routine outlived its owner.
    w.StartRoutine(w.WaitGame(0.1f, "never"));
    App().Destroy(w.Owner());
    RunFrames(20);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(App().RoutineCount(), 0u);

    // A routine stopped while it awaits another ends that one too: nothing of either is kept.
    auto token = std::make_shared<int>(0);
    auto& holder = SceneObject::Create("holder").AddComponent<Waiter>();
    holder.StartRoutine(holder.OuterHolding(token));
    RunFrames(2);
    // One count is the test's own and the other two are the parameters kept by OuterHolding and by
    // Holding.
    EXPECT_EQ(token.use_count(), 3) << "held by both waiting routines";
    App().Destroy(holder.Owner());
    RunFrames(1);
    // Only the test's own count remains, so destroying the owner freed both coroutine frames, not
    // just the outer one that was started directly.
    EXPECT_EQ(token.use_count(), 1);
}

// Uses no app and no frames, because Event calls its subscribers directly from Raise.
TEST(EventTest, NestedRaiseMakesItsOwnPassAndUnsubscribingDuringARaiseShowsNextTime)
{
    Event<int> event;
    std::vector<std::string> calls;
    // Declared before the second subscriber because that lambda captures it by reference. Its real
    // value is in place by the first Raise, when the lambda first reads it.
    Event<int>::Token second = 0;
    event.Subscribe([&](int depth) {
        calls.push_back("a" + std::to_string(depth));
        // Only depth 0 raises again, which keeps the nesting at one level. Without the test the
        // handler would recurse without end.
        if (depth == 0) event.Raise(1);
    });
    second = event.Subscribe([&](int depth) {
        calls.push_back("b" + std::to_string(depth));
        // This handler runs at depth 1 and again at depth 0, so the same token is unsubscribed
        // twice and the second time must do no harm.
        event.Unsubscribe(second);
    });
    event.Raise(0);
    // The nested raise ran a full pass (a1 b1) before the outer pass went on to b0, and b's
    // unsubscribe during the nested pass did not stop the outer pass from calling it.
    EXPECT_EQ(calls, (std::vector<std::string>{"a0", "a1", "b1", "b0"}));
    calls.clear();
    // Any value other than 0 avoids the nested raise, so the single entry shows that the second
    // subscriber is really gone.
    event.Raise(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"a5"}));

    Event<> empty;
    EXPECT_NO_THROW(empty.Raise());
    {
        // The subscription lasts as long as this object. Leaving the block ends it, so the Raise
        // after the block finds no subscriber.
        Subscription sub(empty, [&] { calls.push_back("sub"); });
        empty.Raise();
    }
    empty.Raise();
    EXPECT_EQ(calls.back(), "sub");
    EXPECT_EQ(empty.SubscriberCount(), 0u);
}

// The first scene holds one object throughout. It must be untouched both by the arrival of the
// second scene and by its removal.
TEST_F(SceneTest, AdditiveSceneLoadCompletesNextFrameAndUnloadLeavesNothing)
{
    UseTempContent();
    // Root names its child and the child names Root. The first of these points further down the
    // file, so it can be resolved only once the child has been built.
    WriteContent("scenes/Chunk.json",
                 {{"objects",
                   {{{"name", "Root"},
                     {"components", {{{"type", "Recorder"}, {"m_label", "root"}, {"m_other", "Root/Child"}}}},
                     {"children",
                      {{{"name", "Child"}, {"position", {1, 2, 3}},
                        {"components", {{{"type", "Recorder"}, {"m_label", "child"}, {"m_peer", "Root"}}}}}}}}}}});
    Make("keeper");
    bool loaded = false;
    App().LoadSceneAdditive("Chunk", [&](Scene* s) { loaded = s != nullptr; });
    EXPECT_FALSE(loaded);
    RunFrames(1);
    ASSERT_TRUE(loaded);
    ASSERT_NE(App().GetScene("Chunk"), nullptr);
    auto recorders = App().FindObjectsOfType<Recorder>();
    // The three are keeper, Root and Child in the order they were created. This has to be an
    // assertion, since the next two lines index into the result.
    ASSERT_EQ(recorders.size(), 3u);
    Recorder* root = recorders[1];
    Recorder* child = recorders[2];
    EXPECT_EQ(root->m_other.Get(), &child->Owner());
    EXPECT_EQ(child->m_peer.Get(), root);
    EXPECT_EQ(child->GetTransform().LocalPosition(), Vector3(1, 2, 3));

    bool unloaded = false;
    App().UnloadScene("Chunk", [&] { unloaded = true; });
    RunFrames(1);
    EXPECT_TRUE(unloaded);
    EXPECT_EQ(App().GetScene("Chunk"), nullptr);
    // Checks objects as well as components, because an object could stay behind even after its
    // Recorder was removed.
    EXPECT_EQ(App().Objects().size(), 1u) << "only the object of the first scene is left";
    EXPECT_EQ(App().FindObjectsOfType<Recorder>().size(), 1u);
}

// Each broken scene is loaded in the same app, so whatever one case left behind would also upset
// the counts of the next.
TEST_F(SceneTest, BrokenContentNamesFileObjectAndFieldAndLeavesNothingBehind)
{
    UseTempContent();
    struct Case
    {
        const char* what;
        nlohmann::json object;
        std::string expected;
    };
    // The expected text is searched for inside the logged line, not compared with all of it. Where
    // a nested object is at fault, its path from the scene's top is given, as in "A/B".
    std::vector<Case> cases = {
        {"wrong type", {{"name", "A"}, {"children", {{{"name", "B"}, {"components", {{{"type", "Recorder"}, {"m_count", "three"}}}}}}}},
         "scenes/Bad.json: object \"A/B\", field \"m_count\": expected an integer"},
        {"unknown field", {{"name", "A"}, {"components", {{{"type", "Recorder"}, {"m_nope", 1}}}}},
         "scenes/Bad.json: object \"A\", field \"m_nope\""},
        {"unknown type", {{"name", "A"}, {"components", {{{"type", "Nope"}}}}},
         "scenes/Bad.json: object \"A\", field \"type\": unknown component type \"Nope\""},
        {"dangling reference", {{"name", "A"}, {"components", {{{"type", "Recorder"}, {"m_other", "A/Missing"}}}}},
         "scenes/Bad.json: object \"A\", field \"m_other\": no object at \"A/Missing\""},
        {"unknown layer", {{"name", "A"}, {"layer", "NoSuchLayer"}}, "scenes/Bad.json: object \"A\", field \"layer\""},
    };
    for (auto& c : cases)
    {
        g_calls.clear();
        // A valid object stands before the broken one. The load must drop it as well, and must not
        // have run its hooks, for the checks below to hold.
        WriteContent("scenes/Bad.json", {{"objects", {{{"name", "Fine"}, {"components", {{{"type", "Recorder"}}}}}, c.object}}});
        std::string logged;
        int token = Log::AddListener([&](Log::Level level, const std::string& text) {
            if (level == Log::Level::Error) logged = text;
        });
        EXPECT_EQ(App().LoadSceneNow("Bad"), nullptr) << c.what;
        // The listener writes to a string local to this pass of the loop, so it has to be removed
        // before that string goes out of scope.
        Log::RemoveListener(token);
        EXPECT_NE(logged.find(c.expected), std::string::npos) << c.what << ": " << logged;
        EXPECT_TRUE(App().Objects().empty()) << c.what;
        EXPECT_TRUE(g_calls.empty()) << c.what << ": nothing came to life";
    }
    std::string logged;
    int token = Log::AddListener([&](Log::Level, const std::string& text) { logged = text; });
    // Written as raw text because a JSON object in memory could not produce a file that is cut
    // off. The temporary stream closes at the end of the statement, so the file is complete before
    // it is loaded.
    std::ofstream(engine::ContentLoader::ScenePath("Broken")) << "{ \"objects\": [ ";
    EXPECT_EQ(App().LoadSceneNow("Broken"), nullptr);
    Log::RemoveListener(token);
    EXPECT_NE(logged.find("scenes/Broken.json"), std::string::npos) << logged;
}

TEST_F(SceneTest, RecursiveOrTooDeepContentIsAnErrorNamingTheFileNotACrash)
{
    UseTempContent();
    // Self closes a cycle of one file. A and B close one of two, passing once through a root that
    // is itself a template and once through a child.
    WriteContent("Prefabs/Self.json", {{"root", {{"name", "S"}, {"children", {{{"template", "Prefabs/Self"}}}}}}});
    WriteContent("Prefabs/A.json", {{"root", {{"template", "Prefabs/B"}}}});
    WriteContent("Prefabs/B.json", {{"root", {{"name", "B"}, {"children", {{{"template", "Prefabs/A"}}}}}}});
    for (int i = 0; i < 20; ++i) // a chain without a cycle, longer than any authored one
        WriteContent("Prefabs/Chain" + std::to_string(i) + ".json",
                     {{"root", {{"template", "Prefabs/Chain" + std::to_string(i + 1)}}}});
    WriteContent("Prefabs/Chain20.json", {{"root", {{"name", "End"}}}});
    // Children nested thousands deep, written as text (the JSON library's writer recurses too).
    const int deep = 5000;
    // The text opens 5000 objects, puts an empty one at the centre and closes them again. The
    // brace that ends the outermost object is added when the file is written.
    std::string text = "{\"root\":";
    for (int i = 0; i < deep; ++i) text += "{\"name\":\"N\",\"children\":[";
    text += "{}";
    for (int i = 0; i < deep; ++i) text += "]}";
    std::ofstream(engine::ContentLoader::ResourcePath("Prefabs/Deep")) << text << "}";

    struct Case
    {
        const char* resource;
        std::vector<std::string> expected; // all in the one error line
    };
    // Chain0 to Chain15 are sixteen templates, so the reference to Chain16 is one too many, and
    // the error names the file holding it. For the A and B cycle that is B.json, where the path
    // returns to A.
    const Case cases[] = {
        {"Prefabs/Self", {"Prefabs/Self.json", "contains itself", "\"Prefabs/Self\" -> \"Prefabs/Self\""}},
        {"Prefabs/A", {"Prefabs/B.json", "contains itself", "\"Prefabs/A\" -> \"Prefabs/B\" -> \"Prefabs/A\""}},
        {"Prefabs/Chain0", {"Prefabs/Chain15.json", "templates nest deeper than 16"}},
        {"Prefabs/Deep", {"Prefabs/Deep.json", "objects nest deeper than 128 levels"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.resource);
        std::string logged;
        int token = Log::AddListener([&](Log::Level level, const std::string& line) {
            if (level == Log::Level::Error) logged = line;
        });
        // A failed build gives null and a log entry, and no exception leaves the call. The same
        // app can then go on to the next case.
        EXPECT_EQ(engine::ContentLoader::Instantiate(c.resource), nullptr);
        Log::RemoveListener(token);
        for (const std::string& part : c.expected) EXPECT_NE(logged.find(part), std::string::npos) << logged;
        EXPECT_TRUE(App().Objects().empty()) << "nothing of the broken build is left";
    }
}

TEST_F(SceneTest, TemplatesInstantiateWithOverridesAndBoundActions)
{
    UseTempContent();
    WriteContent("Prefabs/Thing.json",
                 {{"root",
                   {{"name", "Thing"},
                    {"components", {{{"type", "Recorder"}, {"m_label", "thing"}, {"m_onPoke", {{{"target", "Thing/Part"}, {"action", "Poke"}}, {{"target", "Thing"}, {"action", "Add"}, {"argument", 4}}}}}}},
                    {"children", {{{"name", "Part"}, {"components", {{{"type", "Recorder"}, {"m_label", "part"}}}}}}}}}});
    // Overrides are keyed by the path below the template's root, then by component type and then
    // by field. The instance's own name does not appear in that path.
    WriteContent("scenes/Level.json",
                 {{"objects",
                   {{{"template", "Prefabs/Thing"}, {"name", "Inst"}, {"position", {5, 0, 0}},
                     {"overrides", {{"Part", {{"components", {{"Recorder", {{"m_count", 7}}}}}}}}}}}}});
    ASSERT_NE(App().LoadSceneNow("Level"), nullptr);
    SceneObject* inst = App().FindObjectByName("Inst");
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->GetTransform().Position(), Vector3(5, 0, 0));
    Recorder* part = inst->GetTransform().Find("Part")->Owner().GetComponent<Recorder>();
    EXPECT_EQ(part->m_count, 7);
    // Drops what loading logged, so that only the calls made by Invoke are compared.
    g_calls.clear();
    Recorder* thing = inst->GetComponent<Recorder>();
    // Two actions run: Poke on the child, which logs, and Add with 4 on the root, which takes
    // m_count from 0 to 4 without logging. Their targets were written with the name "Thing" and
    // still resolve although this instance is called "Inst".
    thing->m_onPoke.Invoke();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"part.poke"}));
    EXPECT_EQ(thing->m_count, 4);

    SceneObject* copy = Instantiate("Prefabs/Thing", Vector3(0, 1, 0), Quat::Identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetTransform().Position(), Vector3(0, 1, 0));
    // A resource that does not exist gives null, so callers can test the result as they do after a
    // broken one.
    EXPECT_EQ(Instantiate("Prefabs/Missing"), nullptr);
}

namespace
{
std::vector<std::string> g_hooks;
class UpdatesOnly : public Component
{
public:
    void OnUpdate() override { g_hooks.push_back(Name() + ".update"); }
};
// The override is private on purpose. A virtual call through the base class still reaches it, so
// finding out which hooks exist must not depend on access.
class LateInPrivate : public Component
{
private:
    void OnLateUpdate() override { g_hooks.push_back(Name() + ".late"); }
};
// Gets the late hook from its base and adds the physics one, so its mask must combine both.
class InheritsLate : public LateInPrivate
{
public:
    void OnPhysicsStep() override { g_hooks.push_back(Name() + ".step"); }
};
// Start is not one of the per-frame hooks, so this type gets an empty mask and yet must still be
// started.
class NoFrameHooks : public Component
{
public:
    void OnStart() override { g_hooks.push_back(Name() + ".start"); }
};
} // namespace

TEST_F(SceneTest, OnlyOverriddenFrameHooksAreCalledInCreationOrder)
{
    EXPECT_EQ(FrameHooksOf<NoFrameHooks>(), 0);
    EXPECT_EQ(FrameHooksOf<UpdatesOnly>(), HookUpdate);
    EXPECT_EQ(FrameHooksOf<LateInPrivate>(), HookLateUpdate) << "a private override still counts";
    EXPECT_EQ(FrameHooksOf<InheritsLate>(), HookLateUpdate | HookPhysicsStep) << "an inherited override still counts";

    // Makes one frame exactly as long as one physics step, so each frame runs a single step. With
    // other lengths the number of ".step" entries could vary from frame to frame.
    Time::UseFixedFrameTime(Time::FixedDeltaTime());
    auto& a = SceneObject::Create("a");
    a.AddComponent<NoFrameHooks>();
    a.AddComponent<InheritsLate>();
    auto& b = SceneObject::Create("b");
    b.AddComponent<UpdatesOnly>();
    // Handed over ready-made, so the overrides of its concrete type are not worked out and it gets
    // the full mask instead.
    Component& untyped = b.AddComponent(std::make_unique<NoFrameHooks>());
    EXPECT_EQ(untyped.FrameHooks(), AllFrameHooks) << "a component made elsewhere is asked every hook";
    auto& c = SceneObject::Create("c");
    c.AddComponent<LateInPrivate>();
    UpdatesOnly& doomed = c.AddComponent<UpdatesOnly>();
    Recorder::RegisterType();
    ASSERT_EQ(ComponentRegistry::Instance().Find("Recorder")->create()->FrameHooks(), 0)
        << "the content loader's components are sorted the same way";

    RunFrames(1);
    // The phases come one after another: start, physics step, update, late update. Within a phase
    // the order is that of creation, so a comes before b and b before c.
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"a.start", "b.start", "a.step", "b.update", "c.update", "a.late",
                                                 "c.late"}));
    g_hooks.clear();
    // The object itself is removed at the end of the frame, but "c.update" is already missing from
    // that same frame. "c.late" stays because it belongs to the other component on c.
    App().Destroy(doomed);
    RunFrames(1);
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"a.step", "b.update", "a.late", "c.late"}))
        << "a destroyed component leaves every hook at once";
}

TEST_F(SceneTest, WorldPlacementFollowsEveryChangeAboveAndOnlyThose)
{
    auto& top = SceneObject::Create("top");
    auto& mid = SceneObject::Create("mid", &top.GetTransform());
    auto& leaf = SceneObject::Create("leaf", &mid.GetTransform());
    auto& aside = SceneObject::Create("aside", &top.GetTransform());
    mid.GetTransform().SetLocalPosition({0, 2, 0});
    leaf.GetTransform().SetLocalPosition({1, 0, 0});
    Transform& t = leaf.GetTransform();
    // Works out the leaf's matrix from scratch as translation, rotation and scale, multiplied from
    // the top down. The path through mid is fixed here, so it holds only until the leaf gets its
    // new parent.
    const auto chain = [&] {
        Matrix4 m(1.0f);
        for (const Transform* x : {&top.GetTransform(), &mid.GetTransform(), &t})
            m = m * glm::translate(Matrix4(1.0f), x->LocalPosition()) * glm::mat4_cast(x->LocalRotation()) *
                glm::scale(Matrix4(1.0f), x->LocalScale());
        return m;
    };
    EXPECT_EQ(t.LocalToWorldMatrix(), chain());
    // The version stands for the leaf's world placement. It is compared as unchanged or greater,
    // so the test does not depend on how far one change advances it.
    uint64_t version = t.Version();

    aside.GetTransform().SetLocalPosition({5, 5, 5});
    EXPECT_EQ(t.Version(), version) << "a sibling's move is not a change here";
    // A change two levels up reaches the leaf's matrix, rotation, position and version.
    top.GetTransform().SetRotation(Euler(0, 90, 0));
    top.GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_GT(t.Version(), version);
    EXPECT_EQ(t.LocalToWorldMatrix(), chain());
    EXPECT_EQ(t.WorldToLocalMatrix(), glm::inverse(chain()));
    // Below top the leaf sits at (1, 2, 0). Doubling gives (2, 4, 0), and the turn about Y sends
    // that x to -z, so the world position is (0, 4, -2).
    EXPECT_NEAR(t.Position().z, -2, 1e-5);
    EXPECT_NEAR(t.Position().y, 4, 1e-5);
    // The dot product of two unit quaternions is 1 when they are the same rotation, so the scale
    // has not leaked into it.
    EXPECT_NEAR(glm::dot(t.Rotation(), Euler(0, 90, 0)), 1, 1e-6);
    version = t.Version();

    // So does a new parent, and the world placement is kept across it.
    const Vector3 before = t.Position();
    // The new parent stands away from the origin at (5, 5, 5) below top, so the kept world
    // position requires a new local one.
    t.SetParent(&aside.GetTransform(), true);
    EXPECT_GT(t.Version(), version);
    EXPECT_NEAR(glm::distance(t.Position(), before), 0, 1e-4);
    version = t.Version();
    mid.GetTransform().SetLocalPosition({0, 9, 0});
    EXPECT_EQ(t.Version(), version) << "the old parent no longer moves it";
}
