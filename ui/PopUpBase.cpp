/*
 * Builds pop-ups from template files, puts them on the pop-up canvas and takes them through
 * opening, closing and destruction. A copy is made with activation held, parented to the canvas,
 * activated there and then initialised, which counts it and subscribes it to the system back
 * press. Close plays the outro if there is one, runs the opener's callback and destroys the
 * object, and OnDestroy then takes back the count and the subscription. The open count is shared
 * by all pop-ups; the list of template objects links LoadTemplate with CopyModel.
 */
#include "ui/PopUpBase.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/PlayerPopupSchema.h"
#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "core/ServiceSlot.h"
#include "ui/CoreUI.h"
#include "ui/UIAnimator.h"
#include "ui/UIEvents.h"

namespace VLCore::UI
{
namespace
{
// Holds activation of new objects while a copy is built, so the copy comes to life only once it
// sits on the canvas.
class ActivationHold
{
public:
    ActivationHold() { engine::App::Current().SuspendActivation(); }
    // Resuming in the destructor ends the hold even when Instantiate throws.
    ~ActivationHold() { engine::App::Current().ResumeActivation(); }
    // Not copyable: a second holder would resume twice for one suspend.
    ActivationHold(const ActivationHold&) = delete;
    ActivationHold& operator=(const ActivationHold&) = delete;
};

// A loaded template object with the path it came from, which CopyModel needs to go back to the
// file.
struct Model
{
    engine::Ref<engine::SceneObject> object;
    std::string path;
};
// An entry whose object has been destroyed stays until LoadTemplate next loads a template and
// sweeps the list.
std::vector<Model> s_models;
engine::Ref<engine::SceneObject> s_modelHolder;
} // namespace

void PopUpBase::RegisterType()
{
    auto builder = engine::ComponentRegistry::Instance().Register<PopUpBase>("VLCore.UI.PopUpBase");
    RegisterPopUpActions(builder);
}

engine::SceneObject* PopUpBase::LoadTemplate(const std::string& templatePath)
{
    // The object is tested as well as the path, because a destroyed one leaves its path behind;
    // that template is then loaded afresh.
    for (const Model& m : s_models)
        if (m.object && m.path == templatePath) return m.object.Get();
    if (!engine::ContentLoader::TemplateExists(templatePath))
        throw std::invalid_argument("no pop-up template at \"" + templatePath + "\"");
    if (!s_modelHolder)
    {
        engine::SceneObject& holder = engine::SceneObject::Create("PopUpTemplates");
        // Switched off before any template is put under it, so a template object is inactive in
        // the tree from the moment it is created.
        holder.SetActive(false);
        engine::App::Current().KeepAcrossSceneLoads(holder);
        s_modelHolder.Reset(&holder);
    }
    engine::SceneObject* model = engine::Instantiate(templatePath, &s_modelHolder->GetTransform());
    if (!model) throw std::invalid_argument("pop-up template \"" + templatePath + "\" could not be loaded");
    std::erase_if(s_models, [](const Model& m) { return !m.object; });
    s_models.push_back({engine::Ref<engine::SceneObject>(model), templatePath});
    return model;
}

engine::SceneObject* PopUpBase::CopyTemplate(const std::string& templatePath)
{
    if (!engine::ContentLoader::TemplateExists(templatePath))
        throw std::invalid_argument("no pop-up template at \"" + templatePath + "\"");
    engine::SceneObject* copy = nullptr;
    {
        ActivationHold hold;
        // The copy gets no parent yet; PlaceOnCanvas gives it one. The inner scope limits the hold
        // to this call, so it is over before the result is checked.
        copy = engine::Instantiate(templatePath, nullptr);
    }
    if (!copy) throw std::invalid_argument("pop-up template \"" + templatePath + "\" could not be loaded");
    return copy;
}

engine::SceneObject* PopUpBase::CopyModel(engine::SceneObject& model)
{
    // A template object is a loaded template file: its copy is made from that file.
    for (const Model& m : s_models)
        if (m.object == &model) return CopyTemplate(m.path);
    throw std::invalid_argument("\"" + model.Name() + "\" is not a pop-up template made by LoadTemplate");
}

bool PopUpBase::PlaceOnCanvas(engine::SceneObject& copy)
{
    CoreUI* coreUI = ServiceSlot<CoreUI>::Get();
    engine::SceneObject* canvas = coreUI ? coreUI->GetCanvas() : nullptr;
    // Tested before the copy is touched: on false it is still unparented and not activated, and
    // Initialise hands it to Discard.
    if (!canvas) return false;
    copy.GetTransform().SetParent(&canvas->GetTransform(), false);
    copy.GetTransform().SetAsLastSibling();
    // Activation comes after parenting, so the components wake up with the canvas already above
    // them.
    engine::App::Current().Activate(copy);
    return true;
}

void PopUpBase::Discard(engine::SceneObject& copy)
{
    engine::Log::Error("pop-up \"" + copy.Name() + "\" cannot be shown (no pop-up canvas, or no pop-up of the "
                       "asked kind on it); the copy is removed");
    engine::App::Current().Destroy(copy);
}

void PopUpBase::InitialiseBase(Callback closedCallback)
{
    m_closedcallback = std::move(closedCallback);
    // Tells OnDestroy that this pop-up was counted and has a subscription to remove.
    m_initialised = true;
    ++s_popupsActive;
    m_uiAnimator.Reset(GetComponent<UIAnimator>());
    // Sent after the count went up, so the number includes this pop-up: the first one open sends
    // 1.
    UIEvents::SendPopUpShown(s_popupsActive);
    // The handler captures this, so the token is kept and OnDestroy unsubscribes with it;
    // otherwise a later back press would call into a destroyed pop-up.
    m_backPressedToken = CoreEvents::SystemBackPressed.Subscribe([this] { HandleBackPressed(); });
}

void PopUpBase::PlayButtonSound(bool positive)
{
    VLAudio::AudioManager* audio = ServiceSlot<VLAudio::AudioManager>::Get();
    const VLAudio::AudioSoundList* list = audio ? audio->GetAudioSoundList() : nullptr;
    if (!list) return;
    // The framework's general effects channel, the one the game numbers CHANNEL_GENERAL.
    audio->Play(positive ? list->ButtonPositive : list->ButtonNegative, VLAudio::AudioManager::CHANNEL_SFX, 0, true,
                false, nullptr, 1.0f);
}

void PopUpBase::RunClosedCallback()
{
    // A copy: the callback may close or open pop-ups, this one included.
    if (Callback callback = m_closedcallback) callback();
}

void PopUpBase::Close()
{
    PlayButtonSound(false);
    UIAnimator* animator = m_uiAnimator.Get();
    if (animator && animator->HasAnimationStateWithName(ANIM_OUTRO))
    {
        // The outro can outlast the pop-up, so the handler holds a Ref and does nothing if the
        // object is gone by then.
        engine::Ref<PopUpBase> self(this);
        animator->PlayAnimation(ANIM_OUTRO, [self] {
            if (!self) return;
            self->RunClosedCallback();
            // Tested again because the callback that just ran may itself have destroyed the
            // pop-up.
            if (self) engine::App::Current().Destroy(self->Owner());
        });
    }
    else
    {
        RunClosedCallback();
        engine::App::Current().Destroy(Owner());
    }
    // This stands outside the outro handler, so closing the record does not depend on the
    // animation finishing. After an earlier Close has ended the record, GetSchema gives null and
    // nothing more is sent.
    if (m_analyticSchemaKey >= 0 && GetSchema())
        if (auto* analytics = ServiceSlot<VLAnalytics::AnalyticsManager>::Get())
            analytics->CloseOpenEventWithKey<VLAnalytics::PlayerPopupSchema>(m_analyticSchemaKey);
}

void PopUpBase::OnClosedPopUpPressed()
{
    // Must come before Close, which ends the open record; GetSchema would no longer find it
    // afterwards.
    if (auto schema = GetSchema()) schema->SetCloseType("Close");
    Close();
}

void PopUpBase::HandleBackPressed()
{
    // With two pop-ups open the count is 2 and neither reacts, so one back press cannot close
    // both.
    if (NumPopupsActive() == 1 && AllowHardBackButtonPress()) Close();
}

void PopUpBase::CreateSchema()
{
    // A key of -1 means no record was opened; once there is one, further calls keep it.
    if (m_analyticSchemaKey >= 0) return;
    auto* analytics = ServiceSlot<VLAnalytics::AnalyticsManager>::Get();
    if (!analytics) return;
    // Names the record by the registered type, or by the object's name when the registry gives an
    // empty string.
    std::string type = engine::ComponentRegistry::Instance().NameOf(*this);
    m_analyticSchemaKey =
        analytics->AddOpenEventWithKey(std::make_shared<VLAnalytics::PlayerPopupSchema>(type.empty() ? Owner().Name() : type));
}

std::shared_ptr<VLAnalytics::PlayerPopupSchema> PopUpBase::GetSchema() const
{
    if (m_analyticSchemaKey < 0) return nullptr;
    // Only a record still open: joining would make a fresh empty one for a record already closed
    // (a second Close would then send that empty record).
    auto* manager = ServiceSlot<VLAnalytics::AnalyticsManager>::Get();
    return manager ? manager->GetOpenEventWithKey<VLAnalytics::PlayerPopupSchema>(m_analyticSchemaKey) : nullptr;
}

void PopUpBase::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    // A copy that never became a pop-up (no canvas) was never counted, so it is not counted down.
    if (!m_initialised) return;
    // Cleared first, so a repeated call returns early and the count goes down once per pop-up.
    m_initialised = false;
    // Goes out before the count drops, the UIEvents call after it: when the last pop-up closes,
    // listeners here still see NumPopupsActive() as 1, while the later event carries 0.
    CoreEvents::SendPopupClosed(this);
    --s_popupsActive;
    UIEvents::SendPopUpClosed(s_popupsActive);
    CoreEvents::SystemBackPressed.Unsubscribe(m_backPressedToken);
}
} // namespace VLCore::UI
