/*
 * Places a camera from an authored point, arm and rotation, and registers these fields and
 * ApplyRig by name for the engine's component registry.
 */
#include "game/controls/CameraController.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"

void CameraController::ApplyRig()
{
    engine::Camera* camera = m_camera.Get();
    if (!camera) return;
    engine::Transform& t = camera->GetTransform();
    // With the rig point at (0, 0, 0), an arm of 100 and a forward of (0, 0, 1), the camera lands
    // at (0, 0, -100).
    t.SetLocalPosition(m_cameraPosition - t.Forward() * m_armLength);
    t.SetLocalEulerAngles(m_cameraRotation);
}

void CameraController::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<CameraController>("CameraController")
        .Field("m_camera", &CameraController::m_camera)
        .Field("m_armLength", &CameraController::m_armLength)
        .Field("m_cameraPosition", &CameraController::m_cameraPosition)
        .Field("m_cameraRotation", &CameraController::m_cameraRotation)
        .Action("ApplyRig", &CameraController::ApplyRig);
}
