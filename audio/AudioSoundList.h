#pragma once
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioClipReference.h"
#include "engine/content/ComponentRegistry.h"

namespace VLAudio
{
// The game's table of named sounds, an authored asset at content/PATH.json:
//   {"ThrowDart": {"audioClip": "sounds/ThrowDart", "volume": 0.8},
//    "EnemyHit": [{"audioClip": "sounds/EnemyHit1"}, ...], ...}
// An entry left out has no clip (it plays nothing); "volume" defaults to 1.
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

    // Reads the asset at a resource path ("Audio/SoundList"); null, with a log line, when the
    // file is missing or is not a JSON object. A bad entry is reported and left without a clip,
    // so one broken sound never silences the others.
    static std::shared_ptr<const AudioSoundList> Load(const std::string& resourcePath);
    static std::shared_ptr<const AudioSoundList> FromJson(const engine::Json& j, const std::string& file);
};
} // namespace VLAudio
