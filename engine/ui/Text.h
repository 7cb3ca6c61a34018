#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine
{
// Where a text sits in its rectangle.
enum class TextAlign
{
    TopLeft = 0,
    TopCentre,
    TopRight,
    MiddleLeft,
    Centre,
    MiddleRight,
    BottomLeft,
    BottomCentre,
    BottomRight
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
    TextAlign m_alignment = TextAlign::TopLeft;
    bool m_supportRichText = true;
    // Shrink to fit: the text is drawn no larger than m_bestFitMaxSize (the font size when 0)
    // and smaller where its widest line would not fit its rectangle.
    bool m_bestFit = false;
    int m_bestFitMaxSize = 0;

    const std::string& GetText() const { return m_text; }
    void SetText(const std::string& text) { m_text = text; }
    const std::string& Font() const { return m_font; }
    void SetFont(const std::string& font) { m_font = font; }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAlign Alignment() const { return m_alignment; }
    void SetAlignment(TextAlign alignment) { m_alignment = alignment; }
    bool BestFit() const { return m_bestFit; }
    void SetBestFit(bool value) { m_bestFit = value; }
    int BestFitMaxSize() const { return m_bestFitMaxSize; }
    void SetBestFitMaxSize(int size) { m_bestFitMaxSize = size; }
    // The size the text is laid out at before any shrinking to its rectangle.
    int DrawnFontSize() const;
    bool SupportRichText() const { return m_supportRichText; }
    void SetSupportRichText(bool value) { m_supportRichText = value; }

    // The characters shown: with rich text on, the text without its markup tags.
    std::string VisibleText() const;

    static void RegisterType();
};
} // namespace engine
