#pragma once
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/PointerSource.h"
#include "engine/loop/App.h"
#include "engine/math/Vector3.h"

namespace engine
{
// The pointer as the game sees it this frame: which buttons went down, are held and came up,
// and where the pointer is (pixels, origin bottom left). Sampled once per frame in the input
// phase from the current PointerSource; without a source nothing is ever pressed.
// A press of the primary button that begins over a collider (a ray from the main camera through
// the pointer, against the default raycast layers) calls OnPress() on the components of that
// collider's object, unless the interface hit test says the press landed on an interface
// element.
class Input : public AppService
{
public:
    static constexpr int BUTTONS = 3;

    explicit Input(App& app);
    ~Input() override;
    // The current App's input (made on first use).
    static Input& Current();

    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();

    static void SetSource(std::shared_ptr<PointerSource> source);
    static std::shared_ptr<PointerSource> Source();
    // Set by the interface layer: true when an interface element takes a press at this point.
    static void SetInterfaceHitTest(std::function<bool(const Vector2& screenPosition)> hitTest);

    // The input phase: polls the source, updates the buttons and routes presses.
    void Sample();

private:
    void RoutePress(const Vector2& position);

    App& m_app;
    int m_phaseToken = 0;
    std::shared_ptr<PointerSource> m_source;
    std::function<bool(const Vector2&)> m_interfaceHitTest;
    std::vector<PointerEvent> m_events;
    std::array<bool, BUTTONS> m_held{};
    std::array<bool, BUTTONS> m_down{};
    std::array<bool, BUTTONS> m_up{};
    Vector2 m_position{0, 0};
};
} // namespace engine
