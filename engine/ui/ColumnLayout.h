#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

namespace engine
{
class UiRect;

// Stacks the active children of its object from the top down, each child's rectangle keeping
// its own height and stretched across the width, m_spacing canvas units apart. Runs when asked
// (Arrange) and before a frame is drawn when something it depends on changed since it last ran:
// which children are active and in what order, a child's size, the spacing or padding, the
// screen or its safe area. A quiet frame leaves the rows as they are.
class ColumnLayout : public Component
{
public:
    float m_spacing = 0;
    float m_paddingTop = 0;

    void Arrange();
    void OnLateUpdate() override;

    static void RegisterType();

private:
    // The rectangles Arrange stacks, in order.
    template <typename F> void ForEachRow(F&& f) const;
    bool ChangedSinceArranged() const;

    struct Row
    {
        uint64_t rect; // the rectangle's instance id: a new child never passes for an old one
        Vector2 size;
    };
    bool m_arranged = false;
    std::vector<Row> m_rows;
    float m_arrangedSpacing = 0;
    float m_arrangedPaddingTop = 0;
    Rect m_arrangedSafeArea{};
    int m_arrangedWidth = 0;
    int m_arrangedHeight = 0;
};
} // namespace engine
