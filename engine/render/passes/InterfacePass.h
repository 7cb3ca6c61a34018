#pragma once
#include <string>
#include <vector>

#include "engine/loop/App.h"
#include "engine/render/RenderBackend.h"

namespace engine
{
class Graphic;

// Draws the interface over the scene: every graphic of every canvas in draw order, images as
// rectangles of their colour and texts in the interface font. Images with a sprite are drawn
// as rounded panels (a sprite whose name says "Circle" as a disc); without one, as plain
// rectangles. A control held down by the pointer draws itself and everything on it slightly
// smaller, so a press shows at once.
class InterfacePass : public AppService
{
public:
    static constexpr float PRESSED_SCALE = 0.94f;
    static constexpr float ROUNDING = 0.18f; // corner radius as a fraction of the shorter side

    explicit InterfacePass(App& app);
    ~InterfacePass() override;

    void Draw(RenderBackend& backend) const;
    // The runs a text's markup gives (rich text on): <b>, <i>, <material> are read and dropped,
    // <color=#RRGGBB[AA]> or a colour name and <size=N> nest; anything else shows as written.
    static std::vector<TextRun> ParseRichText(const std::string& text, const Color& color, float pixelSize,
                                              float unitsToPixels);

private:
    App& m_app;
    int m_token = 0;
};
} // namespace engine
