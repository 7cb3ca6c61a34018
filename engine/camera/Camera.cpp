/*
 * Maps points between world, viewport and screen space, builds picking rays and the renderer's
 * matrices, and keeps the list of enabled cameras. World and screen meet at the viewport: each
 * screen conversion goes through the pixel rectangle, and the point mappings and the projection
 * share one half extent, so picking agrees with what is drawn. Nothing is cached, so a changed
 * transform, lens setting or screen size counts from the next call. Enabling and disabling
 * components maintain the shared list that the main camera is looked up in.
 */
#include "engine/camera/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Screen.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
namespace
{
// Borrowed pointers in enabling order, which decides the winner when several cameras carry the
// main tag.
std::vector<Camera*> s_cameras;

// Keeps a point exactly on the camera's plane from dividing by zero.
float SafeDepth(float z) { return std::fabs(z) < 1e-7f ? (z < 0 ? -1e-7f : 1e-7f) : z; }
} // namespace

// Clamped because the tangent of half the angle sizes the view: it reaches zero at 0 degrees and
// grows without bound towards 180.
void Camera::SetFieldOfView(float degrees) { m_fieldOfView = std::clamp(degrees, 1e-3f, 179.0f); }

Rect Camera::PixelRect() const
{
    const float w = float(Screen::Width()), h = float(Screen::Height());
    return Rect{m_rect.x * w, m_rect.y * h, m_rect.width * w, m_rect.height * h};
}

float Camera::Aspect() const
{
    // A rectangle without height gives 1 instead of a division by zero.
    const Rect r = PixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtent() const
{
    // At 90 degrees the half height is tan(45°) = 1 per unit of depth; the width follows from the
    // aspect.
    const float halfHeight = m_orthographic ? m_orthographicSize : std::tan(m_fieldOfView * Deg2Rad * 0.5f);
    return Vector2(halfHeight * Aspect(), halfHeight);
}

Vector3 Camera::WorldToViewport(const Vector3& world) const
{
    const Transform& t = GetTransform();
    // The conjugate undoes the rotation only because it is a unit quaternion.
    const Vector3 local = glm::conjugate(t.Rotation()) * (world - t.Position());
    const Vector2 half = HalfExtent();
    // With a half height of 1, a point 1 up and 2 ahead lands at 1 / 2 / 1 * 0.5 + 0.5 = 0.75.
    // Points behind the camera come out mirrored, so callers must check the sign of the returned
    // z.
    const float scale = m_orthographic ? 1.0f : 1.0f / SafeDepth(local.z);
    return Vector3(local.x * scale / half.x * 0.5f + 0.5f + m_imageOffset.x,
                   local.y * scale / half.y * 0.5f + 0.5f + m_imageOffset.y, local.z);
}

Vector3 Camera::ViewportToWorld(const Vector3& viewport) const
{
    const Transform& t = GetTransform();
    const Vector2 half = HalfExtent();
    // Undoes WorldToViewport, so z must be the distance ahead; in perspective a z of 0 collapses
    // every viewport point onto the camera's position.
    const float scale = m_orthographic ? 1.0f : viewport.z;
    const Vector3 local(((viewport.x - m_imageOffset.x) * 2 - 1) * half.x * scale,
                        ((viewport.y - m_imageOffset.y) * 2 - 1) * half.y * scale, viewport.z);
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const
{
    const Rect r = PixelRect();
    return Vector3(r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0,
                   screen.z);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const
{
    const Rect r = PixelRect();
    return Vector3(r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z);
}

Vector3 Camera::WorldToScreen(const Vector3& world) const
{
    return ViewportToScreenPoint(WorldToViewport(world));
}

Vector3 Camera::ScreenToWorld(const Vector3& screen) const
{
    return ViewportToWorld(ScreenToViewportPoint(screen));
}

Ray Camera::RayFromViewport(const Vector2& viewport) const
{
    const Vector3 onNear = ViewportToWorld(Vector3(viewport, m_nearClipPlane));
    if (m_orthographic) return Ray(onNear, GetTransform().Forward());
    // The direction is the offset from the eye to the near plane, so a perspective camera needs a
    // near distance other than zero.
    return Ray(onNear, onNear - GetTransform().Position());
}

Ray Camera::RayFromScreen(const Vector2& screen) const
{
    const Vector3 v = ScreenToViewportPoint(Vector3(screen, 0));
    return RayFromViewport(Vector2(v.x, v.y));
}

Matrix4 Camera::WorldToCameraMatrix() const
{
    const Transform& t = GetTransform();
    const Matrix4 pose = glm::translate(Matrix4(1), t.Position()) * glm::mat4_cast(t.Rotation());
    // The camera looks along +Z but the projection expects -Z, so depth is flipped after the
    // inverse pose: a point 5 ahead gets z = -5.
    return glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
}

Matrix4 Camera::ProjectionMatrix() const
{
    Matrix4 projection;
    if (m_orthographic)
    {
        const Vector2 half = HalfExtent();
        projection = glm::ortho(-half.x, half.x, -half.y, half.y, m_nearClipPlane, m_farClipPlane);
    }
    else projection = glm::perspective(m_fieldOfView * Deg2Rad, Aspect(), m_nearClipPlane, m_farClipPlane);
    // A viewport offset is twice as much in clip space (-1 to 1). Added to x and y as a multiple of
    // w, so it shifts the divided result: w is 1 for the orthographic view, the depth (-z) for
    // the perspective one.
    if (m_imageOffset == Vector2(0, 0)) return projection;
    const Vector2 shift = m_imageOffset * 2.0f;
    // glm indexes the column first, so [column][3] walks the w row. An offset of 0.1 adds 0.2 * w
    // to x, which is 0.2 after the divide.
    for (int column = 0; column < 4; ++column)
    {
        projection[column][0] += shift.x * projection[column][3];
        projection[column][1] += shift.y * projection[column][3];
    }
    return projection;
}

Camera* Camera::Main()
{
    for (Camera* c : s_cameras)
        if (c->Owner().HasTag("MainCamera")) return c;
    return nullptr;
}

// This is the live list: enabling or disabling a camera while walking it invalidates the
// iteration.
const std::vector<Camera*>& Camera::AllCameras() { return s_cameras; }

void Camera::OnEnable() { s_cameras.push_back(this); }

void Camera::OnDisable() { std::erase(s_cameras, this); }

void Camera::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<Camera>("Camera")
        .Custom("fieldOfView",
                [](Camera& c, const Json& j, LoadContext& ctx) {
                    FieldCodec<float>::Read(j, c.m_fieldOfView, ctx);
                    // Content outside the range is refused, whereas the setter clamps. The negated
                    // test also catches NaN.
                    if (!(c.m_fieldOfView > 0 && c.m_fieldOfView < 180)) ctx.Fail("fieldOfView lies between 0 and 180 degrees");
                })
        .Field("nearClipPlane", &Camera::m_nearClipPlane)
        .Field("farClipPlane", &Camera::m_farClipPlane)
        .Field("rect", &Camera::m_rect)
        .Field("orthographic", &Camera::m_orthographic)
        .Field("orthographicSize", &Camera::m_orthographicSize);
}

void RegisterCameraComponents() { Camera::RegisterType(); }
} // namespace engine
