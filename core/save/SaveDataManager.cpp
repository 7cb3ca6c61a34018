/*
 * Holds saved values in buckets and moves them to and from the preference store. Initialise has to
 * run first: it creates the buckets, indexes their declared keys and loads their records. After
 * that a read or write picks the bucket by declared key, joins key and sub-key, and works on that
 * bucket. Changes stay there until SaveToDisk passes them to the preference store, and
 * CommitChangedBuckets then commits that store; pausing and quitting use the same route. The two
 * lookup maps hold plain pointers to buckets owned by the list, so list and maps must change
 * together.
 */
#include "core/save/SaveDataManager.h"

#include <charconv>
#include <limits>
#include <stdexcept>

#include "core/save/BucketAnalyticsProviderLocalStorage.h"
#include "core/save/BucketAudio.h"
#include "core/save/BucketDevice.h"
#include "core/save/BucketHaptic.h"
#include "core/save/BucketUseStats.h"
#include "core/save/JsonSerializer.h"

namespace VLCore
{
namespace
{
// A decimal 64-bit integer with an optional sign and nothing else; anything else is none.
std::optional<int64_t> ParseLong(const std::string& text)
{
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars accepts a leading minus but no plus, so the plus is stepped over here.
    if (first != last && *first == '+') ++first;
    int64_t value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Rejects an empty text or a lone "+", leftovers such as the "a" in "12a", and numbers beyond
    // 64 bits such as "9223372036854775808".
    if (first == last || end != last || error != std::errc()) return std::nullopt;
    return value;
}
} // namespace

// Only the address is kept, so the preferences must outlive this object. Until Initialise runs no
// key is declared: reads give their default and writes are refused.
SaveDataManager::SaveDataManager(engine::Preferences& prefs) : m_preferences(&prefs) {}

SaveDataManager::~SaveDataManager() = default;

void SaveDataManager::Initialise(IDelegate* del)
{
    m_delegate = del;
    // A repeated call drops the old buckets without saving them first. The reported-types set is
    // not cleared, so a key already reported stays silent.
    m_buckets.clear();
    m_keyBucketDict.clear();
    m_storageKeyBucketDict.clear();
    // Must be false while buckets are being created, so that AddBucket leaves the key index alone
    // until the final set of buckets is known.
    m_keysDeclared = false;
    CreateBuckets();
    CreateBucketDictionary();
    LoadFromDisk();
}

void SaveDataManager::CreateBuckets()
{
    // The framework's buckets go in first and without leave to replace, which lets a project
    // bucket with the same storage key take their place below.
    AddBucket(std::make_unique<BucketDevice>(), false);
    AddBucket(std::make_unique<BucketUseStats>(), false);
    AddBucket(std::make_unique<BucketAudio>(), false);
    AddBucket(std::make_unique<BucketHaptic>(), false);
    AddBucket(std::make_unique<BucketAnalyticsProviderLocalStorage>(), false);
    if (m_delegate == nullptr) return;
    BucketList projectBuckets;
    m_delegate->CreateProjectBuckets(projectBuckets);
    // A project may supply its own version of a framework bucket; the project's wins.
    for (auto& bucket : projectBuckets)
        if (bucket) AddBucket(std::move(bucket), true);
}

void SaveDataManager::AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket)
{
    // Copied before the bucket is moved away, as it is needed again for the map entry.
    const std::string bucketKey = bucket->GetBucketKey();
    auto existing = m_storageKeyBucketDict.find(bucketKey);
    if (existing != m_storageKeyBucketDict.end())
    {
        // The rejected bucket is destroyed on return, because this method already owns it.
        if (!allowReplaceBucket) return;
        BucketBase* old = existing->second;
        // The old bucket's keys must leave the index before the bucket is destroyed; otherwise
        // GetBucketForKey could hand out a dangling pointer. The storage-key entry is overwritten
        // further down.
        std::erase_if(m_keyBucketDict, [old](const auto& entry) { return entry.second == old; });
        std::erase_if(m_buckets, [old](const auto& owned) { return owned.get() == old; });
    }
    BucketBase* added = bucket.get();
    // A replacement goes to the end of the list, not to the old bucket's place, which changes its
    // turn in the loops over all buckets.
    m_buckets.push_back(std::move(bucket));
    m_storageKeyBucketDict[bucketKey] = added;
    // A bucket added after start-up still has to own its keys.
    if (m_keysDeclared) added->AddKeys(m_keyBucketDict);
}

void SaveDataManager::CreateBucketDictionary()
{
    // Rebuilds from nothing, so calling this again leaves no entry from an earlier set of buckets.
    m_keyBucketDict.clear();
    for (auto& bucket : m_buckets) bucket->AddKeys(m_keyBucketDict);
    m_keysDeclared = true;
}

