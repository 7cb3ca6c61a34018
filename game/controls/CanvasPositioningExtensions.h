#pragma once
#include "engine/math/Vector3.h"

namespace engine
{
class Camera;
class Canvas;
} // namespace engine

// Where a world point appears on an interface canvas.
class CanvasPositioningExtensions
{
public:
    // The point in the canvas's units with (0, 0) at the canvas's centre: the camera's viewport
    // point of worldPosition, less one half, times the canvas rectangle's size. The camera is
    // the main camera when none is given; without a camera the result is the centre.
    static engine::Vector3 WorldToCanvasPosition(const engine::Canvas& canvas, const engine::Vector3& worldPosition,
                                                 const engine::Camera* camera = nullptr);
};
