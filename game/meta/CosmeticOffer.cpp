/*
 * Decides on start whether the level just won brings a cosmetic offer, and opens the unlock pop-up
 * if so. OffersAfterLevel checks the level number against the schedule, and NextOffer picks the
 * cosmetic; either can end the process without a pop-up.
 */
#include "game/meta/CosmeticOffer.h"

#include "engine/content/ComponentRegistry.h"
#include "progression/CosmeticManager.h"
#include "progression/GameProgressManager.h"
#include "progression/PopUpCosmeticUnlock.h"

void CosmeticOffer::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CosmeticOffer>("CosmeticOffer")
        .Field("m_firstOfferLevel", &CosmeticOffer::m_firstOfferLevel)
        .Field("m_offerEvery", &CosmeticOffer::m_offerEvery);
}

bool CosmeticOffer::OffersAfterLevel(int levelNumber) const
{
    if (levelNumber < m_firstOfferLevel) return false;
    // With the defaults 3 and 4, offers come after levels 3, 7, 11 and so on. An interval of 1 or
    // less means every level from the first offer, and keeps zero out of the modulo.
    return m_offerEvery <= 1 || (levelNumber - m_firstOfferLevel) % m_offerEvery == 0;
}

std::string CosmeticOffer::NextOffer()
{
    VLGameplay::CosmeticManager* cosmetics = VLGameplay::CosmeticManager::Instance();
    if (!cosmetics) return {};
    cosmetics->EnsureConfigured();
    // Catalogue order decides which offer comes first, so reordering it changes what players see
    // next.
    for (const VLGameplay::CosmeticData& c : cosmetics->Catalogue())
        if (!cosmetics->HasUnlockedCosmetic(c.clientID) && !cosmetics->HasSkippedCosmetic(c.clientID)) return c.clientID;
    return {};
}

void CosmeticOffer::OnStart()
{
    // The counter has already moved past the level just won: its number is the new index.
    const int wonLevelNumber = VLGameplay::GameProgressManager::CurrentLevel();
    if (!OffersAfterLevel(wonLevelNumber)) return;
    const std::string offer = NextOffer();
    if (offer.empty()) return;
    // Not null here: NextOffer returns an empty string when there is no manager, and that case has
    // already returned.
    VLGameplay::CosmeticManager* cosmetics = VLGameplay::CosmeticManager::Instance();
    auto* popup = VLCore::UI::PopUpBase::ShowPopup<VLGameplay::PopUpCosmeticUnlock>(VLGameplay::PopUpCosmeticUnlock::RESOURCE_PATH);
    if (popup) popup->Config(cosmetics->GetCosmeticFromClientID(offer), nullptr, false, true);
}
