/*
 * Checks how pop-ups are opened, counted, announced and closed, with small templates written to
 * temporary content. The fixture registers a CoreUI with Ostrel and gives it a delegate that
 * supplies the canvas; ShowPopup then copies a template onto that canvas, and the copy is counted
 * and announced until it is destroyed. Listeners on both event classes record what is sent. The
 * pop-up count, the events and Ostrel are shared by all tests, so teardown destroys the app first,
 * then removes the listeners, then clears Ostrel.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/RegisterAll.h"
#include "core/CoreEvents.h"
#include "engine/anim/Animator.h"
#include "engine/device/Application.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"
#include "startup/Ostrel.h"
#include "tests/support/TestApp.h"
#include "ui/CoreUI.h"
#include "ui/PopUpBase.h"
#include "ui/PopUpForceConnection.h"
#include "ui/PopUpInfo.h"
#include "ui/UIAnimator.h"
#include "ui/UIEvents.h"

using namespace VLCore::UI;
using VLCore::CoreEvents;
using VLCore::Ostrel;

namespace
{
// A root with a pop-up component, and optionally an animator whose "Outro" lasts half a second.
nlohmann::json PopUpTemplate(const std::string& name, const std::string& type, bool withOutro)
{
    nlohmann::json root = {{"name", name},
                           {"components", {{{"type", "UiRect"}, {"m_anchorMin", {0, 0}}, {"m_anchorMax", {1, 1}},
                                            {"m_sizeDelta", {0, 0}}}}},
                           {"children", {{{"name", "Body"}, {"components", {{{"type", "UiRect"}}, {{"type", "Text"}, {"m_text", "Default"}}}}}}}};
    // Intro widens the pop-up from half to full scale in 0.25 seconds and Outro shrinks it to
    // nothing in 0.5. The frame counts in the closing test depend on these lengths.
    if (withOutro)
    {
        root["components"].push_back(nlohmann::json::parse(R"({"type": "Animator", "m_controller": {
            "defaultState": "Intro",
            "states": [{"name": "Intro", "clip": {"length": 0.25, "curves": {"": {"scale.x": {"keys": [[0, 0.5], [0.25, 1]]}}}}},
                       {"name": "Outro", "clip": {"length": 0.5, "curves": {"": {"scale.x": {"keys": [[0, 1], [0.5, 0]]}}}}},
                       {"name": "Idle"}]}})"));
        // UIAnimator has its own list of state names, so a state renamed in the controller above
        // has to be renamed here as well.
        root["components"].push_back(
            {{"type", "VLCore.UI.UIAnimator"}, {"m_animStates", {"Intro", "Outro", "Idle"}}});
    }
    nlohmann::json popup = {{"type", type}};
    // The text reference is a path that starts with the root's name, such as "Plain/Body", so it
    // has to follow the name given to the template.
    if (type == "VLCore.UI.PopUpInfo") popup["m_bodyText"] = name + "/Body";
    root["components"].push_back(popup);
    return {{"root", root}};
}

// Answers CoreUI with fixed template paths and with whatever canvas the test has set. Once the
// reference is reset, GetCanvas returns null, which is how a test takes the canvas away.
class FixedCanvas : public CoreUI::IDelegate
{
public:
    std::string GetInfoPopUp() const override { return "Popups/Plain"; }
    std::string GetForceConnectionPopUp() const override { return "Popups/Force"; }
    engine::SceneObject* GetCanvas() const override { return canvas.Get(); }
    engine::Ref<engine::SceneObject> canvas;
};

class PopUpTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        dartline::RegisterAllComponents();
        UseTempContent();
        WriteContent("Popups/Plain.json", PopUpTemplate("Plain", "VLCore.UI.PopUpInfo", false));
        WriteContent("Popups/Animated.json", PopUpTemplate("Animated", "VLCore.UI.PopUpInfo", true));
        WriteContent("Popups/Force.json", PopUpTemplate("Force", "VLCore.UI.PopUpForceConnection", false));
        WriteContent("Popups/NotAPopUp.json", {{"root", {{"name", "Panel"}}}});
        engine::SceneObject& canvas = engine::SceneObject::Create("CoreCanvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::UiScaler>();
        m_delegate.canvas.Reset(&canvas);
        m_coreUI.Initialise(&m_delegate);
        // Ostrel is one instance for the whole process, so whatever an earlier test registered is
        // dropped before this fixture's CoreUI goes in.
        Ostrel::Instance().Clear();
        Ostrel::Instance().InitialiseCoreOstrel(nullptr, nullptr, nullptr, nullptr, &m_coreUI, nullptr);
        // The number sent is how many pop-ups are open after the change: opening a second logs
        // "shown 2", and closing one of two logs "closed 1". The shown token comes first and the
        // closed token second in both token lists, and TearDown unsubscribes by these positions.
        m_tokens = {UIEvents::PopUpShown.Subscribe([this](int n) { m_events.push_back("shown " + std::to_string(n)); }),
                    UIEvents::PopUpClosed.Subscribe([this](int n) { m_events.push_back("closed " + std::to_string(n)); })};
        m_coreTokens = {CoreEvents::PopupShown.Subscribe([this](PopUpBase*) { ++m_coreShown; }),
                        CoreEvents::PopupClosed.Subscribe([this](PopUpBase*) { ++m_coreClosed; })};
    }
    void TearDown() override
    {
        m_app.reset(); // every pop-up is destroyed and counted down before the listeners go
        UIEvents::PopUpShown.Unsubscribe(m_tokens[0]);
        UIEvents::PopUpClosed.Unsubscribe(m_tokens[1]);
        CoreEvents::PopupShown.Unsubscribe(m_coreTokens[0]);
        CoreEvents::PopupClosed.Unsubscribe(m_coreTokens[1]);
        // Ostrel was given the address of m_coreUI, a member of this fixture, so it has to let go
        // of it before the fixture is destroyed.
        Ostrel::Instance().Clear();
        // Reachability is global, and the connection test changes it. Later tests start online
        // again.
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        AppTest::TearDown();
    }
    engine::SceneObject& Canvas() { return *m_delegate.canvas.Get(); }
    // Returns the children in sibling order, which is also the order of drawing. Objects already
    // being destroyed are left out, since they can still hang on the canvas until the frame has
    // run.
    std::vector<std::string> ChildNames()
    {
        std::vector<std::string> out;
        for (engine::Transform* t : Canvas().GetTransform().Children())
            if (!t->Owner().IsBeingDestroyed()) out.push_back(t->Owner().Name());
        return out;
    }

    // CoreUI is initialised with the address of this delegate. Members are destroyed in reverse
    // order, so declaring the delegate first keeps it alive for as long as m_coreUI.
    FixedCanvas m_delegate;
    CoreUI m_coreUI;
    std::vector<std::string> m_events;
    std::vector<engine::Event<int>::Token> m_tokens;
    std::vector<engine::Event<PopUpBase*>::Token> m_coreTokens;
    int m_coreShown = 0, m_coreClosed = 0;
};
} // namespace

TEST_F(PopUpTest, TwoOpenPopUpsAreCountedAndAnnouncedWithTheirNumbers)
{
    // The count is static, so a pop-up left over from another test would show up here. The exact
    // numbers below depend on starting from 0.
    ASSERT_EQ(PopUpBase::NumPopupsActive(), 0);
    PopUpInfo* first = PopUpBase::ShowPopup<PopUpInfo>("Popups/Plain");
    PopUpInfo* second = PopUpBase::ShowPopup<PopUpInfo>("Popups/Animated");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
    EXPECT_TRUE(PopUpBase::IsTherePopupActive());
    EXPECT_EQ(m_events, (std::vector<std::string>{"shown 1", "shown 2"}));
    EXPECT_EQ(m_coreShown, 2);
    EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Plain", "Animated"})) << "the later pop-up draws over the earlier";
    EXPECT_TRUE(second->Owner().IsActiveInTree()) << "the copy comes to life on the canvas";

    // Destroyed directly, without Close, to show that the countdown and the closed events come
    // from the object's end and not from the closing path.
    engine::App::Current().Destroy(first->Owner());
    RunFrames(1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
    EXPECT_EQ(m_events.back(), "closed 1");
    EXPECT_EQ(m_coreClosed, 1);
}

TEST_F(PopUpTest, BackPressClosesTheOnlyPopUpButNeverOneOfTwoNorTheConnectionPopUp)
{
    int closed = 0;
    PopUpBase::ShowPopup<PopUpInfo>("Popups/Plain", [&] { ++closed; });
    PopUpBase::ShowPopup<PopUpInfo>("Popups/Plain", [&] { ++closed; });
    CoreEvents::SendSystemBackPressed();
    RunFrames(1);
    EXPECT_EQ(closed, 0) << "with two open a back press closes neither";
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);

    // Either of the two will do, as their callbacks are the same. Destroying a pop-up does not
    // call back, so the count of 1 below comes from the back press alone.
    engine::App::Current().Destroy(engine::App::Current().FindObjectOfType<PopUpInfo>()->Owner());
    RunFrames(1);
    ASSERT_EQ(PopUpBase::NumPopupsActive(), 1);
    // This template has no Outro, so the callback has already run when the send returns. The
    // object itself needs one more frame to go.
    CoreEvents::SendSystemBackPressed();
    EXPECT_EQ(closed, 1) << "the only open pop-up closes";
    RunFrames(1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(ChildNames().empty());

    // This pop-up is the only one open, so the rule about two open pop-ups cannot be what keeps it
    // there.
    PopUpForceConnection* force = PopUpBase::ShowPopup<PopUpForceConnection>("Popups/Force");
    ASSERT_NE(force, nullptr);
    CoreEvents::SendSystemBackPressed();
    RunFrames(1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "the connection pop-up refuses the back press";
}

TEST_F(PopUpTest, WithoutOutroTheCallbackRunsInCloseAndWithOutroOnceItHasFinished)
{
    int plainClosed = 0;
    PopUpInfo* plain = PopUpBase::ShowPopup<PopUpInfo>("Popups/Plain", [&] { ++plainClosed; });
    plain->Close();
    EXPECT_EQ(plainClosed, 1) << "no Outro: the callback runs inside Close";
    // The pointer is still good here: Close asks for the destruction, but the object only goes
    // when a frame runs.
    plain->Close();
    EXPECT_EQ(plainClosed, 2) << "each Close without an Outro calls back again";
    RunFrames(1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);

    int animatedClosed = 0;
    PopUpInfo* animated = PopUpBase::ShowPopup<PopUpInfo>("Popups/Animated", [&] { ++animatedClosed; });
    // The Ref turns false once the object is destroyed, so the test can watch for that without
    // touching the raw pointer.
    engine::Ref<engine::SceneObject> object(&animated->Owner());
    // At 60 frames a second this is about 0.08 seconds, still inside the 0.25 of Intro.
    RunFrames(5);
    EXPECT_EQ(animated->GetComponent<UIAnimator>()->GetCurrentAnim(), "Intro") << "the template's own first state is tracked";
    animated->Close();
    animated->Close(); // the second request replaces the first: one call back
    EXPECT_EQ(animatedClosed, 0);
    RunFrames(20); // a third of a second: the Outro is still running
    EXPECT_EQ(animatedClosed, 0);
    EXPECT_TRUE(object);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "a closing pop-up is open until it is gone";
    // About 0.17 of the Outro's 0.5 seconds are left, some 10 frames, so a limit of 60 leaves
    // ample room.
    EXPECT_TRUE(RunUntil([&] { return !object; }, 60));
    EXPECT_EQ(animatedClosed, 1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopUpTest, WithoutACanvasOrWithoutThePopUpComponentNothingIsShownOrCounted)
{
    // A path without a file throws, while a template that loads but lacks the requested component
    // gives null. Callers have to expect both.
    EXPECT_THROW(PopUpBase::ShowPopup<PopUpInfo>("Popups/Missing"), std::invalid_argument);
    EXPECT_EQ(PopUpBase::ShowPopup<PopUpInfo>("Popups/NotAPopUp"), nullptr);
    EXPECT_EQ(PopUpBase::ShowPopup<PopUpForceConnection>("Popups/Plain"), nullptr) << "a pop-up of another kind";
    RunFrames(1);
    EXPECT_TRUE(ChildNames().empty()) << "copies that cannot be shown are removed";

    // From here the delegate has no canvas to offer. The event checks at the end cover the failed
    // attempts above as well, since nothing clears the records in between.
    m_delegate.canvas.Reset();
    EXPECT_EQ(PopUpBase::ShowPopup<PopUpInfo>("Popups/Plain"), nullptr);
    RunFrames(1);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_TRUE(m_events.empty()) << "a copy never shown is neither announced nor counted down";
    EXPECT_EQ(m_coreShown + m_coreClosed, 0);
}

TEST_F(PopUpTest, TemplateObjectFormCopiesTheLoadedTemplateAndLeavesItAsleep)
{
    engine::SceneObject* model = PopUpBase::LoadTemplate("Popups/Plain");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(PopUpBase::LoadTemplate("Popups/Plain"), model) << "loaded once per path";
    // This overload takes the loaded template itself instead of a path. It still makes a copy, so
    // the cached template can serve the next caller.
    PopUpInfo* shown = PopUpBase::ShowPopup<PopUpInfo>(*model);
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(&shown->Owner(), model);
    EXPECT_FALSE(model->IsActiveInTree());
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "the template itself is never counted";
    // A bare object that did not come from LoadTemplate and has no pop-up component. It is refused
    // with an exception, not with null.
    engine::SceneObject& stranger = engine::SceneObject::Create("Stranger");
    EXPECT_THROW(PopUpBase::ShowPopup<PopUpInfo>(stranger), std::invalid_argument);

    // An existing copy is placed and initialised as it is.
    engine::SceneObject& own = engine::SceneObject::Create("Own");
    // The object is already active when the component is added, and it is still counted once: the
    // copy of Plain and this one make 2.
    own.AddComponent<PopUpInfo>();
    EXPECT_NE(PopUpBase::InitialisePopup<PopUpInfo>(&own), nullptr);
    EXPECT_EQ(ChildNames().back(), "Own");
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
}

TEST_F(PopUpTest, InfoPopUpKeepsItsTextUnlessGivenAnother)
{
    PopUpInfo* info = PopUpBase::ShowPopup<PopUpInfo>("Popups/Plain");
    info->Init("");
    EXPECT_EQ(info->m_bodyText->GetText(), "Default");
    // Init can be called again on a pop-up that is already up, and the new text replaces the old
    // one.
    info->Init("No connection");
    EXPECT_EQ(info->m_bodyText->GetText(), "No connection");
}

TEST_F(PopUpTest, ConnectionPopUpClosesOnlyOnceTheDeviceIsOnline)
{
    // Set before the pop-up opens, so that its first check already finds the device offline.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    PopUpBase::ShowPopup<PopUpForceConnection>("Popups/Force");
    // 150 frames are 2.5 seconds, enough for at least two of the checks made once a second to find
    // no network.
    RunFrames(150);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "in airplane mode it stays";
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    // 15 more frames bring the time to 2.75 seconds, short of the check due at about 3. The 70
    // frames allowed below cover one full interval of 60 and the frame in which the pop-up is
    // destroyed.
    RunFrames(15);
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 1) << "checked once a second, not every frame";
    EXPECT_TRUE(RunUntil([] { return PopUpBase::NumPopupsActive() == 0; }, 70));
}
