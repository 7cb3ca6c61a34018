/*
 * Maps a world point to canvas units by way of the camera's viewport, dropping the depth.
 */
#include "game/controls/CanvasPositioningExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

engine::Vector3 CanvasPositioningExtensions::WorldToCanvasPosition(const engine::Canvas& canvas,
                                                                   const engine::Vector3& worldPosition,
                                                                   const engine::Camera* camera)
{
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return engine::Vector3(0);
    const engine::Vector3 v = camera->WorldToViewport(worldPosition);
    const engine::Rect size = engine::UiRect::CanvasRectOf(canvas.GetTransform());
    // On an 800 by 600 canvas the viewport point (0.75, 0.5) gives (200, 0, 0); points outside the
    // view are not clamped.
    return engine::Vector3((v.x - 0.5f) * size.width, (v.y - 0.5f) * size.height, 0);
}
