#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/save/BucketBase.h"
#include "core/save/SavedCollectionText.h"
#include "core/save/SaveValue.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

namespace VLCore
{
// The save store: every persistent value of the framework and the game, addressed by a declared
// key (which selects its bucket) and an optional sub-key appended to it without separator. Each
// bucket is one record in the preference store; only buckets with changes are written at a save.
//
// Stored data is outside input: a key holding another type than its read asks for (a text where
// an integer belongs) reads as the default, is reported once, and the bucket's record as it was
// loaded is kept under "<bucket>.corrupt" before anything can overwrite it. Reading a key no
// bucket declares yields the default; writing one is reported and ignored.
//
// Progress is committed when it is made: a caller that has just changed something the player
// must not lose (a won level, a purchase, an unlock, a collected reward) calls
// CommitChangedBuckets() (or Save(), the same), which writes the changed buckets and commits
// them in one transaction.
class SaveDataManager
{
public:
    using BucketList = std::vector<std::unique_ptr<BucketBase>>;

    // The project's bucket provider.
    class IDelegate
    {
    public:
        virtual ~IDelegate() = default;
        // Appends the project's buckets to the list.
        virtual void CreateProjectBuckets(BucketList& buckets) = 0;
    };

    explicit SaveDataManager(engine::Preferences& prefs = engine::Preferences::Shared());
    virtual ~SaveDataManager();
    SaveDataManager(const SaveDataManager&) = delete;
    SaveDataManager& operator=(const SaveDataManager&) = delete;

    // Creates the buckets (the framework's, then the delegate's), declares their keys and loads
    // them from the preference store. The delegate may be null.
    void Initialise(IDelegate* del);

    int GetInt(const std::string& key, const std::string& subKey = "", int defaultValue = 0) const;
    int64_t GetLong(const std::string& key, const std::string& subKey = "", int64_t defaultValue = 0) const;
    float GetFloat(const std::string& key, const std::string& subKey = "", float defaultValue = 0.0f) const;
    bool GetBool(const std::string& key, const std::string& subKey = "", bool defaultValue = false) const;
    std::string GetString(const std::string& key, const std::string& subKey = "",
                          const std::string& defaultValue = "") const;
    template <typename T> std::vector<T> GetList(const std::string& key, const std::string& subKey = "") const;
    template <typename K, typename V>
    std::map<K, V> GetDictionary(const std::string& key, const std::string& subKey = "") const;

    // The entry points of the service hub; they behave exactly as the reads above.
    int GetIntInternal(const std::string& key, const std::string& subKey, int defaultValue) const
    {
        return GetInt(key, subKey, defaultValue);
    }
    int64_t GetLongInternal(const std::string& key, const std::string& subKey, int64_t defaultValue) const
    {
        return GetLong(key, subKey, defaultValue);
    }
    float GetFloatInternal(const std::string& key, const std::string& subKey, float defaultValue) const
    {
        return GetFloat(key, subKey, defaultValue);
    }
    bool GetBoolInternal(const std::string& key, const std::string& subKey, bool defaultValue) const
    {
        return GetBool(key, subKey, defaultValue);
    }
    std::string GetStringInternal(const std::string& key, const std::string& subKey,
                                  const std::string& defaultValue) const
    {
        return GetString(key, subKey, defaultValue);
    }
    template <typename T> std::vector<T> GetListInternal(const std::string& key, const std::string& subKey) const
    {
        return GetList<T>(key, subKey);
    }
    template <typename K, typename V>
    std::map<K, V> GetDictionaryInternal(const std::string& key, const std::string& subKey) const
    {
        return GetDictionary<K, V>(key, subKey);
    }

    void SetInt(const std::string& key, const std::string& subKey, int value);
    // Stored as its decimal text, so it survives the reader's number typing unchanged.
    void SetLong(const std::string& key, const std::string& subKey, int64_t value);
    void SetFloat(const std::string& key, const std::string& subKey, float value);
    // Stored as the integer 1 or 0.
    void SetBool(const std::string& key, const std::string& subKey, bool value);
    void SetString(const std::string& key, const std::string& subKey, const std::string& value);
    template <typename T> void SetList(const std::string& key, const std::string& subKey, const std::vector<T>& list);
    template <typename K, typename V>
    void SetDictionary(const std::string& key, const std::string& subKey, const std::map<K, V>& dictionary);
    // Stores any value unchanged.
    void SetValue(const std::string& key, const std::string& subKey, SaveValue value);

