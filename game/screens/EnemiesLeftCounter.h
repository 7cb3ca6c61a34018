#pragma once
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "game/flow/Level.h"

// The small "enemies left" count of the game screen: how many enemies of the level still stand,
// so a level that cannot be won any more (a dart bounced away) reads as such at a glance.
class EnemiesLeftCounter : public engine::Component
{
public:
    engine::Ref<engine::Text> m_label;

    // What the label says for a count.
    static std::string Caption(size_t standing);

    void OnLateUpdate() override;

    static void RegisterType();

private:
    engine::Ref<Level> m_level;
    long long m_shown = -1;
};
