#pragma once
#include <functional>
#include <string>

#include "core/BaseBehaviour.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"

namespace VLGameplay
{
// A typewriter: reveals a text element's message one letter per step. A one-letter rich-text
// tag (<b>word</b>) appears whole in a single step, so the reader never sees half a tag.
class TextWriter : public VLCore::BaseBehaviour
{
public:
    using Callback = std::function<void()>;
    static void RegisterType();

    void OnCreate() override;

    void SetText(const std::string& text, Callback callback = nullptr);
    // Shows the whole message at once; the callback of SetText is not called.
    void FinishMessage();
    void ClearMessage();

    float m_letterPause = 0.015f;
    std::string m_message;
    engine::Ref<engine::Text> m_textComp;
    bool m_sound = false;

private:
    engine::Routine Type(Callback callback);
    void PlayLetterSound();
};
} // namespace VLGameplay
