/*
 * Scans the format once from left to right, copying text and replacing placeholders. Inserted
 * arguments are not scanned again, so braces inside them come out unchanged.
 */
#include "engine/ui/CompositeFormat.h"

#include <cctype>

namespace engine
{
std::string CompositeFormat(const std::string& format, const std::vector<std::string>& args)
{
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i)
    {
        const char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives "{0}" and not the
        // argument.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c)
        {
            out += c;
            ++i;
            continue;
        }
        if (c == '{')
        {
            size_t end = format.find('}', i + 1);
            if (end != std::string::npos && end > i + 1)
            {
                // "{0}" or "{0:format}": the index is the digits up to a colon.
                std::string inside = format.substr(i + 1, end - i - 1);
                std::string digits = inside.substr(0, inside.find(':'));
                // std::stoul throws on an empty string or an overflow; requiring one to five
                // digits rules out both.
                bool numeric = !digits.empty() && digits.size() < 6;
                for (char d : digits) numeric = numeric && std::isdigit(static_cast<unsigned char>(d));
                if (numeric)
                {
                    size_t index = std::stoul(digits);
                    if (index < args.size())
                    {
                        // Whatever follows the colon is dropped: "{0:x}" inserts the argument as
                        // given.
                        out += args[index];
                        i = end;
                        continue;
                    }
                }
            }
        }
        out += c;
    }
    return out;
}
} // namespace engine
