/*
 * Gathers the six subsystems' registration functions behind one entry point, which holds no state
 * of its own, so a repeat call simply runs all six again.
 */
#include "engine/content/EngineComponents.h"

#include "engine/anim/AnimationComponents.h"
#include "engine/audio/AudioComponents.h"
#include "engine/camera/Camera.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine
{
void RegisterEngineComponents()
{
    RegisterPhysicsComponents();
    RegisterCameraComponents();
    RegisterAnimationComponents();
    RegisterRenderComponents();
    RegisterUiComponents();
    RegisterAudioComponents();
}
} // namespace engine
