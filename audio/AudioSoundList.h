#pragma once
#include <vector>

#include "audio/AudioClipReference.h"

namespace VLAudio
{
// The game's table of named sounds (authoring data).
struct AudioSoundList
{
    AudioClipReference ThrowDart;
    std::vector<AudioClipReference> EnemyHit;
    AudioClipReference BarrelHit;
    AudioClipReference Win;
    AudioClipReference Lose;
    AudioClipReference Start;
    AudioClipReference ButtonPositive;
    AudioClipReference ButtonNegative;
    AudioClipReference AutoButton;
    AudioClipReference UpgradeButton;
    AudioClipReference Talk;
    AudioClipReference NewRecord;
    AudioClipReference PrizeBoxCoins;
    AudioClipReference PrizeBoxTopReward;
    AudioClipReference PrizeBoxKeyUnlocked;
    AudioClipReference MusicMain;
    AudioClipReference MusicMenu;
};
} // namespace VLAudio
