#pragma once
#include <string>

#include "engine/scene/Component.h"

// The game's cosmetic offers: on the level-complete screen of every few levels, the next
// cosmetic of the catalogue the player has neither unlocked nor passed over is offered in the
// unlock pop-up (unlock or skip).
class CosmeticOffer : public engine::Component
{
public:
    static void RegisterType();

    void OnStart() override;

    // Whether the level with this number (1-based) just won brings an offer.
    bool OffersAfterLevel(int levelNumber) const;
    // The clientID offered next, or "" when every cosmetic is owned or passed over.
    static std::string NextOffer();

    // Level numbers: the first offer, then one every m_offerEvery levels.
    int m_firstOfferLevel = 3;
    int m_offerEvery = 4;
};
