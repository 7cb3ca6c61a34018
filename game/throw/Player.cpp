#include "game/throw/Player.h"

#include "game/audio/ProjectAudioChannels.h"
#include "startup/Velorn.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Project.h"
#include "engine/device/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/targets/NPC.h"
#include "game/throw/Dart.h"
#include "game/throw/LineSmoother.h"

using engine::Vector3;

namespace
{
// A layer mask is authored as a list of layer names or as the mask's number.
void ReadLayerMask(uint32_t& out, const engine::Json& j, engine::LoadContext& ctx)
{
    if (j.is_number_integer())
    {
        out = j.get<uint32_t>();
        return;
    }
    if (!j.is_array()) ctx.Fail("expected a list of layer names or a mask number");
    uint32_t mask = 0;
    for (const auto& name : j)
    {
        if (!name.is_string()) ctx.Fail("expected a layer name");
        const int layer = engine::Project::Instance().NameToLayer(name.get<std::string>());
        if (layer < 0) ctx.Fail("the project has no layer \"" + name.get<std::string>() + "\"");
        mask |= 1u << unsigned(layer);
    }
    out = mask;
}

std::optional<engine::Ray> PointerRay()
{
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    return camera->RayFromScreen(engine::Input::MousePosition());
}
} // namespace

void Player::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<Player>("Player")
        .Custom("m_planeLayer", [](Player& p, const engine::Json& j, engine::LoadContext& ctx) { ReadLayerMask(p.m_planeLayer, j, ctx); })
        .Custom("m_wallMask", [](Player& p, const engine::Json& j, engine::LoadContext& ctx) { ReadLayerMask(p.m_wallMask, j, ctx); })
        .Field("m_dart", &Player::m_dart)
        .Field("m_dartAttach", &Player::m_dartAttach)
        .Field("m_launchPosition", &Player::m_launchPosition)
        .Field("m_lineGood", &Player::m_lineGood)
        .Field("m_lineBad", &Player::m_lineBad)
        .Field("m_lineReplay", &Player::m_lineReplay)
        .Field("m_playerColour", &Player::m_playerColour)
        .Action("ThrowDart", &Player::ThrowDart)
        .Action("BeginThrowDart", &Player::BeginThrowDart);
}

void Player::OnCreate()
{
    m_finishedToken =
        GameplayEvents::SubscribeDartFinishedPath([this](Player* owner) { GameplayEvents_DartFinishedPath(owner); });
    m_resetToken = GameplayEvents::SubscribeResetDirtyEvent([this] { GameplayEvents_ResetDirtyEvent(); });
    m_animator.Reset(GetComponent<engine::Animator>());
    m_traceLine.Reset(GetComponent<engine::LineRenderer>());
    if (engine::LineRenderer* line = m_traceLine.Get())
    {
        line->SetWidthMultiplier(LINE_WIDTH);
        line->SetPositionCount(0);
    }
    // The throw animation's release moment.
    OnAnimationEvent("ThrowDart", [this] { ThrowDart(); });
}

void Player::OnDestroy()
{
    GameplayEvents::UnsubscribeDartFinishedPath(m_finishedToken);
    GameplayEvents::UnsubscribeResetDirtyEvent(m_resetToken);
    m_finishedToken = m_resetToken = 0;
}

void Player::OnPress()
{
    GameplayEvents::SendHintRestartLevel(false);
    if (engine::LineRenderer* line = m_traceLine.Get()) line->SetSharedMaterial(m_lineGood);
    m_canDraw = true;
    m_drawCancelled = false;
    // The old line stays on screen until the new path's first point is taken.
    m_fingerPositions.clear();
}

