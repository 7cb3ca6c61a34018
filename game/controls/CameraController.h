#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/camera/Camera.h"
#include "engine/scene/Ref.h"

// The authoring rig of a camera: a point, an arm length back along the camera's forward and the
// camera's rotation. Authors set the three and place the camera with ApplyRig; the running game
// never moves the camera with it, the camera stays where the scene put it.
class CameraController : public engine::Component
{
public:
    engine::Ref<engine::Camera> m_camera;
    float m_armLength = 100;
    // The rig point, in the space of the camera's parent.
    engine::Vector3 m_cameraPosition{0, 0, 0};
    // The camera's local rotation, Euler angles in degrees.
    engine::Vector3 m_cameraRotation{0, 0, 0};

    // Places the camera: its local position becomes the rig point minus its current forward
    // times the arm, then its local rotation becomes the rig's. The position uses the forward
    // from before the rotation, so a changed rotation takes a second application to settle.
    void ApplyRig();

    static void RegisterType();
};
