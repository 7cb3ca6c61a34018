/*
 * Gathers the progression components behind one call that runs each class's own registration. The
 * classes keep their names and fields to themselves, and this list only decides which of them are
 * included.
 */
#include "progression/RegisterProgressionComponents.h"

#include "progression/CoinWidget.h"
#include "progression/CosmeticManager.h"
#include "progression/Experience.h"
#include "progression/ExperienceManager.h"
#include "progression/ExperienceWidget.h"
#include "progression/GameProgressManager.h"
#include "progression/OfflineEarningsPopUp.h"
#include "progression/PopUpCosmeticUnlock.h"
#include "progression/PopUpProgressReward.h"
#include "progression/PrizeBoxKeyCell.h"
#include "progression/ProgressRewardItem.h"
#include "progression/ProgressRewardManager.h"
#include "progression/RankedPlayer.h"
#include "progression/Ranking.h"
#include "progression/RankingCell.h"
#include "progression/RankingWidget.h"
#include "progression/RealTimeRankingWidget.h"
#include "progression/ResourcesManager.h"
#include "progression/ResourcesWidget.h"
#include "progression/RewardPayout.h"
#include "progression/ScoreManager.h"
#include "progression/ScoreWidget.h"
#include "progression/SimpleBank.h"
#include "progression/TimerWidget.h"
#include "progression/TouchArea.h"
#include "progression/UpgradeButton.h"
#include "progression/UpgradeManager.h"
#include "progression/UpgradeSetup.h"

namespace VLGameplay
{
// Call this before loading content that uses these components. The explicit calls also make the
// linker keep each class, whereas self-registering statics in a static library can be dropped when
// nothing refers to them.
void RegisterProgressionComponents()
{
    // A new component needs both its include above and a call here. The calls follow the
    // alphabetical order of the includes, which makes a missing one easy to spot.
    CoinWidget::RegisterType();
    CosmeticManager::RegisterType();
    Experience::RegisterType();
    ExperienceManager::RegisterType();
    ExperienceWidget::RegisterType();
    GameProgressManager::RegisterType();
    OfflineEarningsPopUp::RegisterType();
    PopUpCosmeticUnlock::RegisterType();
    PopUpProgressReward::RegisterType();
    PrizeBoxKeyCell::RegisterType();
    ProgressRewardItem::RegisterType();
    ProgressRewardManager::RegisterType();
    // This records a type and creates no row, so it may come before Ranking; rows join the ranking
    // later, when they are created.
    RankedPlayer::RegisterType();
    Ranking::RegisterType();
    RankingCell::RegisterType();
    RankingWidget::RegisterType();
    RealTimeRankingWidget::RegisterType();
    ResourcesManager::RegisterType();
    ResourcesWidget::RegisterType();
    RewardPayout::RegisterType();
    ScoreManager::RegisterType();
    ScoreWidget::RegisterType();
    SimpleBank::RegisterType();
    TimerWidget::RegisterType();
    TouchArea::RegisterType();
    UpgradeButton::RegisterType();
    UpgradeManager::RegisterType();
    UpgradeSetup::RegisterType();
}
} // namespace VLGameplay