void Player::OnUpdate()
{
    if (!m_canDraw) return;

    if (!m_drawCancelled && engine::Input::GetMouseButton(0))
    {
        std::optional<engine::Ray> ray = PointerRay();
        std::optional<engine::RayHit> hit;
        if (ray) hit = engine::Physics::Raycast(*ray, engine::Physics::INFINITE_DISTANCE, engine::Physics::DefaultLayers());
        if (hit)
        {
            NPC* npc = hit->Object().FindInSelfOrAncestors<NPC>();
            if (npc && !npc->IsStunned() && npc->RagdollColour() == m_playerColour) npc->MarkNPCStunned();

            if (auto ground = engine::Physics::Raycast(*ray, engine::Physics::INFINITE_DISTANCE, m_planeLayer))
            {
                const Vector3 p(ground->point.x, PATH_HEIGHT, ground->point.z);
                if (m_fingerPositions.empty())
                {
                    engine::SceneObject* launch = m_launchPosition.Get();
                    m_fingerPositions.push_back(launch ? launch->GetTransform().Position() : GetTransform().Position());
                    m_fingerPositions.push_back(p);
                    // A wall between the launch point and the first point cuts at once.
                    CheckHitWall();
                }
                else
                {
                    const size_t n = m_fingerPositions.size();
                    const float d = engine::Distance(p, m_fingerPositions[n - 2]);
                    m_fingerPositions[n - 1] = p;
                    if (d > POINT_SPACING && !CheckHitWall()) m_fingerPositions.push_back(p);
                }
                UpdateTraceLine();
            }
        }
    }

    if (m_canDraw && engine::Input::GetMouseButtonUp(0))
    {
        m_canDraw = false;
        // A path cut by a wall is thrown as well, up to the cut.
        BeginThrowDart();
    }
}

bool Player::CheckHitWall()
{
    const size_t n = m_fingerPositions.size();
    if (n < 2) return false;
    // The last segment is searched from its older end, so the cut lands where the path enters
    // the wall. The dart flies to the end of the path and drops loose there: cut at the far
    // face it would already stand past the wall, its push carrying it on beyond. A ray from the
    // newest end would also miss a wall that end lies inside, letting a point be fixed in it.
    const Vector3 last = m_fingerPositions[n - 2];
    const Vector3 along = m_fingerPositions[n - 1] - last;
    const float length = engine::Magnitude(along);
    if (length <= 0) return false;
    const Vector3 direction = along / length;
    // Colliders in the wall layers without the "Wall" tag do not cut; the search goes on past them.
    float travelled = 0;
    for (;;)
    {
        auto hit = engine::Physics::Raycast(last + direction * travelled, direction, length - travelled, m_wallMask);
        if (!hit) return false;
        if (hit->Object().HasTag("Wall"))
        {
            if (engine::LineRenderer* line = m_traceLine.Get()) line->SetSharedMaterial(m_lineBad);
            m_drawCancelled = true;
            m_fingerPositions[n - 1] = hit->point;
            return true;
        }
        // A ray starting inside a collider does not report it, so the next one starts just past
        // this hit.
        travelled += hit->distance + WALL_SEARCH_STEP;
        if (travelled >= length) return false;
    }
}

void Player::UpdateTraceLine()
{
    m_smoothedPoints = LineSmoother::SmoothLine(m_fingerPositions, SMOOTH_SEGMENT);
    if (engine::LineRenderer* line = m_traceLine.Get())
    {
        line->SetPositionCount(int(m_smoothedPoints.size()));
        line->SetPositions(m_smoothedPoints);
    }
}

void Player::BeginThrowDart()
{
    GameplayEvents::SendResetDirtyEvent();
    m_markAsDirty = true;
    engine::SceneObject* hand = m_dartAttach.Get();
    if (::Dart* dart = m_dart.Get()) dart->AttachDart(hand ? &hand->GetTransform() : &GetTransform(), this);
    if (auto* audio = VLCore::Ostrel::Instance().Audio())
        if (const VLAudio::AudioSoundList* sounds = audio->AudioSoundList())
            VLCore::Velorn::PlaySFX(sounds->ThrowDart, 0, true, false, nullptr,
                                    ProjectAudioChannels::Resolve(ProjectAudioChannels::CHANNEL_ARROW), 1.0f);
    if (engine::Animator* animator = m_animator.Get()) animator->Play(ANIM_PLAYER_THROW);
}

void Player::ThrowDart()
{
    // A release before any point was taken leaves the dart in the hand.
    if (m_smoothedPoints.empty()) return;
    if (::Dart* dart = m_dart.Get()) dart->TraceThrow(m_smoothedPoints);
}

void Player::GameplayEvents_ResetDirtyEvent()
{
    if (!m_markAsDirty) return;
    m_markAsDirty = false;
    // Another thrower's throw replays this one: its path steps back so the new one stands out.
    if (m_lineReplay)
        if (engine::LineRenderer* line = m_traceLine.Get()) line->SetSharedMaterial(m_lineReplay);
    BeginThrowDart();
}

void Player::GameplayEvents_DartFinishedPath(Player* owner)
{
    if (owner != this) return;
    m_fingerPositions.clear();
    if (engine::Animator* animator = m_animator.Get()) animator->CrossFade(ANIM_PLAYER_IDLE, IDLE_FADE);
}
