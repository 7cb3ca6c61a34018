/*
 * Divides both pointer coordinates by screen width: at width 1000, (500, 1000) becomes (0.5, 1).
 */
#include "game/controls/InputExtension.h"

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"

engine::Vector2 InputExtension::unescaledMousePosition()
{
    return engine::Input::MousePosition() / float(engine::Screen::Width());
}
