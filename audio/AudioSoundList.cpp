/*
 * Turns a JSON object of named sounds into an AudioSoundList. Load reads and parses the file,
 * FromJson walks the members, and a table maps each name to the function that fills the matching
 * field. A fault in one entry is logged and costs only that entry, while an unreadable file,
 * invalid JSON or a root that is no object gives null.
 */
#include "audio/AudioSoundList.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace VLAudio
{
namespace
{
// Both members are optional: without "volume" the factor stays 1, without "audioClip" the sound is
// silent. Unknown members are refused first, so a misspelt "volum" is reported instead of quietly
// playing at full volume.
void ReadReference(const engine::Json& j, AudioClipReference& out, engine::LoadContext& ctx)
{
    if (!j.is_object()) ctx.Fail("expected {\"audioClip\": PATH, \"volume\": NUMBER}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "audioClip" && it.key() != "volume") ctx.Fail("unknown member \"" + it.key() + "\"");
    if (j.contains("volume"))
    {
        engine::FieldCodec<float>::Read(j["volume"], out.volume, ctx);
        if (out.volume < 0.0f) ctx.Fail("a volume cannot be negative");
    }
    if (j.contains("audioClip")) engine::FieldCodec<engine::AudioClipPtr>::Read(j["audioClip"], out.audioClip, ctx);
}

using Entry = std::function<void(AudioSoundList&, const engine::Json&, engine::LoadContext&)>;

// The member pointer lets one reader serve all single sounds; EnemyHit holds a list and has its
// own.
Entry Single(AudioClipReference AudioSoundList::*member)
{
    return [member](AudioSoundList& list, const engine::Json& j, engine::LoadContext& ctx) {
        ReadReference(j, list.*member, ctx);
    };
}

const std::map<std::string, Entry>& Entries()
{
    // A new sound needs a row here, or its name is refused as unknown.
    static const std::map<std::string, Entry> entries = {
        {"ThrowDart", Single(&AudioSoundList::ThrowDart)},
        {"EnemyHit",
         [](AudioSoundList& list, const engine::Json& j, engine::LoadContext& ctx) {
             if (!j.is_array()) ctx.Fail("expected a list of sounds");
             // Makes one slot for each element, so positions match the file. A fault in one
             // element abandons the whole list, because FromJson then discards its copy.
             list.EnemyHit.assign(j.size(), AudioClipReference{});
             for (size_t i = 0; i < j.size(); ++i) ReadReference(j[i], list.EnemyHit[i], ctx);
         }},
        {"BarrelHit", Single(&AudioSoundList::BarrelHit)},
        {"Win", Single(&AudioSoundList::Win)},
        {"Lose", Single(&AudioSoundList::Lose)},
        {"Start", Single(&AudioSoundList::Start)},
        {"ButtonPositive", Single(&AudioSoundList::ButtonPositive)},
        {"ButtonNegative", Single(&AudioSoundList::ButtonNegative)},
        {"AutoButton", Single(&AudioSoundList::AutoButton)},
        {"UpgradeButton", Single(&AudioSoundList::UpgradeButton)},
        {"Talk", Single(&AudioSoundList::Talk)},
        {"NewRecord", Single(&AudioSoundList::NewRecord)},
        {"PrizeBoxCoins", Single(&AudioSoundList::PrizeBoxCoins)},
        {"PrizeBoxTopReward", Single(&AudioSoundList::PrizeBoxTopReward)},
        {"PrizeBoxKeyUnlocked", Single(&AudioSoundList::PrizeBoxKeyUnlocked)},
        {"MusicMain", Single(&AudioSoundList::MusicMain)},
        {"MusicMenu", Single(&AudioSoundList::MusicMenu)},
    };
    return entries;
}
} // namespace

std::shared_ptr<const AudioSoundList> AudioSoundList::FromJson(const engine::Json& j, const std::string& file)
{
    if (!j.is_object())
    {
        engine::Log::Error(file + ": a sound list is a JSON object of named sounds");
        return nullptr;
    }
    auto list = std::make_shared<AudioSoundList>();
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        // A fresh context for each entry, so an error names the right file and sound.
        engine::LoadContext ctx;
        ctx.file = file;
        ctx.field = it.key();
        auto entry = Entries().find(it.key());
        try
        {
            // Fail leaves by exception, which keeps the end iterator from being used below.
            if (entry == Entries().end()) ctx.Fail("no such sound in the sound list");
            // Read into a copy, so a fault halfway through an entry leaves no half-read sound.
            AudioSoundList attempt = *list;
            entry->second(attempt, it.value(), ctx);
            *list = std::move(attempt);
        }
        catch (const engine::ContentError& e)
        {
            engine::Log::Error(std::string(e.what()) + "; it stays silent");
        }
    }
    return list;
}

std::shared_ptr<const AudioSoundList> AudioSoundList::Load(const std::string& resourcePath)
{
    // "Audio/SoundList" becomes Audio/SoundList.json under the content folder, so callers pass the
    // path without its extension.
    std::filesystem::path path = engine::Application::ContentPath() / (resourcePath + ".json");
    std::ifstream in(path);
    if (!in)
    {
        engine::Log::Error("sound list not found: " + path.string());
        return nullptr;
    }
    // The false makes a syntax error return a discarded value instead of throwing.
    engine::Json j = engine::Json::parse(in, nullptr, false);
    if (j.is_discarded())
    {
        engine::Log::Error("sound list " + path.string() + " is not valid JSON");
        return nullptr;
    }
    return FromJson(j, path.string());
}
} // namespace VLAudio
