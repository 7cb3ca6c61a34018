/*
 * Plays a looping drag hint from a clock and a table of path lengths. OnStart samples the smoothed
 * line and stores the running length at each point, which Show relies on. Each frame OnUpdate
 * advances the clock, DrawnFraction turns it into an eased share of the path, and Show places the
 * hand at that length and redraws the line up to it.
 */
#include "game/controls/HintHand.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/loop/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/controls/CurvedLineDisplay.h"
#include "game/throw/LineSmoother.h"

void HintHand::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<HintHand>("HintHand")
        .Field("m_hand", &HintHand::m_hand)
        .Field("m_pressTime", &HintHand::m_pressTime)
        .Field("m_drawTime", &HintHand::m_drawTime)
        .Field("m_holdTime", &HintHand::m_holdTime)
        .Field("m_segmentSize", &HintHand::m_segmentSize);
}

float HintHand::DrawnFraction(float t) const
{
    const float round = m_pressTime + m_drawTime + m_holdTime;
    // Guards the fmod below, which would give NaN for a round of zero length; the whole path
    // counts as drawn instead.
    if (round <= 0) return 1;
    t = std::fmod(std::max(t, 0.0f), round);
    if (t <= m_pressTime || m_drawTime <= 0) return t <= m_pressTime ? 0.0f : 1.0f;
    // With the default times, t = 0.7 gives x = 0.35 / 1.4 = 0.25, eased to about 0.16. From 1.75
    // on, the min holds x at 1 until the round wraps.
    const float x = std::min((t - m_pressTime) / m_drawTime, 1.0f);
    // Eased, as a finger starts and ends a stroke.
    return x * x * (3 - 2 * x);
}

void HintHand::OnStart()
{
    std::vector<engine::Vector3> markers;
    for (CurvedLinePoint* p : Owner().FindAllInSelfOrDescendants<CurvedLinePoint>())
        markers.push_back(p->GetTransform().Position());
    m_path = LineSmoother::SmoothLine(markers, m_segmentSize);
    m_distances.assign(m_path.size(), 0);
    for (size_t i = 1; i < m_path.size(); ++i)
        m_distances[i] = m_distances[i - 1] + engine::Distance(m_path[i - 1], m_path[i]);
    Show(0);
}

void HintHand::OnUpdate()
{
    if (engine::Input::GetMouseButtonDown(0))
    {
        Owner().SetActive(false);
        return;
    }
    m_clock += engine::Time::DeltaTime();
    Show(DrawnFraction(m_clock));
}

void HintHand::Show(float fraction)
{
    if (m_path.empty()) return;
    // Measured by length, not by point index, so uneven spacing of the points does not change the
    // hand's pace.
    const float reach = fraction * m_distances.back();
    std::vector<engine::Vector3> drawn{m_path.front()};
    engine::Vector3 tip = m_path.front();
    for (size_t i = 1; i < m_path.size(); ++i)
    {
        if (m_distances[i] <= reach)
        {
            drawn.push_back(m_path[i]);
            tip = m_path[i];
            continue;
        }
        const float span = m_distances[i] - m_distances[i - 1];
        // The path ends part way along this segment: with points at 1.0 and 1.5 and a reach of
        // 1.2, u is 0.4.
        const float u = span > 0 ? (reach - m_distances[i - 1]) / span : 0;
        tip = engine::Lerp(m_path[i - 1], m_path[i], u);
        drawn.push_back(tip);
        break;
    }
    if (engine::SceneObject* hand = m_hand.Get()) hand->GetTransform().SetPosition(tip);
    if (engine::LineRenderer* line = GetComponent<engine::LineRenderer>())
    {
        line->SetPositionCount(int(drawn.size()));
        line->SetPositions(drawn);
    }
}
