/*
 * Strips known markup tags from a text and works out its drawn font size. VisibleText copies
 * m_text character by character, asking TagLength at each "<" how much to skip; zero means no tag,
 * and the "<" is kept. Tags are not paired, so a lone closing tag is removed too.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include <array>

#include "engine/content/ComponentRegistry.h"

namespace engine
{
namespace
{
// A markup tag is one of the known names, opened with an optional "=value" or closed with "/".
size_t TagLength(const std::string& s, size_t at)
{
    static const std::array<std::string, 5> names{"b", "i", "color", "size", "material"};
    size_t end = s.find('>', at);
    if (end == std::string::npos) return 0;
    std::string body = s.substr(at + 1, end - at - 1);
    if (!body.empty() && body[0] == '/') body = body.substr(1);
    // The whole name has to match: "<color=red>" gives "color" and a length of 11, while "<bold>"
    // stays in the text.
    std::string name = body.substr(0, body.find('='));
    for (const auto& n : names)
        if (name == n && (body.size() == name.size() || body[name.size()] == '=')) return end - at + 1;
    return 0;
}
} // namespace

std::string Text::VisibleText() const
{
    if (!m_supportRichText) return m_text;
    std::string out;
    out.reserve(m_text.size());
    for (size_t i = 0; i < m_text.size();)
    {
        size_t tag = m_text[i] == '<' ? TagLength(m_text, i) : 0;
        if (tag)
            i += tag;
        else
            out += m_text[i++];
    }
    return out;
}

void Text::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<Text>("Text")
        .Field("m_color", &Text::m_color)
        .Field("m_raycastTarget", &Text::m_raycastTarget)
        .Field("m_text", &Text::m_text)
        .Field("m_font", &Text::m_font)
        .Field("m_fontSize", &Text::m_fontSize)
        .Field("m_bestFit", &Text::m_bestFit)
        .Field("m_bestFitMaxSize", &Text::m_bestFitMaxSize)
        .Field("m_alignment", &Text::m_alignment)
        .Field("m_supportRichText", &Text::m_supportRichText)
        .Action("SetText", &Text::SetText);
}
int Text::DrawnFontSize() const
{
    // Best fit only ever lowers the size: 40 with a maximum of 24 gives 24, and 18 stays 18.
    if (!m_bestFit || m_bestFitMaxSize <= 0) return m_fontSize;
    return std::max(1, std::min(m_fontSize, m_bestFitMaxSize));
}
} // namespace engine
