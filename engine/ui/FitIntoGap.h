#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
// Keeps a group of sibling elements in the room between two other elements: the group, bounded
// by its frame's rectangle, stays below the bottom edge of m_above and above the top edge of
// m_below, m_gap canvas units clear of each. When the room is shorter than the frame the group
// shrinks about the frame's centre; it never grows. It moves only as far as it must, so where
// the authored place fits nothing changes. A side without a neighbour (none named, or
// inactive) keeps to the canvas's edge.
//
// The group is a list rather than a parent so that the members keep their paths; each member is
// moved and scaled through its transform (a UiRect scales about its pivot), from the transform it
// had when the fit first ran. Runs before every frame is drawn, so it follows the safe area, the
// screen size and anything that moves the neighbours.
class FitIntoGap : public Component
{
public:
    Ref<SceneObject> m_frame;
    std::vector<Ref<SceneObject>> m_members;
    Ref<SceneObject> m_above;
    Ref<SceneObject> m_below;
    float m_gap = 0;

    // The scale the group is drawn at after the last fit (1 when it fits as authored).
    float FittedScale() const { return m_scale; }

    void Fit();
    void OnLateUpdate() override;

    static void RegisterType();

private:
    struct Authored
    {
        Ref<SceneObject> object;
        Vector3 position;
        Vector3 scale;
    };
    std::vector<Authored> m_authored;
    float m_scale = 1;
};
} // namespace engine
