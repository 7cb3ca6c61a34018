#pragma once
#include <memory>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScaler.h"

namespace testing_support
{
// A canvas with interface elements to tap through the real pointer path (scripted pointer ->
// input -> interface focus). Call Start() once the app exists.
class TapFixture
{
public:
    void Start()
    {
        engine::RegisterUiComponents();
        m_pointer = std::make_shared<engine::ScriptedPointer>();
        engine::Input::SetSource(m_pointer);
        engine::UiFocus::Get();
        engine::SceneObject& o = engine::SceneObject::Create("Canvas");
        o.AddComponent<engine::Canvas>();
        o.AddComponent<engine::UiScaler>();
        o.AddComponent<engine::UiRect>();
        m_canvas = &o;
    }
    // A 200 x 100 element centred on a canvas point, with an image (so presses land on it) and,
    // when interactive, a button.
    engine::SceneObject& MakeElement(const std::string& name, engine::Vector2 centre, bool interactive,
                                     const std::string& tag = "")
    {
        engine::SceneObject& o = engine::SceneObject::Create(name, &m_canvas->GetTransform());
        auto& r = o.AddComponent<engine::UiRect>();
        r.SetAnchorMin({0, 0});
        r.SetAnchorMax({0, 0});
        r.SetAnchoredPosition(centre);
        r.SetSizeDelta({200, 100});
        o.AddComponent<engine::Image>();
        if (interactive) o.AddComponent<engine::Button>();
        if (!tag.empty()) o.SetTag(tag);
        return o;
    }
    // Press and release at a screen point; the caller runs the frames.
    void QueueTap(engine::Vector2 at) { m_pointer->Click(at); }

    std::shared_ptr<engine::ScriptedPointer> m_pointer;
    engine::SceneObject* m_canvas = nullptr;
};
} // namespace testing_support
