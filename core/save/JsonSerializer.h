#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "core/save/SaveValue.h"

namespace VLCore
{
// The save store's own JSON writer and reader. The writer's exact text is what goes into the
// stored records and the analytics payloads: members and elements separated by ", ", ":" without
// blanks, every character outside printable ASCII escaped as \uXXXX of its UTF-16 code units,
// numbers in the general format with at most 15 significant digits. The reader types numbers by
// the shape of their token, so integers come back as integers and 64-bit values as 64-bit.
class JsonSerializer
{
public:
    // The text of the value, or none when it holds a number that is not finite (JSON has no
    // spelling for it, and the reader could not read it back).
    static std::optional<std::string> JsonEncode(const SaveValue& value);
    static std::optional<std::string> JsonEncode(const SaveTable& table);
    // Appends the text of the value to out; false when it holds a number that is not finite, and
    // out then ends in a partial text.
    static bool AppendJson(const SaveValue& value, std::string& out);
    static bool AppendJson(const SaveTable& table, std::string& out);
    // Writes the text of the table at the start of room and returns it (none as JsonEncode).
    // The room keeps the size it grew to, so a room kept from call to call is neither grown nor
    // cleared again; only the returned view holds the text.
    static std::optional<std::string_view> WriteJson(const SaveTable& table, std::string& room);
    // The value the text describes, or none when the text is not well-formed JSON.
    static std::optional<SaveValue> JsonDecode(std::string_view text);

    // True when the text is well-formed UTF-8. The writer spells a byte that is not as U+FFFD,
    // so two such texts that differ only there would come back as one.
    static bool IsValidUtf8(std::string_view text);

    // The general format with at most 15 significant digits: "3", "-0.25", "1E+20", "1E-05".
    // The number must be finite.
    static std::string FormatNumber(double value);
};
} // namespace VLCore
