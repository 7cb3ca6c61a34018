#pragma once
#include <string>

// The game's channel numbers. Each names a group of the game's mixer (content/Audio/MainMixer.json)
// and equals that group's place there; Resolve finds the audio service's channel by the group's
// name, so a sound reaches its group even if the mixer content lists its groups in another order.
class ProjectAudioChannels
{
public:
    static constexpr int CHANNEL_GENERAL = 2;
    static constexpr int CHANNEL_ENEMY_BANK_1 = 3;
    static constexpr int CHANNEL_ENEMY_BANK_2 = 4;
    static constexpr int CHANNEL_ENEMY_BANK_3 = 5;
    static constexpr int CHANNEL_ENEMY_BANK_4 = 6;
    static constexpr int CHANNEL_ENEMY_BANK_5 = 7;
    static constexpr int CHANNEL_ENEMY_BANK_6 = 8;
    static constexpr int CHANNEL_ENEMY_BANK_7 = 9;
    static constexpr int CHANNEL_ENEMY_BANK_8 = 10;
    static constexpr int CHANNEL_ENEMY_BANK_9 = 11;
    static constexpr int CHANNEL_ENEMY_BANK_10 = 12;
    static constexpr int CHANNEL_BARREL = 13;
    static constexpr int CHANNEL_ARROW = 14;

    // The mixer group a game channel number names ("SFX", "EnemyBank1" to "EnemyBank10",
    // "Barrel", "Arrow"); empty for a number that is not one of the above.
    static std::string GroupName(int channel);
    // The audio service's channel for the group the number names. A group the mixer lacks gives
    // AudioManager::CHANNEL_ONESHOT (the sound plays once at the world origin) and is reported
    // once. Any other number, or no audio service yet, is returned unchanged.
    static int Resolve(int channel);
};
