#pragma once
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace VLCore
{
// The text forms in which the save store keeps lists and dictionaries inside one text value:
// a list as {"savedList":[...]}, a dictionary as {"key":[...],"value":[...]} with the two arrays
// in parallel, both compact (no whitespace). Element types are anything the JSON library maps.
class SavedCollectionText
{
public:
    static constexpr const char* MEMBER_SAVED_LIST = "savedList";
    static constexpr const char* MEMBER_KEY = "key";
    static constexpr const char* MEMBER_VALUE = "value";

    template <typename T> static std::string ListToText(const std::vector<T>& list)
    {
        nlohmann::json wrapper = nlohmann::json::object();
        wrapper[MEMBER_SAVED_LIST] = list;
        return Dump(wrapper);
    }

    // The list, or none when the text is not such a wrapper or holds elements of another type.
    template <typename T> static std::optional<std::vector<T>> ListFromText(const std::string& text)
    {
        nlohmann::json wrapper = nlohmann::json::parse(text, nullptr, false);
        if (!wrapper.is_object()) return std::nullopt;
        auto member = wrapper.find(MEMBER_SAVED_LIST);
        if (member == wrapper.end() || !member->is_array()) return std::nullopt;
        try
        {
            return member->template get<std::vector<T>>();
        }
        catch (const nlohmann::json::exception&)
        {
            return std::nullopt;
        }
    }

    template <typename K, typename V> static std::string DictionaryToText(const std::map<K, V>& dictionary)
    {
        nlohmann::json keys = nlohmann::json::array();
        nlohmann::json values = nlohmann::json::array();
        for (const auto& [key, value] : dictionary)
        {
            keys.push_back(key);
            values.push_back(value);
        }
        nlohmann::json wrapper = nlohmann::json::object();
        wrapper[MEMBER_KEY] = std::move(keys);
        wrapper[MEMBER_VALUE] = std::move(values);
        return Dump(wrapper);
    }

    // The two arrays zipped pair by pair (a longer array's extra elements have no partner and
    // are dropped; a repeated key keeps its last value), or none when the text is not such a
    // wrapper or holds elements of other types.
    template <typename K, typename V> static std::optional<std::map<K, V>> DictionaryFromText(const std::string& text)
    {
        nlohmann::json wrapper = nlohmann::json::parse(text, nullptr, false);
        if (!wrapper.is_object()) return std::nullopt;
        auto keys = wrapper.find(MEMBER_KEY);
        auto values = wrapper.find(MEMBER_VALUE);
        if (keys == wrapper.end() || values == wrapper.end() || !keys->is_array() || !values->is_array())
            return std::nullopt;
        try
        {
            std::map<K, V> dictionary;
            size_t count = std::min(keys->size(), values->size());
            for (size_t i = 0; i < count; ++i)
                dictionary[(*keys)[i].template get<K>()] = (*values)[i].template get<V>();
            return dictionary;
        }
        catch (const nlohmann::json::exception&)
        {
            return std::nullopt;
        }
    }

private:
    static std::string Dump(const nlohmann::json& wrapper)
    {
        // Damaged UTF-8 in a text becomes U+FFFD instead of failing the whole save.
        return wrapper.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
};
} // namespace VLCore
