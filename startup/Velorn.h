/*
 * Lets game code play sounds, send events, show pop-ups and use saved values through static calls,
 * with no object to pass around. The class has no data of its own; all state lives behind the
 * Ostrel singleton. Simple calls are defined in the source file, while the container templates are
 * defined here so that they can be instantiated for the caller's types. The audio and haptics
 * types in the signatures come in through the hub's header.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "startup/Ostrel.h"

namespace VLCore
{
// The static facade: one-line forwarders to the hub's access objects. Before a service's
// start-up step (or after its owner went) a call does nothing and a read gives its default.
class Velorn
{
public:
    using Callback = std::function<void()>;

    // A false answer means play should not start, while a missing core answers true.
    static bool CheckCanPlay(const Callback& closeCallback);
    static bool IsInAirplaneMode();
    static void SendEvent(const std::string& eventName);
    static void SendProgressionEvent(int level, int stage, Ostrel::AnalyticsAccess::ProgressPhase phase,
                                     Ostrel::AnalyticsAccess::ProgressState progressState, int score);
    // The channel is the sixth argument, so choosing one means giving the five before it, callback
    // included.
    static void PlaySFX(const VLAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = false,
                        bool looping = false, Callback callback = nullptr,
                        int channel = VLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    static void StopSFX(int channel);
    // Has the same defaults as PlaySFX apart from the channel. Looping is off by default here too,
    // so music that must repeat has to ask for it.
    static void PlayMusic(const VLAudio::AudioClipReference& clipRef, uint64_t delay = 0, bool force = false,
                          bool looping = false, Callback callback = nullptr,
                          int channel = VLAudio::AudioManager::CHANNEL_MUSIC, float pitch = 1.0f);
    // Takes no callback and no looping flag, so use PlaySFX when the caller needs either.
    static void PlayOneShotSFX(const VLAudio::AudioClipReference& clip, float volume = 1.0f,
                               int channel = VLAudio::AudioManager::CHANNEL_SFX, float pitch = 1.0f);
    static void SetChannelVolume(int channel, float volume);
    static void SetChannelVolumeInTime(int channel, float volume, float time);
    static void TriggerHaptics(VLHaptics::HapticsManager::HapticType type);
    static void ShowPopUpInfo(Callback closedCallback, const std::string& overrideBodyText = "");
    // Call this after a group of setters, not after each one, since it goes through all changed
    // buckets.
    static void Save();

    // For these scalar reads the second argument is the default and the third the sub-key.
    static int GetInt(const std::string& bucketKey, int defaultValue = 0, const std::string& subKey = "");
    static void SetInt(const std::string& bucketKey, int value, const std::string& subKey = "");
    static float GetFloat(const std::string& bucketKey, float defaultValue = 0.0f, const std::string& subKey = "");
    static void SetFloat(const std::string& bucketKey, float value, const std::string& subKey = "");
    static bool GetBool(const std::string& bucketKey, bool defaultValue = false, const std::string& subKey = "");
    static void SetBool(const std::string& bucketKey, bool value, const std::string& subKey = "");
    static int64_t GetLong(const std::string& bucketKey, int64_t defaultValue = 0, const std::string& subKey = "");
    static void SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey = "");
    // Both optional arguments are texts, so a misplaced sub-key compiles: GetString("name",
    // "first") reads bucket "name" and gives "first" as the default.
    static std::string GetString(const std::string& bucketKey, const std::string& defaultValue = "",
                                 const std::string& subKey = "");
    static void SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey = "");
    // The element type cannot be deduced from the arguments and must be named, as in
    // GetList<int>("scores").
    template <typename T> static std::vector<T> GetList(const std::string& bucketKey, const std::string& subKey = "")
    {
        // Goes to the hub directly, because the short Core() helper is local to the source file.
        auto* core = Ostrel::Instance().Core();
        return core ? core->GetList<T>(bucketKey, subKey) : std::vector<T>{};
    }
    template <typename T>
    static void SetList(const std::string& bucketKey, const std::vector<T>& list, const std::string& subKey = "")
    {
        // The list comes before the sub-key here and in the access object, which swaps them for
        // the save manager.
        if (auto* core = Ostrel::Instance().Core()) core->SetList<T>(bucketKey, list, subKey);
    }
    // Both the key and the value type must be named by the caller. An absent core and an absent
    // save store both give an empty map, so the result alone does not tell them apart.
    template <typename K, typename V>
    static std::map<K, V> GetDictionary(const std::string& bucketKey, const std::string& subKey = "")
    {
        auto* core = Ostrel::Instance().Core();
        return core ? core->GetDictionary<K, V>(bucketKey, subKey) : std::map<K, V>{};
    }
    template <typename K, typename V>
    static void SetDictionary(const std::string& bucketKey, const std::map<K, V>& dictionary,
                              const std::string& subKey = "")
    {
        // Takes the whole map, so to change one entry read it with GetDictionary, edit the copy
        // and pass that back.
        if (auto* core = Ostrel::Instance().Core()) core->SetDictionary<K, V>(bucketKey, dictionary, subKey);
    }
    // Reads the integer (default 0), writes it plus increment and returns the new value. Note
    // the sub-key comes second here.
    static int IncrementAndSetInt(const std::string& bucketKey, const std::string& subKey, int increment);
};
} // namespace VLCore
