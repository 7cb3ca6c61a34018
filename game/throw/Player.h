#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameplayEvents.h"
#include "game/targets/RagdollColours.h"

namespace engine
{
class Animator;
class LineRenderer;
class Material;
} // namespace engine
class Dart;

// A thrower. The player presses on it and drags a path over the ground; walls cut the path,
// enemies of the thrower's colour under the finger are marked stunned, and on release the
// thrower throws its dart along the smoothed path. Every throw first restores the level, and
// every thrower that threw before throws its last path again, so all darts fly together.
class Player : public engine::Component
{
public:
    static constexpr const char* ANIM_PLAYER_IDLE = "player_idle";
    static constexpr const char* ANIM_PLAYER_THROW = "player_throw";
    // Finger points lie at this height.
    static constexpr float PATH_HEIGHT = 1.0f;
    // A new point is fixed once the finger is further than this from the last fixed one.
    static constexpr float POINT_SPACING = 0.6f;
    static constexpr float SMOOTH_SEGMENT = 0.1f;
    // How far past a collider that does not cut the wall search resumes.
    static constexpr float WALL_SEARCH_STEP = 1e-3f;
    static constexpr float LINE_WIDTH = 0.2f;
    static constexpr float IDLE_FADE = 0.15f;

    static void RegisterType();

    RagdollColours RagdollColour() const { return m_playerColour; }

    bool CheckHitWall();
    void UpdateTraceLine();
    void BeginThrowDart();
    void ThrowDart();
    void GameplayEvents_ResetDirtyEvent();
    void GameplayEvents_DartFinishedPath(Player* owner);

    void OnCreate() override;
    void OnDestroy() override;
    void OnPress() override;
    void OnUpdate() override;

    // Read by tests and tools.
    const std::vector<engine::Vector3>& FingerPositions() const { return m_fingerPositions; }
    const std::vector<engine::Vector3>& SmoothedPoints() const { return m_smoothedPoints; }
    bool IsDrawing() const { return m_canDraw; }
    bool DrawCancelled() const { return m_drawCancelled; }
    bool MarkedAsDirty() const { return m_markAsDirty; }
    ::Dart* GetDart() const { return m_dart.Get(); }

    // Authored.
    uint32_t m_planeLayer = 0;
    uint32_t m_wallMask = 0;
    engine::Ref<::Dart> m_dart;
    engine::Ref<engine::SceneObject> m_dartAttach;
    engine::Ref<engine::SceneObject> m_launchPosition;
    std::shared_ptr<engine::Material> m_lineGood;
    std::shared_ptr<engine::Material> m_lineBad;
    // The look of this thrower's path while it is replayed by another thrower's throw (the path
    // as it is when empty).
    std::shared_ptr<engine::Material> m_lineReplay;
    RagdollColours m_playerColour = RagdollColours::Green;

private:
    engine::Ref<engine::LineRenderer> m_traceLine;
    engine::Ref<engine::Animator> m_animator;
    std::vector<engine::Vector3> m_fingerPositions;
    std::vector<engine::Vector3> m_smoothedPoints;
    bool m_canDraw = false;
    bool m_drawCancelled = false;
    bool m_markAsDirty = false;
    GameplayEvents::Token m_finishedToken = 0;
    GameplayEvents::Token m_resetToken = 0;
};
