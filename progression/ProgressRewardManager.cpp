/*
 * Keeps a fill percentage per client ID in the save store and tells whether it has reached the
 * target. Reading and writing use the same key, so a value set here is the one the next check
 * compares. The store is looked up at each call: without one, reads give 0 and writes are dropped.
 */
#include "progression/ProgressRewardManager.h"

#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "progression/CosmeticManager.h"
#include "progression/PopUpProgressReward.h"

namespace VLGameplay
{
namespace
{
VLCore::SaveDataManager* Store() { return VLCore::ServiceSlot<VLCore::SaveDataManager>::Get(); }
} // namespace

void ProgressRewardManager::RegisterType()
{
    engine::ComponentRegistry::Instance().Register<ProgressRewardManager>("VLGameplay.ProgressRewardManager");
}

float ProgressRewardManager::GetRewardProgressFromClientID(const std::string& clientID) const
{
    VLCore::SaveDataManager* store = Store();
    return store ? store->GetFloat(PROGRESS_KEY, clientID, 0.0f) : 0.0f;
}

void ProgressRewardManager::SetNewProgressForClientID(const std::string& clientID, float progress)
{
    if (VLCore::SaveDataManager* store = Store()) store->SetFloat(PROGRESS_KEY, clientID, progress);
}

bool ProgressRewardManager::HasProgressedEnoughToUnlock(const std::string& clientID) const
{
    // Reaching the target is enough: 100 passes, 99.9 does not, and an ID with nothing stored
    // reads as 0.
    return GetRewardProgressFromClientID(clientID) >= TARGET_PERCENT;
}

void ProgressRewardManager::TryDoUnlockFlow(int levelForOverride, const ResultCallback& callback)
{
    CosmeticManager* cosmetics = CosmeticManager::Instance();
    if (!cosmetics || cosmetics->HasUnlockedAllItemsInCosmeticOrder())
    {
        if (callback) callback(Result::PopupNotShown);
        return;
    }
    // A caller gets no answer from here while the pop-up is showing.
    if (callback && !PopUpProgressReward::IsShowing()) callback(Result::PopupNotShown);
}
} // namespace VLGameplay