void SaveDataManager::LoadFromDisk()
{
    // Each step is a full pass over the buckets. All records are loaded before the first transfer,
    // since a transfer may involve a bucket later in the list, and old keys are removed last so
    // that they are still there to be transferred.
    for (auto& bucket : m_buckets) bucket->LoadFromDisk(*m_preferences);
    TransferAnyDataBetweenBuckets();
    RemoveAnyOldKeys();
}

void SaveDataManager::TransferAnyDataBetweenBuckets()
{
    for (auto& bucket : m_buckets) bucket->TransferAnyKeysToAnotherBucket();
}

void SaveDataManager::RemoveAnyOldKeys()
{
    for (auto& bucket : m_buckets) bucket->RemoveAnyOldKeys();
}

std::optional<std::string> SaveDataManager::CutLegacyKey(const std::string& fullKey) const
{
    // The first bucket in list order that returns a result decides; later ones are not asked.
    for (const auto& bucket : m_buckets)
        if (auto cut = bucket->CutLegacyKey(fullKey)) return cut;
    return std::nullopt;
}

BucketBase* SaveDataManager::GetBucketForKey(const std::string& key) const
{
    // Looks up the declared key alone. A key with its sub-key already appended is found only if
    // that whole text was declared.
    auto it = m_keyBucketDict.find(key);
    return it == m_keyBucketDict.end() ? nullptr : it->second;
}

const SaveValue* SaveDataManager::Find(const std::string& key, const std::string& subKey, BucketBase*& bucket) const
{
    // The bucket is handed back even when no value is found, so callers can tell an undeclared key
    // from a declared one that has no value yet. Key "level" with sub-key "3" is searched as
    // "level3".
    bucket = GetBucketForKey(key);
    return bucket != nullptr ? bucket->FindValue(FullKey(key, subKey)) : nullptr;
}

void SaveDataManager::ReportWrongType(const std::string& key, const std::string& subKey, const SaveValue& value,
                                      const char* wanted, BucketBase* bucket) const
{
    const std::string fullKey = FullKey(key, subKey);
    // insert tells whether the full key is new. Repeated reads of the same bad value therefore
    // neither fill the log nor ask the bucket to keep its record again.
    if (!m_reportedWrongTypes.insert(fullKey).second) return;
    // Enough of the value to recognise it; the whole of it is in the copy kept aside.
    std::string text = JsonSerializer::JsonEncode(value).value_or("unprintable");
    // The result is at most 80 bytes: 77 of the text and three dots. A text of exactly 80 is left
    // whole.
    if (text.size() > 80) text = text.substr(0, 77) + "...";
    std::optional<std::string> kept = bucket != nullptr ? bucket->KeepLoadedRecordAside(*m_preferences) : std::nullopt;
    engine::Log::Warning("save key '" + fullKey + "' holds a " + value.KindName() + " (" +
                         text + ") where " + wanted + " belongs; reading the default" +
                         (kept ? "; the stored record is kept under " + *kept : std::string()));
}

int SaveDataManager::GetInt(const std::string& key, const std::string& subKey, int defaultValue) const
{
    BucketBase* bucket;
    const SaveValue* value = Find(key, subKey, bucket);
    if (bucket == nullptr) return defaultValue;
    // A declared key with no value in its bucket may still have an entry of its own in the
    // preference store, under the key without the sub-key. That entry comes before the default.
    if (value == nullptr)
        return m_preferences->HasKey(key) ? m_preferences->GetInt(key, defaultValue) : defaultValue;
    if (const int32_t* i = value->TryGet<int32_t>()) return *i;
    // The reader types "-2147483648" as 64-bit by its length; it is still a valid integer.
    if (const int64_t* l = value->TryGet<int64_t>())
        if (*l >= std::numeric_limits<int32_t>::min() && *l <= std::numeric_limits<int32_t>::max())
            return static_cast<int>(*l);
    // Reached by other kinds and by 64-bit integers out of range, for example 3000000000, which
    // would be changed by the cast.
    ReportWrongType(key, subKey, *value, "a 32-bit integer", bucket);
    return defaultValue;
}

int64_t SaveDataManager::GetLong(const std::string& key, const std::string& subKey, int64_t defaultValue) const
{
    BucketBase* bucket;
    const SaveValue* value = Find(key, subKey, bucket);
    // Also covers an undeclared key, for which Find returns no value. Unlike the int, float and
    // text reads, this one does not look for a separate preference entry.
    if (value == nullptr) return defaultValue;
    const std::string* text = value->TryGet<std::string>();
    if (text == nullptr)
    {
        ReportWrongType(key, subKey, *value, "a 64-bit integer as text", bucket);
        return defaultValue;
    }
    return ParseLong(*text).value_or(0);
}

