#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/loop/Event.h"

namespace VLGameplay
{
// Which items of one unlock set the player owns, passed over or has seen, and which one is
// equipped. Knows nothing of the catalogue; every change except RemoveFromSeenCosmetics is
// written to the save store and flushed at once.
class UnlockManager
{
public:
    using StringDelegate = std::function<void(const std::string&)>;
    using Token = engine::Event<const std::string&>::Token;

    static constexpr const char* UNLOCKED_ITEMS_KEY = "unlocked_items";
    static constexpr const char* CURRENT_COSMETIC_KEY = "current_cosmetic";
    static constexpr const char* SKIPPED_ITEMS_KEY = "skipped_items";
    static constexpr const char* SEEN_COSMETICS_KEY = "seen_cosmetics";

    void ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey);
    void Save();

    void UnlockItemWithClientID(const std::string& clientID, bool equip);
    void Equip(const std::string& clientID);
    void RemoveUnlock(const std::string& clientID);
    int NumberOfCosmeticsUnlocked() const { return int(m_unlockedItems.size()); }
    const std::string& GetCurrentCosmetic() const { return m_currentCosmeticItem; }
    const std::vector<std::string>& GetUnlockedItems() const { return m_unlockedItems; }
    bool HasUnlockedItem(const std::string& clientID) const;

    void SkipItemWithClientID(const std::string& clientID);
    bool HasSkippedItem(const std::string& clientID) const;
    void ClearSkippedItems();
    int NumberOfCosmeticsSkipped() const { return int(m_skippedItems.size()); }

    int GetSeenCosmeticCount() const { return int(m_seenCosmetics.size()); }
    const std::vector<std::string>& GetSeenCosmetics() const { return m_seenCosmetics; }
    const std::vector<std::string>& GetSkippedItems() const { return m_skippedItems; }
    void RemoveFromSeenCosmetics(const std::string& clientID);

    // Stored lists are outside input: ids that isKnown rejects leave every list, the default id
    // is owned again if it was lost, and an equipped id that is not owned falls back to the
    // default. True when something had to change (the caller saves).
    bool DropUnknownIds(const std::function<bool(const std::string&)>& isKnown);

    static Token AddCosmeticEquipped(StringDelegate handler) { return CosmeticEquipped.Subscribe(std::move(handler)); }
    static void RemoveCosmeticEquipped(Token token) { CosmeticEquipped.Unsubscribe(token); }
    static Token AddCosmeticUnlocked(StringDelegate handler) { return CosmeticUnlocked.Subscribe(std::move(handler)); }
    static void RemoveCosmeticUnlocked(Token token) { CosmeticUnlocked.Unsubscribe(token); }
    static Token AddCosmeticSkipped(StringDelegate handler) { return CosmeticSkipped.Subscribe(std::move(handler)); }
    static void RemoveCosmeticSkipped(Token token) { CosmeticSkipped.Unsubscribe(token); }
    static void SendCosmeticEquipped(const std::string& id) { CosmeticEquipped.Raise(id); }
    static void SendCosmeticUnlocked(const std::string& id) { CosmeticUnlocked.Raise(id); }
    static void SendCosmeticSkipped(const std::string& id) { CosmeticSkipped.Raise(id); }

private:
    static inline engine::Event<const std::string&> CosmeticEquipped;
    static inline engine::Event<const std::string&> CosmeticUnlocked;
    static inline engine::Event<const std::string&> CosmeticSkipped;

    std::string m_defaultCosmetic;
    std::string m_subKey;
    std::vector<std::string> m_unlockedItems;
    std::vector<std::string> m_skippedItems;
    std::vector<std::string> m_seenCosmetics;
    std::string m_currentCosmeticItem;
};
} // namespace VLGameplay
