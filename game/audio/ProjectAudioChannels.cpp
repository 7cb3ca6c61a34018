/*
 * Translates the game's fixed channel numbers into the audio service's channels by way of the
 * mixer group's name. GroupName is a pure mapping; Resolve looks the name up afresh on every call
 * and keeps no result.
 */
#include "game/audio/ProjectAudioChannels.h"

#include <mutex>
#include <set>

#include "audio/AudioManager.h"
#include "core/ServiceSlot.h"
#include "engine/device/Log.h"

std::string ProjectAudioChannels::GroupName(int channel)
{
    if (channel == CHANNEL_GENERAL) return "SFX";
    // The banks are numbered from 1, so channel 5 gives 5 - 3 + 1 = 3, \"EnemyBank3\".
    if (channel >= CHANNEL_ENEMY_BANK_1 && channel <= CHANNEL_ENEMY_BANK_10)
        return "EnemyBank" + std::to_string(channel - CHANNEL_ENEMY_BANK_1 + 1);
    if (channel == CHANNEL_BARREL) return "Barrel";
    if (channel == CHANNEL_ARROW) return "Arrow";
    return "";
}

int ProjectAudioChannels::Resolve(int channel)
{
    const VLAudio::AudioManager* audio = VLCore::ServiceSlot<VLAudio::AudioManager>::Get();
    const std::string group = GroupName(channel);
    if (!audio || group.empty()) return channel;
    const int found = audio->FindChannel(group);
    if (found == VLAudio::AudioManager::CHANNEL_ONESHOT)
    {
        // Once per group: a sound on it is played on every hit or throw.
        static std::mutex s_lock;
        static std::set<std::string> s_reported;
        // The set is shared by all callers, so the lock covers both the test and the insertion;
        // insert reports true for a group's first time only.
        std::lock_guard<std::mutex> lock(s_lock);
        if (s_reported.insert(group).second)
            engine::Log::Error("audio: the mixer has no group \"" + group + "\" for game channel " +
                               std::to_string(channel) + "; its sounds play once at the world origin");
    }
    return found;
}
