#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Color.h"

namespace engine
{
class App;

// What the interface shows, for tools outside the game (pointer scripts, CI checks): every
// object on a canvas that is active in its tree, as a JSON array of
//   {"path": "CoreCanvas/PopUpSettings/Window/CloseButton", "components": ["UiRect", ...],
//    "text": "Close" (only with a text of its own), "rect": {"x", "y", "width", "height"},
//    "takesPresses": a press on it lands on the interface, "interactable": it is a control that
//    acts on a press, "reachable": a press at its centre reaches that control (nothing covers it)}
// with rectangles in window pixels, origin top left.
class UiDump
{
public:
    // Maps a screen rectangle (pixels from the screen's bottom left) to window pixels from the
    // top left. Without one the window is the screen.
    using ToWindow = std::function<Rect(const Rect&)>;

    static Json Collect(App& app, const ToWindow& toWindow = nullptr);
    // Writes Collect's array; false with the reason in error when the file cannot be written.
    static bool Write(App& app, const std::filesystem::path& file, std::string& error, const ToWindow& toWindow = nullptr);
};
} // namespace engine
