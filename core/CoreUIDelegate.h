#pragma once
#include <string>

namespace engine
{
class SceneObject;
}

namespace VLCore
{
// What the pop-ups of the core services are built from: their templates and the canvas they are
// shown on. The core owns it, so network settings can hold one without including the interface
// service; the interface service uses it as its delegate and the game supplies it.
class CoreUIDelegate
{
public:
    virtual ~CoreUIDelegate() = default;
    // Template resource path of the information pop-up.
    virtual std::string GetInfoPopUp() const = 0;
    // Template resource path of the connection pop-up.
    virtual std::string GetForceConnectionPopUp() const = 0;
    // The object of the canvas pop-ups are shown on, or null.
    virtual engine::SceneObject* GetCanvas() const = 0;
};
} // namespace VLCore
