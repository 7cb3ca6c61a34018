#pragma once

// The game's channel numbers: each is the index of a group of the game's mixer, so the mixer's
// groups must stay in this order.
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
};
