#include "core/save/BucketBase.h"

#include <stdexcept>

#include "core/save/JsonSerializer.h"
#include "engine/codec/Base64.h"
#include "engine/codec/Gzip.h"
#include "engine/device/Log.h"
#include "engine/prefs/Preferences.h"

namespace VLCore
{
SaveValue BucketBase::GetValue(const std::string& key, const SaveValue& defaultValue, bool& hasKey) const
{
    const SaveValue* value = m_data.Find(key);
    // Tells a stored value that happens to equal the default from a missing key.
    hasKey = value != nullptr;
    return hasKey ? *value : defaultValue;
}

void BucketBase::SetValue(const std::string& key, SaveValue value)
{
    m_data.Set(key, std::move(value));
    // Set even when the new value equals the old one, since the two are not compared.
    m_needsSaveToDisk = true;
}

void BucketBase::DeleteKey(const std::string& key)
{
    if (m_data.Erase(key)) m_needsSaveToDisk = true;
}

void BucketBase::DeleteAll(engine::Preferences& prefs)
{
    m_data.Clear();
    // The record goes at once, without waiting for SaveToDisk; a copy kept under the ".corrupt"
    // key is not touched.
    prefs.DeleteKey(GetBucketKey());
    m_needsSaveToDisk = true;
}

void BucketBase::AddKey(KeyBucketMap& keyBucketDict, const std::string& key)
{
    // try_emplace leaves an existing entry alone, so on a clash the iterator points to the first
    // owner, which the message names. A bucket that declares its own key twice also throws.
    auto [it, added] = keyBucketDict.try_emplace(key, this);
    if (!added)
        throw std::logic_error("save key '" + key + "' of bucket " + GetBucketKey() + " is already declared by bucket " +
                               it->second->GetBucketKey());
}

std::string_view BucketBase::EncodeTable(std::string& room) const
{
    if (std::optional<std::string_view> text = JsonSerializer::WriteJson(m_data, room)) return *text;
    SaveTable writable;
    for (const auto& [key, value] : m_data)
    {
        if (JsonSerializer::JsonEncode(value))
            writable.Set(key, value);
        else
            engine::Log::Warning("save bucket " + GetBucketKey() + ": key '" + key +
                                 "' holds a number that is not finite and is not saved");
    }
    // Only values the writer can spell are left.
    return JsonSerializer::WriteJson(writable, room).value_or("{}");
}

std::string BucketBase::BuildCompressedRecord() const
{
    // The table text is only compressed, so one text per thread serves every save: a save then
    // neither allocates nor grows a text the size of its biggest table.
    thread_local std::string room;
    const std::string packed = engine::Gzip::Compress(EncodeTable(room));

    // The writer's spelling of the record table {version, compressed: true, data}, with the
    // Base64 text put in place directly (its alphabet needs no escape).
    std::string record;
    record.reserve(64 + (packed.size() + 2) / 3 * 4);
    record += '{';
    JsonSerializer::AppendJson(SaveValue(KEY_VERSION), record);
    record += ':';
    JsonSerializer::AppendJson(SaveValue(FRAMEWORK_VERSION), record);
    record += ", ";
    JsonSerializer::AppendJson(SaveValue(KEY_COMPRESSED), record);
    record += ":true, ";
    JsonSerializer::AppendJson(SaveValue(KEY_DATA), record);
    record += ":\"";
    engine::Base64::Append(packed, record);
    record += "\"}";
    return record;
}

std::optional<SaveTable> BucketBase::BuildDecompressedData(const SaveTable& record, std::string& error)
{
    const SaveValue* compressed = record.Find(KEY_COMPRESSED);
    if (compressed == nullptr) return record; // a plain record is the key table itself
    const bool* isCompressed = compressed->TryGet<bool>();
    if (isCompressed == nullptr)
    {
        // Neither form: reading it as a plain table would drop the player's data in silence.
        error = std::string("its member \"compressed\" is a ") + compressed->KindName() + ", not true or false";
        return std::nullopt;
    }
    if (!*isCompressed) return record;

    const SaveValue* dataMember = record.Find(KEY_DATA);
    const std::string* data = dataMember != nullptr ? dataMember->TryGet<std::string>() : nullptr;
    if (data == nullptr)
    {
        error = "the compressed record has no text member \"data\"";
        return std::nullopt;
    }
    std::optional<std::string> packed = engine::Base64::Decode(*data);
    if (!packed)
    {
        error = "its data is not valid Base64";
        return std::nullopt;
    }
    std::optional<std::string> json = engine::Gzip::Decompress(*packed, MAX_TABLE_BYTES);
    if (!json)
    {
        error = "its data is not a valid gzip stream of at most " + std::to_string(MAX_TABLE_BYTES) + " bytes";
        return std::nullopt;
    }
    std::optional<SaveValue> table = JsonSerializer::JsonDecode(*json);
    if (!table)
    {
        error = "its decompressed data is not valid JSON";
        return std::nullopt;
    }
    if (!table->Is<SaveTable>())
    {
        error = std::string("its decompressed data is a JSON ") + table->KindName() + ", not an object";
        return std::nullopt;
    }
    return std::move(table->Get<SaveTable>());
}

void BucketBase::SaveToDisk(engine::Preferences& prefs)
{
    if (m_needsSaveToDisk)
    {
        prefs.SetString(GetBucketKey(), BuildCompressedRecord());
    }
    m_needsSaveToDisk = false;
}

void BucketBase::LoadFromDisk(engine::Preferences& prefs)
{
    // What is in memory is replaced by what was stored, so nothing is left to save.
    m_data.Clear();
    m_needsSaveToDisk = false;
    const std::string bucketKey = GetBucketKey();
    m_loadedRecord = prefs.GetString(bucketKey, "");
    const std::string& stored = m_loadedRecord;
    if (!stored.empty())
    {
        std::string error;
        std::optional<SaveTable> table;
        std::optional<SaveValue> record = JsonSerializer::JsonDecode(stored);
        if (!record)
            error = "the record is not valid JSON";
        else if (!record->Is<SaveTable>())
            error = std::string("the record is a JSON ") + record->KindName() + ", not an object";
        else
            table = BuildDecompressedData(record->Get<SaveTable>(), error);

        if (table)
            m_data = std::move(*table);
        else
        {
            // The next save of this bucket overwrites its record, so keep the unreadable text
            // where nothing else writes: what the player had can still be recovered.
            std::optional<std::string> kept = KeepAside(prefs, stored);
            engine::Log::Warning("save bucket " + bucketKey + ": cannot read its stored record (" + error +
                                 "); starting empty" +
                                 (kept ? " and keeping the old text under " + *kept
                                       : std::string(" (no room left to keep another copy of it)")));
        }
    }
    ProcessDataFromDisk();
}
std::optional<std::string> BucketBase::KeepLoadedRecordAside(engine::Preferences& prefs) const
{
    if (m_loadedRecord.empty()) return std::nullopt;
    return KeepAside(prefs, m_loadedRecord);
}

std::optional<std::string> BucketBase::KeepAside(engine::Preferences& prefs, const std::string& text) const
{
    const std::string base = GetBucketKey() + CORRUPT_SUFFIX;
    std::optional<std::string> freeKey;
    for (int copy = 1; copy <= MAX_CORRUPT_COPIES; ++copy)
    {
        const std::string key = copy == 1 ? base : base + "." + std::to_string(copy);
        if (!prefs.HasKey(key))
        {
            if (!freeKey) freeKey = key;
            continue;
        }
        // The same damage seen again (every start until the bucket is saved) is kept once.
        if (prefs.GetString(key, "") == text) return key;
    }
    if (freeKey) prefs.SetString(*freeKey, text);
    return freeKey;
}
} // namespace VLCore
