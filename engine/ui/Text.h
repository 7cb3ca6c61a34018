#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine
{
// Where a text sits in its rectangle.
enum class TextAnchor
{
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A line or block of text. The string is kept exactly as given; with rich text on, the
// renderer reads markup such as <b>, <i>, <color=#RRGGBB> and <size=N> in it, with rich text
// off it shows every character as it stands.
class Text : public Graphic
{
public:
    Text() { m_color = Color(0.196f, 0.196f, 0.196f, 1.0f); }

    std::string m_text;
    std::string m_font;
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    bool m_supportRichText = true;

    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    const std::string& Font() const { return m_font; }
    void SetFont(const std::string& font) { m_font = font; }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment) { m_alignment = alignment; }
    bool SupportRichText() const { return m_supportRichText; }
    void SetSupportRichText(bool value) { m_supportRichText = value; }

    // The characters shown: with rich text on, the text without its markup tags.
    std::string VisibleText() const;

    static void RegisterType();
};
} // namespace engine
