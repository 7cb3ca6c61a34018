/*
 * Fills in the view for a frame, starting from the caller's fallback. Size and clear colour are
 * replaced every time; matrices, position and viewport come from the main camera only if there is
 * one.
 */
#include "engine/platform/CameraView.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
RenderView CameraView::Current(const RenderView& fallback)
{
    RenderView view = fallback;
    view.pixelWidth = Screen::Width();
    view.pixelHeight = Screen::Height();
    view.clearColor = BACKDROP;
    if (Camera* camera = Camera::Main())
    {
        view.view = camera->WorldToCameraMatrix();
        view.projection = camera->ProjectionMatrix();
        view.position = camera->GetTransform().Position();
        view.viewport = camera->ViewportRect();
    }
    return view;
}
} // namespace engine
