#pragma once
#include <string>
#include <vector>

#include "core/SceneSingleton.h"
#include "progression/CosmeticData.h"
#include "progression/UnlockManager.h"

namespace VLGameplay
{
// The catalogue of cosmetics (in display order) and the player's unlock set over it: ids are
// checked against the catalogue, the equipped cosmetic can be cycled, and skipped cosmetics
// become fresh again once the player has seen as many as the catalogue holds.
class CosmeticManager : public VLCore::SceneSingleton<CosmeticManager>
{
public:
    static void RegisterType();

    void Init() override {}
    void OnStart() override;

    int NumberOfUnlocks() const { return m_cosmeticManager.NumberOfCosmeticsUnlocked(); }
    int NumberOfCosmetics() const;
    std::vector<CosmeticData> GetAllCosmeticsInGame(bool onlyIncludeUnlocked) const;
    std::vector<CosmeticData> GetAllSkippableCosmeticsInGame(bool onlyIncludeUnlocked) const;
    std::string ClientIDFromUnlockedIndex(int index, bool onlyIncludeUnlocked) const;
    std::string ClientIDFromUnlockedSkipIndex(int index, bool onlyIncludeUnlocked) const;
    CosmeticData GetCosmeticFromClientID(const std::string& clientID) const;
    CosmeticData GetEquippedCosmetic() const { return GetCosmeticFromClientID(GetClientIDOfCurrentCosmetic()); }
    // The resource path of the equipped look's template.
    std::string GetEquipped() const { return GetEquippedCosmetic().gameObject; }
    int GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked) const;
    int GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked) const;

    std::string GetNextCosmeticID() const;
    std::string GetPreviousCosmeticID() const;
    std::string GetNextSkippableCosmeticID() const;
    CosmeticData GetNextCosmetic() const { return GetCosmeticFromClientID(GetNextCosmeticID()); }
    CosmeticData GetNextSkippableCosmetic() const { return GetCosmeticFromClientID(GetNextCosmeticID()); }
    void CycleForwardsThroughCosmetics() { EquipCosmetic(GetNextCosmeticID()); }
    void CycleBackwardThroughCosmetics() { EquipCosmetic(GetPreviousCosmeticID()); }
    void EquipCosmetic(const std::string& clientID) { m_cosmeticManager.Equip(clientID); }

    void UnlockItemWithClientID(const std::string& clientID, bool equip);
    void SkipItemWithClientID(const std::string& clientID);
    void CheckSeenCosmetics();
    bool HasUnlockedCosmetic(const std::string& clientID) const { return m_cosmeticManager.HasUnlockedItem(clientID); }
    bool HasSkippedCosmetic(const std::string& clientID) const { return m_cosmeticManager.HasSkippedItem(clientID); }
    std::string GetClientIDOfCurrentCosmetic() const { return m_cosmeticManager.GetCurrentCosmetic(); }
    bool IsClientIDValid(const std::string& clientID) const;

    // This game defines no order in which cosmetics are offered.
    const CosmeticData* GetNextUnlock(bool ignoreAnyItemWithProgress) const { return nullptr; }
    bool HasUnlockedAllItemsInCosmeticOrder() const { return true; }

    // Configures the unlock set now instead of at the first frame (for callers that need the
    // stored state in the frame the manager was created). Runs once.
    void EnsureConfigured();
    bool IsConfigured() const { return m_configured; }

    UnlockManager& GetUnlockManager() { return m_cosmeticManager; }
    const std::vector<CosmeticData>& Catalogue() const { return m_cosmetics; }
    const CosmeticData& DefaultCosmetic() const { return m_defaultCosmetic; }
    // For content built in code (tests, tools): the catalogue and its default.
    void SetCatalogue(std::vector<CosmeticData> cosmetics, CosmeticData defaultCosmetic, std::string subKey);

private:
    // Stored lists that name nothing of the catalogue are outside input: unknown ids leave
    // the unlocked and skipped lists, the default is always owned, and an equipped id that is
    // not owned falls back to the default. The cleaned state is saved.
    void RepairStoredState();

    std::string m_subKey;
    std::vector<CosmeticData> m_cosmetics;
    CosmeticData m_defaultCosmetic;
    UnlockManager m_cosmeticManager;
    bool m_configured = false;
};
} // namespace VLGameplay
