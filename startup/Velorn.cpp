/*
 * Turns static calls into calls on the hub's access objects. Every call looks its access object up
 * in the Ostrel singleton, tests it for null and then forwards the arguments in the same order. No
 * state is kept here, so a service that appears or is cleared between two calls is noticed at the
 * next one. IncrementAndSetInt is the exception to plain forwarding: it combines a read and a
 * write.
 */
#include "startup/Velorn.h"

#include <utility>

namespace VLCore
{
namespace
{
// These lookups are repeated on each call and the result is not cached, since the hub can be
// cleared while the program runs.
Ostrel::CoreAccess* Core() { return Ostrel::Instance().Core(); }
Ostrel::AnalyticsAccess* Analytics() { return Ostrel::Instance().Analytics(); }
Ostrel::AudioAccess* Audio() { return Ostrel::Instance().Audio(); }
Ostrel::HapticsAccess* Haptics() { return Ostrel::Instance().Haptics(); }
} // namespace

bool Velorn::CheckCanPlay(const Callback& closeCallback)
{
    auto* core = Core();
    // Without the core the answer is true, so a missing service does not block play; the callback
    // is not run on that path.
    return core ? core->CheckForConnectionToPlay(closeCallback) : true;
}
bool Velorn::IsInAirplaneMode()
{
    auto* core = Core();
    // A missing core counts as not being in airplane mode.
    return core && core->IsAirplaneMode();
}
void Velorn::SendEvent(const std::string& eventName)
{
    if (auto* a = Analytics()) a->SendEvent(eventName);
}
void Velorn::SendProgressionEvent(int level, int stage, Ostrel::AnalyticsAccess::ProgressPhase phase,
                                  Ostrel::AnalyticsAccess::ProgressState progressState, int score)
{
    if (auto* a = Analytics()) a->SendProgressionEvent(level, stage, phase, progressState, score);
}
void Velorn::PlaySFX(const VLAudio::AudioClipReference& clipRef, uint64_t delay, bool force, bool looping,
                     Callback callback, int channel, float pitch)
{
    // The callback is this function's own copy, so it can be moved on. Without an audio service it
    // is destroyed without being run, so a caller must not depend on it to continue.
    if (auto* a = Audio()) a->PlaySFX(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}
void Velorn::StopSFX(int channel)
{
    // The channel is passed on as given; nothing here limits it to effect channels.
    if (auto* a = Audio()) a->Stop(channel);
}
void Velorn::PlayMusic(const VLAudio::AudioClipReference& clipRef, uint64_t delay, bool force, bool looping,
                       Callback callback, int channel, float pitch)
{
    if (auto* a = Audio()) a->PlayMusic(clipRef, delay, force, looping, std::move(callback), channel, pitch);
}
void Velorn::PlayOneShotSFX(const VLAudio::AudioClipReference& clip, float volume, int channel, float pitch)
{
    if (auto* a = Audio()) a->PlayOneShotSFX(clip, volume, channel, pitch);
}
void Velorn::SetChannelVolume(int channel, float volume)
{
    if (auto* a = Audio()) a->SetChannelVolume(channel, volume);
}
void Velorn::SetChannelVolumeInTime(int channel, float volume, float time)
{
    if (auto* a = Audio()) a->SetChannelVolumeInTime(channel, volume, time);
}
void Velorn::TriggerHaptics(VLHaptics::HapticsManager::HapticType type)
{
    // Two checks stand in the way: this one for the access object, and one inside Trigger for the
    // manager itself.
    if (auto* h = Haptics()) h->Trigger(type);
}
void Velorn::ShowPopUpInfo(Callback closedCallback, const std::string& overrideBodyText)
{
    // Without the core no pop-up is shown and the closed callback does not run.
    if (auto* core = Core()) core->ShowPopUpInfo(std::move(closedCallback), overrideBodyText);
}
void Velorn::Save()
{
    // None of the setters below calls this, so a caller that needs its values on disk at once must
    // do so itself.
    if (auto* core = Core()) core->SaveBucketData();
}

int Velorn::GetInt(const std::string& bucketKey, int defaultValue, const std::string& subKey)
{
    auto* core = Core();
    // The default is used at two levels: here when the core is absent, and in the core when it has
    // no save store.
    return core ? core->GetInt(bucketKey, defaultValue, subKey) : defaultValue;
}
void Velorn::SetInt(const std::string& bucketKey, int value, const std::string& subKey)
{
    if (auto* core = Core()) core->SetInt(bucketKey, value, subKey);
}
float Velorn::GetFloat(const std::string& bucketKey, float defaultValue, const std::string& subKey)
{
    auto* core = Core();
    return core ? core->GetFloat(bucketKey, defaultValue, subKey) : defaultValue;
}
void Velorn::SetFloat(const std::string& bucketKey, float value, const std::string& subKey)
{
    if (auto* core = Core()) core->SetFloat(bucketKey, value, subKey);
}
bool Velorn::GetBool(const std::string& bucketKey, bool defaultValue, const std::string& subKey)
{
    auto* core = Core();
    return core ? core->GetBool(bucketKey, defaultValue, subKey) : defaultValue;
}
void Velorn::SetBool(const std::string& bucketKey, bool value, const std::string& subKey)
{
    if (auto* core = Core()) core->SetBool(bucketKey, value, subKey);
}
int64_t Velorn::GetLong(const std::string& bucketKey, int64_t defaultValue, const std::string& subKey)
{
    auto* core = Core();
    return core ? core->GetLong(bucketKey, defaultValue, subKey) : defaultValue;
}
void Velorn::SetLong(const std::string& bucketKey, int64_t value, const std::string& subKey)
{
    if (auto* core = Core()) core->SetLong(bucketKey, value, subKey);
}
std::string Velorn::GetString(const std::string& bucketKey, const std::string& defaultValue,
                              const std::string& subKey)
{
    auto* core = Core();
    // Both branches give a string by value, so the result outlives a temporary passed as the
    // default.
    return core ? core->GetString(bucketKey, defaultValue, subKey) : defaultValue;
}
void Velorn::SetString(const std::string& bucketKey, const std::string& value, const std::string& subKey)
{
    if (auto* core = Core()) core->SetString(bucketKey, value, subKey);
}

int Velorn::IncrementAndSetInt(const std::string& bucketKey, const std::string& subKey, int increment)
{
    // With 5 stored and an increment of 3, this stores and returns 8; a negative increment
    // subtracts. Without the core the read gives 0 and the write is skipped, so the result is 3
    // each time. The sum is a plain int, and the caller has to keep it in range.
    int value = GetInt(bucketKey, 0, subKey) + increment;
    SetInt(bucketKey, value, subKey);
    return value;
}
} // namespace VLCore