    void DeleteKey(const std::string& key, const std::string& subKey = "");
    void DeleteAll();

    // Writes every bucket with changes into the preference store (not yet committed).
    void SaveToDisk();
    // SaveToDisk, then commits the preference store in one transaction. True when everything
    // written so far is on disk. When the commit fails, the failure is logged, the changes stay
    // pending and the next commit tries them again; LastCommitFailed() then tells.
    bool CommitChangedBuckets();
    // The same as CommitChangedBuckets().
    bool Save() { return CommitChangedBuckets(); }
    void DoOnPause(bool paused);
    void DoOnQuit();
    // True when changes wait because the last commit did not reach the disk.
    bool LastCommitFailed() const { return m_preferences->HasUnsavedChanges(); }

    BucketBase* GetBucketForKey(const std::string& key) const;
    // Adds a bucket; one with the key of a bucket already present replaces it only when allowed.
    void AddBucket(std::unique_ptr<BucketBase> bucket, bool allowReplaceBucket);
    void CreateBucketDictionary();
    void LoadFromDisk();
    void RemoveAnyOldKeys();
    std::optional<std::string> CutLegacyKey(const std::string& fullKey) const;
    virtual bool WantsServerTransfer() const { return false; }

    const BucketList& Buckets() const { return m_buckets; }
    engine::Preferences& GetPreferences() const { return *m_preferences; }

protected:
    virtual void CreateBuckets();
    virtual void TransferAnyDataBetweenBuckets();

private:
    static std::string FullKey(const std::string& key, const std::string& subKey)
    {
        return subKey.empty() ? key : key + subKey;
    }
    // The stored value of the full key, or nullptr; `bucket` is the owning bucket or nullptr.
    const SaveValue* Find(const std::string& key, const std::string& subKey, BucketBase*& bucket) const;
    // A stored value unusable for its read: reported once per key, its bucket's loaded record
    // kept aside. The read then returns its default.
    void ReportWrongType(const std::string& key, const std::string& subKey, const SaveValue& value,
                         const char* wanted, BucketBase* bucket) const;

    engine::Preferences* m_preferences;
    IDelegate* m_delegate = nullptr;
    std::unordered_map<std::string, BucketBase*> m_keyBucketDict;
    std::unordered_map<std::string, BucketBase*> m_storageKeyBucketDict;
    BucketList m_buckets;
    bool m_keysDeclared = false;
    mutable std::unordered_set<std::string> m_reportedWrongTypes;
};

template <typename T> std::vector<T> SaveDataManager::GetList(const std::string& key, const std::string& subKey) const
{
    std::string text = GetString(key, subKey, "");
    if (text.empty()) return {};
    if (auto list = SavedCollectionText::ListFromText<T>(text)) return std::move(*list);
    BucketBase* bucket;
    if (const SaveValue* value = Find(key, subKey, bucket)) ReportWrongType(key, subKey, *value, "a list", bucket);
    return {};
}

template <typename K, typename V>
std::map<K, V> SaveDataManager::GetDictionary(const std::string& key, const std::string& subKey) const
{
    std::string text = GetString(key, subKey, "");
    if (text.empty()) return {};
    if (auto dictionary = SavedCollectionText::DictionaryFromText<K, V>(text)) return std::move(*dictionary);
    BucketBase* bucket;
    if (const SaveValue* value = Find(key, subKey, bucket))
        ReportWrongType(key, subKey, *value, "a dictionary", bucket);
    return {};
}

template <typename T>
void SaveDataManager::SetList(const std::string& key, const std::string& subKey, const std::vector<T>& list)
{
    SetValue(key, subKey, SavedCollectionText::ListToText(list));
}

template <typename K, typename V>
void SaveDataManager::SetDictionary(const std::string& key, const std::string& subKey, const std::map<K, V>& dictionary)
{
    SetValue(key, subKey, SavedCollectionText::DictionaryToText(dictionary));
}
} // namespace VLCore
