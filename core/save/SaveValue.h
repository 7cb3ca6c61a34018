#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/save/SaveTable.h"

namespace VLCore
{
class SaveValue;
using SaveList = std::vector<SaveValue>;

// One value of the save store and of the payloads its JSON writer encodes: nothing (null), a
// bool, a 32- or 64-bit integer, a single- or double-precision number, a text (UTF-8), a list
// or a key table.
class SaveValue
{
public:
    using Variant = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, SaveList, SaveTable>;

    SaveValue() = default;
    SaveValue(std::nullptr_t) {}
    SaveValue(bool value) : m_value(value) {}
    SaveValue(int32_t value) : m_value(value) {}
    SaveValue(int64_t value) : m_value(value) {}
    template <typename T>
        requires(std::is_same_v<T, long long> && !std::is_same_v<long long, int64_t>)
    SaveValue(T value) : m_value(static_cast<int64_t>(value))
    {
    }
    SaveValue(float value) : m_value(value) {}
    SaveValue(double value) : m_value(value) {}
    SaveValue(std::string value) : m_value(std::move(value)) {}
    SaveValue(std::string_view value) : m_value(std::string(value)) {}
    SaveValue(const char* value) : m_value(std::string(value)) {}
    SaveValue(SaveList value) : m_value(std::move(value)) {}
    SaveValue(SaveTable value) : m_value(std::move(value)) {}
    // Any other pointer would silently turn into a bool.
    template <typename T> SaveValue(T*) = delete;

    bool IsNull() const { return std::holds_alternative<std::monostate>(m_value); }
    template <typename T> bool Is() const { return std::holds_alternative<T>(m_value); }
    // Throws std::bad_variant_access when the value holds another kind.
    template <typename T> const T& Get() const { return std::get<T>(m_value); }
    template <typename T> T& Get() { return std::get<T>(m_value); }
    template <typename T> const T* TryGet() const { return std::get_if<T>(&m_value); }
    template <typename T> T* TryGet() { return std::get_if<T>(&m_value); }

    const Variant& Raw() const { return m_value; }
    Variant& Raw() { return m_value; }

    // A short name of the held kind for log lines ("int", "text", ...).
    const char* KindName() const;

    bool operator==(const SaveValue& other) const { return m_value == other.m_value; }

private:
    Variant m_value;
};
} // namespace VLCore
