#pragma once
#include "analytics/AnalyticParameterTypes.h"
#include "core/save/SaveTable.h"
#include "core/save/SaveValue.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace VLAnalytics
{
// A structured analytics record: an event name and a flat table of well-known parameters, in
// insertion order. Every record starts with the common entries (creation time, UTC offset,
// session, application and vendor ids) and is stamped with its type and submission time each
// time its data is read.
class BaseSchema
{
public:
    explicit BaseSchema(std::string eventName = "");
    virtual ~BaseSchema() = default;

    const std::string& EventName() const { return m_eventName; }

    // Stores the value under T's wire name when its type is exactly the one T takes; any other
    // value is ignored without notice. Texts may be given as character arrays.
    template <typename T, typename V> void SetDictValue(const V& value);
    // The value under T's wire name when T takes a V and the table holds one; else V's default.
    template <typename T, typename V> V GetDictValue() const;

    // The table, after ApplySpecialParams.
    const VLCore::SaveTable& GetDataDictionary();
    // A copy of the table, after ApplySpecialParams: what providers receive.
    VLCore::SaveTable GetDataHastable();
    // The table as JSON through the engine's JSON utility (for inspection; not what is sent).
    std::string GetDataDictionaryAsJson();

protected:
    // Sets "event_info_type" and "event_info_submitted".
    virtual void ApplySpecialParams();

    std::string m_eventName;
    VLCore::SaveTable m_dataDict;

private:
    template <typename V> static constexpr bool IsText =
        std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view> || std::is_same_v<std::decay_t<V>, const char*> ||
        std::is_same_v<std::decay_t<V>, char*>;
};

template <typename T, typename V> void BaseSchema::SetDictValue(const V& value)
{
    using Accepted = typename T::ValueType;
    const auto& type = AnalyticParameterTypes::GetParameterType<T>();
    if constexpr (std::is_same_v<V, VLCore::SaveValue>)
    {
        if (value.template Is<Accepted>()) m_dataDict.Set(type.Name(), value);
    }
    else if constexpr (std::is_same_v<Accepted, std::string> && IsText<V>)
    {
        m_dataDict.Set(type.Name(), VLCore::SaveValue(std::string(value)));
    }
    else if constexpr (std::is_same_v<V, Accepted>)
    {
        m_dataDict.Set(type.Name(), VLCore::SaveValue(value));
    }
}

template <typename T, typename V> V BaseSchema::GetDictValue() const
{
    if constexpr (std::is_same_v<typename T::ValueType, V>)
    {
        const auto& type = AnalyticParameterTypes::GetParameterType<T>();
        if (const VLCore::SaveValue* stored = m_dataDict.Find(type.Name()))
            if (const V* held = stored->template TryGet<V>()) return *held;
    }
    return V{};
}
} // namespace VLAnalytics
