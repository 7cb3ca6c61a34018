#pragma once
#include "engine/render/RenderBackend.h"

namespace engine
{
// The frame as the main camera sees it, for the renderer: its matrices, place and viewport, the
// screen's size, and the backdrop colour behind the scene.
class CameraView
{
public:
    // A soft sky: light enough that the three game colours stand out against it on a phone.
    static constexpr Color BACKDROP{0.62f, 0.80f, 0.92f, 1.0f};

    // Without a main camera: the renderer's default view at the screen's size.
    static RenderView Current(const RenderView& fallback);
};
} // namespace engine
