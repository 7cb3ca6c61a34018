/*
 * Joins the authored catalogue with the stored unlock set. Queries filter the catalogue by what is
 * unlocked or skipped, keeping catalogue order, and cycling finds the equipped id in such a list
 * and steps to its neighbour. Unlocks and skips are checked against the catalogue before they
 * reach the unlock set, and each may start a new round of skipped items. The unlock set is
 * configured once, from the default id and sub key, so the catalogue must be in place before that.
 */
#include "progression/CosmeticManager.h"

#include <algorithm>

#include "core/Debugger.h"
#include "core/SharedSystems.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"

namespace VLGameplay
{
namespace
{
// The first match wins if an id is listed twice; -1 means not found, which the cycling methods
// build on.
int PositionOf(const std::vector<CosmeticData>& list, const std::string& clientID)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].clientID == clientID) return int(i);
    return -1;
}

// An index outside the list, including -1, gives an empty id instead of an out-of-range read.
std::string IdAt(const std::vector<CosmeticData>& list, int index)
{
    return index >= 0 && size_t(index) < list.size() ? list[size_t(index)].clientID : std::string();
}
} // namespace

void CosmeticManager::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CosmeticManager>("VLGameplay.CosmeticManager")
        .Field("m_subKey", &CosmeticManager::m_subKey)
        .Field("m_cosmetics", &CosmeticManager::m_cosmetics)
        .Field("m_defaultCosmetic", &CosmeticManager::m_defaultCosmetic)
        .Action("CycleForwardsThroughCosmetics", &CosmeticManager::CycleForwardsThroughCosmetics)
        .Action("CycleBackwardThroughCosmetics", &CosmeticManager::CycleBackwardThroughCosmetics);
}

void CosmeticManager::OnStart() { EnsureConfigured(); }

void CosmeticManager::EnsureConfigured()
{
    if (m_configured) return;
    m_configured = true;
    // The default id and sub key are read only here, so a SetCatalogue call after this point
    // changes the catalogue but does not reconfigure the unlock set.
    m_cosmeticManager.ConfigureSystem(m_defaultCosmetic.clientID, m_subKey);
    RepairStoredState();
}

void CosmeticManager::SetCatalogue(std::vector<CosmeticData> cosmetics, CosmeticData defaultCosmetic, std::string subKey)
{
    m_cosmetics = std::move(cosmetics);
    m_defaultCosmetic = std::move(defaultCosmetic);
    m_subKey = std::move(subKey);
}

void CosmeticManager::RepairStoredState()
{
    // Against an empty catalogue every stored id except the default would count as unknown, and
    // the player's unlocks would be dropped.
    if (m_cosmetics.empty()) return;
    // The default is accepted separately because it is a field of its own and need not be listed
    // in the catalogue.
    if (!m_cosmeticManager.DropUnknownIds([this](const std::string& id) { return IsClientIDValid(id) || id == m_defaultCosmetic.clientID; })) return;
    engine::Log::Warning("cosmetics: the stored unlocks named cosmetics that are not in the catalogue; they were dropped "
                         "and \"" + m_cosmeticManager.GetCurrentCosmetic() + "\" is equipped");
    m_cosmeticManager.Save();
}

// The size is cast before the subtraction, so an empty catalogue gives -1, raised to 1, and not a
// huge unsigned number. Six entries give 5.
int CosmeticManager::NumberOfCosmetics() const { return std::max(1, int(m_cosmetics.size()) - 1); }

std::vector<CosmeticData> CosmeticManager::GetAllCosmeticsInGame(bool onlyIncludeUnlocked) const
{
    std::vector<CosmeticData> list;
    for (const CosmeticData& c : m_cosmetics)
        if (!onlyIncludeUnlocked || m_cosmeticManager.HasUnlockedItem(c.clientID)) list.push_back(c);
    return list;
}

std::vector<CosmeticData> CosmeticManager::GetAllSkippableCosmeticsInGame(bool onlyIncludeUnlocked) const
{
    std::vector<CosmeticData> list;
    // One test per catalogue entry, so an item that is both unlocked and skipped is still listed
    // once.
    for (const CosmeticData& c : m_cosmetics)
        if (!onlyIncludeUnlocked || m_cosmeticManager.HasUnlockedItem(c.clientID) ||
            m_cosmeticManager.HasSkippedItem(c.clientID))
            list.push_back(c);
    return list;
}

