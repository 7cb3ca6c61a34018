#pragma once
#include "engine/scene/Component.h"

namespace engine
{
// Stacks the active children of its object from the top down, each child's rectangle keeping
// its own height and stretched across the width, m_spacing canvas units apart. Runs when
// asked (Arrange) and before each frame is drawn, so rows added during a frame are placed.
class ColumnLayout : public Component
{
public:
    float m_spacing = 0;
    float m_paddingTop = 0;

    void Arrange();
    void OnLateUpdate() override { Arrange(); }

    static void RegisterType();
};
} // namespace engine
