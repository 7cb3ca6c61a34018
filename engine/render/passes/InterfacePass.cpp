/*
 * Draws the interface on top of the rendered frame. The constructor registers a callback with the
 * Renderer, and each call hands Draw a back end to draw with. Draw walks the canvases' graphics in
 * draw order, so later ones cover earlier ones, and turns an image into one rounded rectangle and
 * a text into a block of coloured, sized runs. Markup in a text goes through ParseRichText, which
 * takes its colours from ParseColor. Sizes in canvas units become pixels here, before the back end
 * sees them.
 */
#include "engine/render/passes/InterfacePass.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace engine
{
namespace
{
// Accepts an exact lower-case name, #RRGGBB or #RRGGBBAA; on failure out is left untouched.
// "#FF000080" gives red 1 and alpha 128/255, about 0.5.
bool ParseColor(const std::string& value, Color& out)
{
    static const std::pair<const char*, Color> named[] = {
        {"white", Color::White()},      {"black", Color::Black()},   {"red", Color::Red()},
        {"green", Color(0, 0.5f, 0)},   {"blue", Color::Blue()},     {"yellow", Color(1, 0.92f, 0.016f)},
        {"orange", Color(1, 0.65f, 0)}, {"grey", Color(0.5f, 0.5f, 0.5f)}, {"gray", Color(0.5f, 0.5f, 0.5f)},
        {"cyan", Color(0, 1, 1)},       {"magenta", Color(1, 0, 1)}, {"lime", Color(0, 1, 0)}};
    for (auto& [name, c] : named)
        if (value == name)
        {
            out = c;
            return true;
        }
    if (value.size() != 7 && value.size() != 9) return false;
    if (value[0] != '#') return false;
    // Checked first because strtol stops quietly at a bad digit and would return a wrong number
    // instead of failing.
    for (size_t i = 1; i < value.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
    auto byte = [&](size_t at) { return float(std::strtol(value.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
    out = Color(byte(1), byte(3), byte(5), value.size() == 9 ? byte(7) : 1.0f);
    return true;
}

// The scale the transforms between the canvas and the element add (scale animations).
float ScaleBelowCanvas(const Transform& t, const Canvas* canvas)
{
    float scale = 1;
    for (const Transform* at = &t; at; at = at->Parent())
    {
        // The canvas's own scale is left out, since the caller multiplies by ScaleFactor. With a
        // null canvas the walk runs to the root.
        if (canvas && &at->Owner() == &canvas->Owner()) break;
        scale *= std::abs(at->LocalScale().y);
    }
    return scale;
}

// Scales r about the centre of another rectangle, so everything on a control moves together. With
// about = (0, 0, 100, 40) and scale 0.9, r = (10, 10, 20, 20) becomes (14, 11, 18, 18).
Rect Shrink(const Rect& r, const Rect& about, float scale)
{
    float cx = about.x + about.width / 2, cy = about.y + about.height / 2;
    return Rect{cx + (r.x - cx) * scale, cy + (r.y - cy) * scale, r.width * scale, r.height * scale};
}
} // namespace

InterfacePass::InterfacePass(App& app) : m_app(app)
{
    m_token = app.Service<Renderer>().AddOverlayPass([this](RenderBackend& backend) { Draw(backend); }, 1000);
}

InterfacePass::~InterfacePass()
{
    // The callback holds this object's pointer, so it must not outlive the object.
    if (Renderer* r = m_app.FindService<Renderer>()) r->RemoveOverlayPass(m_token);
}

// Splits the text where colour or size changes: "a<color=red>b</color>c" gives three runs, the
// last back in the base colour. Colours and sizes have separate stacks, so their tags may overlap
// without nesting.
std::vector<TextRun> InterfacePass::ParseRichText(const std::string& text, const Color& color, float pixelSize,
                                                  float unitsToPixels)
{
    std::vector<TextRun> runs;
    // The bottom entry of each stack is the base style and is never popped, so back() stays valid
    // after surplus closing tags.
    std::vector<Color> colors{color};
    std::vector<float> sizes{pixelSize};
    std::string current;
    // Must run before a stack changes, because the pending text takes its style from the current
    // tops.
    auto flush = [&] {
        if (current.empty()) return;
        runs.push_back({current, colors.back(), sizes.back()});
        current.clear();
    };
    for (size_t i = 0; i < text.size();)
    {
        size_t end = text[i] == '<' ? text.find('>', i) : std::string::npos;
        if (end != std::string::npos)
        {
            std::string body = text.substr(i + 1, end - i - 1);
            bool closing = !body.empty() && body[0] == '/';
            if (closing) body = body.substr(1);
            size_t eq = body.find('=');
            std::string name = body.substr(0, eq), value = eq == std::string::npos ? "" : body.substr(eq + 1);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
                value = value.substr(1, value.size() - 2);
            bool known = true;
            if (name == "b" || name == "i" || name == "material")
            {
                // One bold face for everything: these only drop out of the visible text.
            }
            else if (name == "color")
            {
                Color c;
                if (closing)
                {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                }
                else if (ParseColor(value, c))
                {
                    flush();
                    // Multiplying by the base alpha makes coloured runs fade with the rest of the
                    // text.
                    colors.push_back(Color(c.r, c.g, c.b, c.a * color.a));
                }
                else
                    known = false;
            }
            else if (name == "size")
            {
                char* stop = nullptr;
                float v = closing ? 0 : std::strtof(value.c_str(), &stop);
                if (closing)
                {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                }
                else if (stop && stop != value.c_str() && v > 0)
                {
                    flush();
                    sizes.push_back(v * unitsToPixels);
                }
                else
                    known = false;
            }
            else
                known = false;
            if (known)
            {
                // An unknown tag does not get here: only its '<' is kept as text and scanning
                // resumes just after it, so "1 < 2 <b>x</b>" shows as "1 < 2 x".
                i = end + 1;
                continue;
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

void InterfacePass::Draw(RenderBackend& backend) const
{
    for (Graphic* g : Canvas::GraphicsInDrawOrder())
    {
        if (!g->IsActiveAndEnabled()) continue;
        Color color = g->DrawColor();
        if (color.a <= 0) continue;
        Rect rect = g->ScreenRect();
        // A held control draws pressed in: itself and what sits on it.
        Selectable* control = g->Owner().FindInSelfOrAncestors<Selectable>();
        bool pressed = control && control->IsPressed();
        // Shrinks about the control's centre, not the graphic's own, so a label keeps its place on
        // its button.
        if (pressed) rect = Shrink(rect, UiRect::ScreenRectOf(control->GetTransform()), PRESSED_SCALE);
        if (auto* image = dynamic_cast<Image*>(g))
        {
            if (image->FillAmount() <= 0) continue;
            // The left edge stays put, so the bar fills from left to right.
            if (image->FillAmount() < 1) rect.width *= image->FillAmount();
            // Taken after the fill, so corners fit what is left: a 200 by 20 bar at 0.05 is 10
            // wide, and a circle sprite then gets radius 5.
            float shorter = std::min(rect.width, rect.height), radius = 0;
            if (image->Sprite().find("Circle") != std::string::npos || image->Sprite().find("circle") != std::string::npos)
                radius = shorter / 2;
            else if (!image->Sprite().empty())
                radius = shorter * ROUNDING;
            backend.DrawRect(rect, color, radius);
        }
        else if (auto* text = dynamic_cast<Text*>(g))
        {
            Canvas* canvas = g->GetCanvas();
            float unitsToPixels = (canvas ? canvas->ScaleFactor() : 1.0f) * ScaleBelowCanvas(g->GetTransform(),
                                                                                              canvas ? canvas->RootCanvas() : nullptr);
            // The rectangle has already shrunk; the letters must shrink equally to keep their fit.
            if (pressed) unitsToPixels *= PRESSED_SCALE;
            TextBlock block;
            block.rect = rect;
            block.alignment = int(text->Alignment());
            block.shrinkToFit = text->BestFit();
            float size = float(text->DrawnFontSize()) * unitsToPixels;
            if (text->SupportRichText())
                block.runs = ParseRichText(text->GetText(), color, size, unitsToPixels);
            else
                block.runs.push_back({text->GetText(), color, size});
            // Rich text that is empty or holds nothing but known tags yields no runs.
            if (!block.runs.empty()) backend.DrawText(block);
        }
    }
}
} // namespace engine
