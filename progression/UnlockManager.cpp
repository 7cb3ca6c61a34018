/*
 * Tracks the owned, skipped and seen items of one set and the equipped one, with a copy in the
 * save store under a per-set subKey. ConfigureSystem must run first, since it sets the subKey that
 * every later Save writes to. The changing methods edit the lists in memory, raise their static
 * event if they have one, and then call Save. Those events are shared by all instances, and a
 * handler receives only the item id, not the set it belongs to. DropUnknownIds repairs loaded
 * lists against a catalogue check supplied by the caller.
 */
#include "progression/UnlockManager.h"

#include <algorithm>

#include "core/ServiceSlot.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Log.h"

namespace VLGameplay
{
namespace
{
// Looked up at each use and possibly null, which every caller here checks.
VLCore::SaveDataManager* Store() { return VLCore::ServiceSlot<VLCore::SaveDataManager>::Get(); }

bool Contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A stored list that is damaged (another kind of value under the key) reads as never stored:
// the player keeps playing with the defaults instead of losing the start-up.
std::vector<std::string> ReadList(const char* key, const std::string& subKey)
{
    try
    {
        // A missing store gives the same empty list as a key never stored, so ConfigureSystem then
        // starts from the default item.
        VLCore::SaveDataManager* store = Store();
        return store ? store->GetList<std::string>(key, subKey) : std::vector<std::string>{};
    }
    catch (const std::exception& e)
    {
        engine::Log::Warning(std::string("cosmetics: \"") + key + subKey + "\" is not a list of ids (" + e.what() +
                             "); reading it as empty");
        return {};
    }
}

std::string ReadText(const char* key, const std::string& subKey, const std::string& fallback)
{
    try
    {
        VLCore::SaveDataManager* store = Store();
        return store ? store->GetString(key, subKey, fallback) : fallback;
    }
    catch (const std::exception& e)
    {
        engine::Log::Warning(std::string("cosmetics: \"") + key + subKey + "\" is not a text (" + e.what() +
                             "); using \"" + fallback + "\"");
        return fallback;
    }
}
} // namespace

void UnlockManager::ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey)
{
    m_defaultCosmetic = defaultCosmetic;
    m_subKey = subKey;
    m_seenCosmetics = ReadList(SEEN_COSMETICS_KEY, m_subKey);
    m_unlockedItems = ReadList(UNLOCKED_ITEMS_KEY, m_subKey);
    // An empty owned list means the set has not been started: the default item becomes owned,
    // equipped and seen, and is saved at once. Otherwise the stored equipped id is taken as it is,
    // without checking that it is owned. DropUnknownIds makes that check.
    if (!m_unlockedItems.empty())
    {
        m_currentCosmeticItem = ReadText(CURRENT_COSMETIC_KEY, m_subKey, m_defaultCosmetic);
    }
    else
    {
        m_unlockedItems.push_back(m_defaultCosmetic);
        m_currentCosmeticItem = m_defaultCosmetic;
        m_seenCosmetics.push_back(m_defaultCosmetic);
        Save();
    }
    m_skippedItems = ReadList(SKIPPED_ITEMS_KEY, m_subKey);
}

// Writes all four entries each time, whichever one changed. Without a store the changes stay in
// memory.
void UnlockManager::Save()
{
    VLCore::SaveDataManager* store = Store();
    if (!store) return;
    store->SetList<std::string>(UNLOCKED_ITEMS_KEY, m_subKey, m_unlockedItems);
    store->SetString(CURRENT_COSMETIC_KEY, m_subKey, m_currentCosmeticItem);
    store->SetList<std::string>(SKIPPED_ITEMS_KEY, m_subKey, m_skippedItems);
    store->SetList<std::string>(SEEN_COSMETICS_KEY, m_subKey, m_seenCosmetics);
    // An unlock is progress: it is committed at once, not at the next pause.
    store->Save();
}

