#include "progression/RegisterProgressionComponents.h"

#include "progression/CosmeticManager.h"
#include "progression/GameProgressManager.h"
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

namespace VLGameplay
{
void RegisterProgressionComponents()
{
    GameProgressManager::RegisterType();
    CosmeticManager::RegisterType();
    PopUpCosmeticUnlock::RegisterType();
    ProgressRewardManager::RegisterType();
    PopUpProgressReward::RegisterType();
    ProgressRewardItem::RegisterType();
    PrizeBoxKeyCell::RegisterType();
    Ranking::RegisterType();
    RankedPlayer::RegisterType();
    RankingCell::RegisterType();
    RankingWidget::RegisterType();
    RealTimeRankingWidget::RegisterType();
}
} // namespace VLGameplay