float SaveDataManager::GetFloat(const std::string& key, const std::string& subKey, float defaultValue) const
{
    BucketBase* bucket;
    const SaveValue* value = Find(key, subKey, bucket);
    if (bucket == nullptr) return defaultValue;
    if (value == nullptr)
        return m_preferences->HasKey(key) ? m_preferences->GetFloat(key, defaultValue) : defaultValue;
    // An integral float comes back from disk as an integer; both read as float.
    if (const float* f = value->TryGet<float>()) return *f;
    // A float has 24 significant bits, so large integers are rounded: 16777217 reads as 16777216.
    if (const int32_t* i = value->TryGet<int32_t>()) return static_cast<float>(*i);
    if (const int64_t* l = value->TryGet<int64_t>()) return static_cast<float>(*l);
    if (const double* d = value->TryGet<double>()) return static_cast<float>(*d);
    ReportWrongType(key, subKey, *value, "a float", bucket);
    return defaultValue;
}

bool SaveDataManager::GetBool(const std::string& key, const std::string& subKey, bool defaultValue) const
{
    // Only 1 counts as true; a stored 2 reads as false. The default travels through GetInt as 1 or
    // 0, so it also survives a missing value or one of the wrong type.
    return GetInt(key, subKey, defaultValue ? 1 : 0) == 1;
}

std::string SaveDataManager::GetString(const std::string& key, const std::string& subKey,
                                       const std::string& defaultValue) const
{
    BucketBase* bucket;
    const SaveValue* value = Find(key, subKey, bucket);
    if (bucket == nullptr) return defaultValue;
    // Only a missing value leads to the fallback. A stored empty text is returned as it is, not
    // replaced by the default.
    if (value == nullptr)
        return m_preferences->HasKey(key) ? m_preferences->GetString(key, defaultValue) : defaultValue;
    if (const std::string* text = value->TryGet<std::string>()) return *text;
    ReportWrongType(key, subKey, *value, "a text", bucket);
    return defaultValue;
}

void SaveDataManager::SetValue(const std::string& key, const std::string& subKey, SaveValue value)
{
    BucketBase* bucket = GetBucketForKey(key);
    if (bucket == nullptr)
    {
        engine::Log::Error("save key '" + key + "' is not declared by any bucket; the value for '" +
                           FullKey(key, subKey) + "' is not stored");
        return;
    }
    // The joined key is checked, because that is the text the record will hold.
    const std::string fullKey = FullKey(key, subKey);
    if (!JsonSerializer::IsValidUtf8(fullKey))
    {
        // The stored record spells keys as UTF-8 text: such a key would come back merged with
        // every other key that differs from it only in the broken bytes.
        engine::Log::Error("save key '" + key + "' with sub-key of " + std::to_string(subKey.size()) +
                           " bytes is not valid UTF-8; the value is not stored");
        return;
    }
    bucket->SetValue(fullKey, std::move(value));
}

void SaveDataManager::SetInt(const std::string& key, const std::string& subKey, int value)
{
    SetValue(key, subKey, static_cast<int32_t>(value));
}

void SaveDataManager::SetLong(const std::string& key, const std::string& subKey, int64_t value)
{
    // GetLong accepts nothing but text, so both must change together. GetInt on such a key reports
    // a wrong type.
    SetValue(key, subKey, std::to_string(value));
}

void SaveDataManager::SetFloat(const std::string& key, const std::string& subKey, float value)
{
    SetValue(key, subKey, value);
}

void SaveDataManager::SetBool(const std::string& key, const std::string& subKey, bool value)
{
    // Stored as an integer because GetBool reads through GetInt, which would report a value of
    // kind bool as a wrong type.
    SetValue(key, subKey, static_cast<int32_t>(value ? 1 : 0));
}

void SaveDataManager::SetString(const std::string& key, const std::string& subKey, const std::string& value)
{
    SetValue(key, subKey, value);
}

void SaveDataManager::DeleteKey(const std::string& key, const std::string& subKey)
{
    // An undeclared key is ignored without a log line, unlike in SetValue.
    if (BucketBase* bucket = GetBucketForKey(key)) bucket->DeleteKey(FullKey(key, subKey));
}

void SaveDataManager::DeleteAll()
{
    for (auto& bucket : m_buckets) bucket->DeleteAll(*m_preferences);
}

void SaveDataManager::SaveToDisk()
{
    for (auto& bucket : m_buckets) bucket->SaveToDisk(*m_preferences);
}

bool SaveDataManager::CommitChangedBuckets()
{
    // Has to precede the commit, or the changes still in the buckets would miss it.
    SaveToDisk();
    return m_preferences->Save();
}

void SaveDataManager::DoOnPause(bool paused)
{
    // The result is dropped here; after a failure LastCommitFailed tells that changes are still
    // waiting.
    if (paused) CommitChangedBuckets();
}

void SaveDataManager::DoOnQuit() { CommitChangedBuckets(); }
} // namespace VLCore
