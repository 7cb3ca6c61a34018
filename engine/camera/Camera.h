#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"

namespace engine
{
// A view of the scene from its object, looking along the object's forward (+Z) with its up.
// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right of the
// camera's own rectangle; screen coordinates are pixels from the bottom left of the screen; the
// z of a point is its distance in front of the camera along the view direction.
// Authored fields: "fieldOfView" (vertical, degrees), "nearClipPlane", "farClipPlane", "rect"
// (viewport rectangle as fractions of the screen), "orthographic", "orthographicSize" (half the
// view's height in world units).
class Camera : public Component
{
public:
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
    const Rect& ViewportRect() const { return m_rect; }
    void SetViewportRect(const Rect& rect) { m_rect = rect; }
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    // Slides the picture across the camera's rectangle without turning the camera (a shifted
    // lens): what would be drawn at viewport point v is drawn at v + offset. Zero unless a fit
    // sets it; every projection below and the rays from the screen follow it.
    const Vector2& ImageOffset() const { return m_imageOffset; }
    void SetImageOffset(const Vector2& offset) { m_imageOffset = offset; }

    // The camera's rectangle on the screen, in pixels.
    Rect PixelRect() const;
    float Aspect() const;

    Vector3 WorldToViewport(const Vector3& world) const;
    Vector3 WorldToScreen(const Vector3& world) const;
    Vector3 ViewportToWorld(const Vector3& viewport) const;
    Vector3 ScreenToWorld(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point, away from the camera.
    Ray RayFromViewport(const Vector2& viewport) const;
    Ray RayFromScreen(const Vector2& screen) const;

    // For a renderer: the usual right-handed view matrix (looking down -Z) and the projection
    // to clip space (depth -1 to 1).
    Matrix4 WorldToCameraMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // The first enabled camera on an object tagged "MainCamera", or null.
    static Camera* Main();
    // Enabled cameras in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterType();

private:
    // Half the view's width and height at one unit in front (perspective) or in world units
    // (orthographic).
    Vector2 HalfExtent() const;

    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    Rect m_rect{0, 0, 1, 1};
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    Vector2 m_imageOffset{0, 0};
};

// Registers Camera with the content registry.
void RegisterCameraComponents();
} // namespace engine