// Empty and already owned ids are ignored, so a repeated unlock neither raises an event nor equips
// the item.
void UnlockManager::UnlockItemWithClientID(const std::string& clientID, bool equip)
{
    if (clientID.empty() || HasUnlockedItem(clientID)) return;
    m_unlockedItems.push_back(clientID);
    // Comes after the id joins the owned list, because Equip refuses an item that is not owned.
    // Equip also saves, but the seen entry is added later and needs the Save at the end.
    if (equip) Equip(clientID);
    m_seenCosmetics.push_back(clientID);
    SendCosmeticUnlocked(clientID);
    Save();
}

void UnlockManager::Equip(const std::string& clientID)
{
    if (!HasUnlockedItem(clientID)) return;
    m_currentCosmeticItem = clientID;
    SendCosmeticEquipped(clientID);
    Save();
}

// Takes away ownership alone: the seen, skipped and equipped ids stay as they are, and no event is
// raised.
void UnlockManager::RemoveUnlock(const std::string& clientID)
{
    auto it = std::find(m_unlockedItems.begin(), m_unlockedItems.end(), clientID);
    if (it == m_unlockedItems.end()) return;
    m_unlockedItems.erase(it);
    Save();
}

bool UnlockManager::HasUnlockedItem(const std::string& clientID) const
{
    return !clientID.empty() && Contains(m_unlockedItems, clientID);
}

// An item already owned cannot be skipped. Unlocking a skipped item later leaves it in the skipped
// list, so HasSkippedItem can be true for an owned id until ClearSkippedItems runs.
void UnlockManager::SkipItemWithClientID(const std::string& clientID)
{
    if (!clientID.empty() && !HasUnlockedItem(clientID))
    {
        m_skippedItems.push_back(clientID);
        m_seenCosmetics.push_back(clientID);
        SendCosmeticSkipped(clientID);
    }
    Save();
}

bool UnlockManager::HasSkippedItem(const std::string& clientID) const
{
    return !clientID.empty() && Contains(m_skippedItems, clientID);
}

void UnlockManager::ClearSkippedItems()
{
    m_skippedItems.clear();
    Save();
}

// Takes out the first matching entry and does not save. The removal reaches the store with the
// next Save.
void UnlockManager::RemoveFromSeenCosmetics(const std::string& clientID)
{
    auto it = std::find(m_seenCosmetics.begin(), m_seenCosmetics.end(), clientID);
    if (it != m_seenCosmetics.end()) m_seenCosmetics.erase(it);
}
// Works in three steps that rely on their order: filter the lists, restore the default item, then
// check the equipped id against the result. With default a, owned x and b, and x equipped but
// unknown, the owned list becomes b, then a and b, and the equipped id becomes a.
bool UnlockManager::DropUnknownIds(const std::function<bool(const std::string&)>& isKnown)
{
    bool changed = false;
    for (std::vector<std::string>* list : {&m_unlockedItems, &m_skippedItems, &m_seenCosmetics})
    {
        auto unknown = std::remove_if(list->begin(), list->end(), [&](const std::string& id) { return !isKnown(id); });
        // Tested before the erase, which invalidates the iterator.
        if (unknown != list->end()) changed = true;
        list->erase(unknown, list->end());
    }
    // The default goes back in even if isKnown rejected it above. It takes the front place, where
    // a newly started set has it.
    if (!m_defaultCosmetic.empty() && !HasUnlockedItem(m_defaultCosmetic))
    {
        m_unlockedItems.insert(m_unlockedItems.begin(), m_defaultCosmetic);
        if (!Contains(m_seenCosmetics, m_defaultCosmetic)) m_seenCosmetics.insert(m_seenCosmetics.begin(), m_defaultCosmetic);
        changed = true;
    }
    if (!HasUnlockedItem(m_currentCosmeticItem))
    {
        m_currentCosmeticItem = m_defaultCosmetic;
        changed = true;
    }
    return changed;
}
} // namespace VLGameplay
