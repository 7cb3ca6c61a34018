/*
 * Passes haptic requests to a platform back end when the device supports them and the saved switch
 * is on. Initialise creates the back end and stores its support answer; until then requests are
 * dropped. Direct calls, bursts and the automatic tap feedback in OnUpdate all end in Trigger, so
 * the checks live in one place.
 */
#include "haptics/HapticsManager.h"

#include <random>

#include "core/ServiceSlot.h"
#include "core/save/BucketHaptic.h"
#include "core/save/SaveDataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiFocus.h"
#include "haptics/HapticsAndroid.h"

namespace VLHaptics
{
void HapticsManager::Initialise()
{
    m_haptics = std::make_unique<HapticsAndroid>();
    m_supported = m_haptics->IsSupported();
}

bool HapticsManager::Enabled() const
{
    auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get();
    // Without a save store the switch counts as on.
    return store ? store->GetBool(VLCore::BucketHaptic::KEY_HAPTIC_ENABLED, "", true) : true;
}

void HapticsManager::SetEnabled(bool enabled)
{
    if (auto* store = VLCore::ServiceSlot<VLCore::SaveDataManager>::Get())
        store->SetBool(VLCore::BucketHaptic::KEY_HAPTIC_ENABLED, "", enabled);
}

void HapticsManager::Trigger(HapticType type)
{
    // The saved switch is tested last, so the store is not read when the device could not respond
    // anyway.
    if (m_haptics && m_supported && Enabled()) m_haptics->Trigger(int(type));
}

void HapticsManager::TriggerBurst(int hapticBurstAmount, float timeBetweenHapticsBurst, HapticType hapticType,
                                  bool useRealTime)
{
    StartRoutine(Burst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime));
}

engine::Routine HapticsManager::Burst(int amount, float timeBetween, HapticType type, bool useRealTime)
{
    // A generator of its own: seeding the shared one would disturb the game's seeded sequence.
    std::mt19937 random{static_cast<uint32_t>(engine::Clock::UtcNowMilliseconds())};
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int i = 0; i < amount; ++i)
    {
        Trigger(type);
        // A timeBetween of 0.2 and a draw of 0.5 wait 0.1 seconds, so timeBetween is the upper
        // limit of a pause.
        float wait = timeBetween * unit(random);
        if (useRealTime) co_await engine::WaitRealSeconds{wait};
        else co_await engine::WaitSeconds{wait};
    }
}

void HapticsManager::OnUpdate()
{
    // The pointer first: the switch is read from the store, which is not worth doing every frame.
    if (!engine::Input::GetMouseButtonDown(0) || !Enabled()) return;
    engine::SceneObject* selected = engine::UiFocus::Get().SelectedObject();
    // A press that leaves nothing selected, or selects an object without a Selectable, stays
    // silent.
    if (!selected || !selected->GetComponent<engine::Selectable>()) return;
    if (selected->HasTag(DONT_TRIGGER_HAPTIC_TAG)) return;
    // Through Trigger, so the supported and enabled checks apply as for any other request.
    Trigger(HapticType::SELECTION);
}

void HapticsManager::RegisterType()
{
    engine::ComponentRegistry::Instance().Register<HapticsManager>("VLHaptics.HapticsManager");
}
void HapticsManager::OnDestroy()
{
    BaseBehaviour::OnDestroy();
    // The slot is emptied only while it still holds this object, so a manager that took its place
    // is kept.
    if (VLCore::ServiceSlot<HapticsManager>::Get() == this) VLCore::ServiceSlot<HapticsManager>::Empty();
}
} // namespace VLHaptics