// The index counts within the filtered list, so it matches GetIndexBasedOnCurrentEquipped only
// when both get the same flag.
std::string CosmeticManager::ClientIDFromUnlockedIndex(int index, bool onlyIncludeUnlocked) const
{
    return IdAt(GetAllCosmeticsInGame(onlyIncludeUnlocked), index);
}

std::string CosmeticManager::ClientIDFromUnlockedSkipIndex(int index, bool onlyIncludeUnlocked) const
{
    return IdAt(GetAllSkippableCosmeticsInGame(onlyIncludeUnlocked), index);
}

CosmeticData CosmeticManager::GetCosmeticFromClientID(const std::string& clientID) const
{
    for (const CosmeticData& c : m_cosmetics)
        if (c.clientID == clientID) return c;
    // An unknown or empty id yields the default, so callers always get a cosmetic but cannot tell
    // from it that the lookup failed.
    return m_defaultCosmetic;
}

int CosmeticManager::GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked) const
{
    return PositionOf(GetAllCosmeticsInGame(onlyIncludeUnlocked), GetClientIDOfCurrentCosmetic());
}

int CosmeticManager::GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked) const
{
    return PositionOf(GetAllSkippableCosmeticsInGame(onlyIncludeUnlocked), GetClientIDOfCurrentCosmetic());
}

std::string CosmeticManager::GetNextCosmeticID() const
{
    const int n = m_cosmeticManager.NumberOfCosmeticsUnlocked();
    // If the equipped id is not in the list, -1 + 1 starts the cycle at the first entry. With
    // three unlocked and the last equipped, 2 + 1 = 3 exceeds 2 and wraps to 0.
    int next = GetIndexBasedOnCurrentEquipped(true) + 1;
    if (next > n - 1) next = 0;
    return IdAt(GetAllCosmeticsInGame(true), next);
}

std::string CosmeticManager::GetPreviousCosmeticID() const
{
    const int n = m_cosmeticManager.NumberOfCosmeticsUnlocked();
    int previous = GetIndexBasedOnCurrentEquipped(true) - 1;
    // Stepping back from the first entry gives -1 and wraps to the last; an equipped id that is
    // not found gives -2 and lands there too.
    if (previous < 0) previous = n - 1;
    return IdAt(GetAllCosmeticsInGame(true), previous);
}

std::string CosmeticManager::GetNextSkippableCosmeticID() const
{
    const int m = m_cosmeticManager.NumberOfCosmeticsUnlocked() + m_cosmeticManager.NumberOfCosmeticsSkipped();
    int next = GetIndexBasedOnSkippableEquipped(true) + 1;
    if (next > m - 1) next = 0;
    return IdAt(GetAllSkippableCosmeticsInGame(true), next);
}

void CosmeticManager::UnlockItemWithClientID(const std::string& clientID, bool equip)
{
    if (!IsClientIDValid(clientID))
    {
        VLCore::Debugger::Error(VLCore::SharedSystems::COSMETICS, clientID + "  is not a valid unlock id");
        return;
    }
    m_cosmeticManager.UnlockItemWithClientID(clientID, equip);
    // An unlock can change how many cosmetics count as seen, so the end of a round is tested after
    // each one.
    CheckSeenCosmetics();
}

void CosmeticManager::SkipItemWithClientID(const std::string& clientID)
{
    if (!IsClientIDValid(clientID))
    {
        VLCore::Debugger::Error(VLCore::SharedSystems::COSMETICS, clientID + "  is not a valid client id to skip");
        return;
    }
    m_cosmeticManager.SkipItemWithClientID(clientID);
    CheckSeenCosmetics();
}

void CosmeticManager::CheckSeenCosmetics()
{
    const int seen = m_cosmeticManager.GetSeenCosmeticCount();
    // The zero test keeps an empty catalogue, where 0 equals 0, from passing as a finished round.
    if (seen == 0 || seen != int(m_cosmetics.size())) return;
    // Skipped items leave the seen set while the skipped list still names them, so this loop has
    // to run before the list is cleared. With 5 of 5 seen and 2 of those skipped, 3 remain seen
    // and the 2 can come round again.
    for (const CosmeticData& c : m_cosmetics)
        if (m_cosmeticManager.HasSkippedItem(c.clientID)) m_cosmeticManager.RemoveFromSeenCosmetics(c.clientID);
    m_cosmeticManager.ClearSkippedItems();
}

bool CosmeticManager::IsClientIDValid(const std::string& clientID) const
{
    // An empty id is refused even if a catalogue built in code holds one.
    return !clientID.empty() && PositionOf(m_cosmetics, clientID) >= 0;
}
} // namespace VLGameplay
