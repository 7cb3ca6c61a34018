#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/BaseBehaviour.h"
#include "core/CoreEvents.h"
#include "engine/loop/Event.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace VLAnalytics
{
class PlayerPopupSchema;
}

namespace VLCore::UI
{
class UIAnimator;

// The base of every pop-up: made from a template on top of the core canvas, counted while
// open, closed with its "Outro" (when it has one) and a sound, then destroyed, calling its
// opener back. An open pop-up closes on the system back press when it is the only one open.
class PopUpBase : public BaseBehaviour
{
public:
    using Callback = std::function<void()>;

    static constexpr const char* ANIM_INTRO = "Intro"; // entered by the template's animator itself
    static constexpr const char* ANIM_OUTRO = "Outro";

    // Loads the template at a resource path, copies it onto the pop-up canvas and initialises
    // it. A path naming no loadable template throws std::invalid_argument before anything is
    // shown. Null without a pop-up canvas, or when the copy carries no T (the copy is then
    // removed again rather than left on the canvas uncounted).
    template <typename T> static T* ShowPopup(const std::string& templatePath, Callback closedCallback = nullptr)
    {
        return Initialise<T>(CopyTemplate(templatePath), std::move(closedCallback));
    }
    // The same from a template object, as LoadTemplate gives one.
    template <typename T> static T* ShowPopup(engine::SceneObject& model, Callback closedCallback = nullptr)
    {
        return Initialise<T>(CopyModel(model), std::move(closedCallback));
    }
    // Places an existing copy on the pop-up canvas and initialises it.
    template <typename T> static T* InitialisePopup(engine::SceneObject* copy, Callback closedCallback = nullptr)
    {
        if (!copy || !PlaceOnCanvas(*copy)) return nullptr;
        T* popup = copy->GetComponent<T>();
        if (!popup) return nullptr;
        CoreEvents::SendPopupShown(popup);
        popup->InitialiseBase(std::move(closedCallback));
        return popup;
    }
    // A template object for the object form of ShowPopup: loaded once per path and kept
    // switched off, so none of its components comes to life.
    static engine::SceneObject* LoadTemplate(const std::string& templatePath);

    void InitialiseBase(Callback closedCallback);
    void Close();
    // For the close control: the open record, if any, learns the pop-up was closed by it.
    void OnClosedPopUpPressed();
    void HandleBackPressed();
    virtual bool AllowHardBackButtonPress() { return true; }

    static bool IsTherePopupActive() { return s_popupsActive > 0; }
    static int NumPopupsActive() { return s_popupsActive; }

    void CreateSchema();
    std::shared_ptr<VLAnalytics::PlayerPopupSchema> GetSchema() const;
    bool IsInitialised() const { return m_initialised; }

    // Plays ButtonPositive or ButtonNegative of the sound list on the general effects channel, forced.
    static void PlayButtonSound(bool positive);

    void OnDestroy() override;

    static void RegisterType();

protected:
    // Registers the fields and actions every pop-up shares under a type's name.
    template <typename B> static B& RegisterPopUpActions(B& builder)
    {
        return builder.Action("Close", &PopUpBase::Close).Action("OnClosedPopUpPressed", &PopUpBase::OnClosedPopUpPressed);
    }

    Callback m_closedcallback;
    engine::Ref<UIAnimator> m_uiAnimator;
    int m_analyticSchemaKey = -1;

private:
    template <typename T> static T* Initialise(engine::SceneObject* copy, Callback closedCallback)
    {
        T* popup = InitialisePopup<T>(copy, std::move(closedCallback));
        if (!popup && copy) Discard(*copy);
        return popup;
    }
    // A copy not yet come to life (its components wait until it is placed).
    static engine::SceneObject* CopyTemplate(const std::string& templatePath);
    static engine::SceneObject* CopyModel(engine::SceneObject& model);
    // Makes the copy the last child of the pop-up canvas, keeping its own layout, and brings it
    // to life there. False without a canvas.
    static bool PlaceOnCanvas(engine::SceneObject& copy);
    static void Discard(engine::SceneObject& copy);
    void RunClosedCallback();

    static inline int s_popupsActive = 0;
    bool m_initialised = false;
    engine::Event<>::Token m_backPressedToken = 0;
};
} // namespace VLCore::UI
