#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace VLGameplay
{
// One button for all sound: a press switches music to its opposite and sound effects to the
// same new value; its two looks show whether music is on.
class SoundToggleWidget : public engine::Component
{
public:
    void OnMusicTooglePressed();
    void OnEnable() override;

    static void RegisterType();

    // Authored: the "on" and "off" looks.
    engine::Ref<engine::SceneObject> m_on;
    engine::Ref<engine::SceneObject> m_off;

private:
    void ShowLook();
    bool m_shown = false;
};
} // namespace VLGameplay
