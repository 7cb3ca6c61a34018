#pragma once
#include "engine/render/SpriteRenderer.h"
#include <functional>
#include <memory>
#include <optional>

#include "engine/anim/Curve.h"
#include "engine/loop/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"

namespace engine
{
class SceneObject;
class Graphic;
class Material;
class Drawable;
} // namespace engine

namespace VLGameplay
{
// Ready-made routines for delays and timed blends. Each returns a routine the caller starts on
// the component that owns it (Component::StartRoutine); it then takes one step per frame, the
// first in the frame it starts, and ends with its owner.
//
// A blend step: while the elapsed time has not passed the duration, add the frame time, take
// p = elapsed / duration (clamped to [0, 1] with clamp), put it through the curve when there is
// one, and apply start + (end - start) * p (clamped with clamp, extrapolated otherwise). Once the
// duration has passed, finish: the last in-blend step may sit slightly past the end.
struct RoutineUtils
{
    using Callback = std::function<void()>;
    using Curve = std::optional<engine::Curve>;

    // The callbacks are required: a routine without one stops with an error when it is due.
    static engine::Routine Delay(float delayInSeconds, Callback finishedCallback);
    static engine::Routine DelayRealTime(float delayInSeconds, Callback finishedCallback);

    // World position, ending exactly on the target, then calling back.
    static engine::Routine MoveTo(engine::SceneObject& object, engine::Vector3 origin, engine::Vector3 target,
                                  float duration, Curve curve, Callback finishedCallback, bool clamp);
    static engine::Routine MoveToLocal(engine::SceneObject& object, engine::Vector3 origin, engine::Vector3 target,
                                       float duration, Curve curve, Callback finishedCallback, bool clamp);
    static engine::Routine ScaleTo(engine::SceneObject& object, engine::Vector3 startScale, engine::Vector3 endScale,
                                   float duration, Curve curve, Callback finishedCallback, bool clamp);
    // Spherical blend from the current world rotation to Euler angles targetRot, lasting
    // 1 / rotationSpeed seconds.
    static engine::Routine Rotate(engine::SceneObject& object, engine::Vector3 targetRot, float rotationSpeed,
                                  Curve curve, Callback finishedCallback);
    // Normalised straight blend over duration; keeps the last blended rotation (without clamp it
    // may lie past the target).
    static engine::Routine RotateOverTime(engine::SceneObject& object, engine::Vector3 targetRot, float duration,
                                          Curve curve, Callback finishedCallback, bool clamp);

    static engine::Routine LerpFloat(float startValue, float endValue, float duration,
                                     std::function<void(float)> valueChangedCallback,
                                     std::function<void(float)> finishedCallback, Curve curve, bool clamp);
    static engine::Routine LerpVector(engine::Vector3 startValue, engine::Vector3 endValue, float duration,
                                      std::function<void(engine::Vector3)> valueChangedCallback, Curve curve,
                                      std::function<void(engine::Vector3)> finishedCallback, bool clamp);
    static engine::Routine LerpColour(engine::Color startColour, engine::Color endColour, float duration,
                                      std::function<void(engine::Color)> valueChangedCallback, Curve curve,
                                      std::function<void(engine::Color)> finishedCallback, bool clamp);

    // Colour of an interface graphic, a material's main colour, a renderer's material. The colour
    // stays at the last blend; then the callback runs.
    static engine::Routine LerpImageColour(engine::Graphic& image, engine::Color startColour, engine::Color endColour,
                                           float duration, Curve curve, Callback callback, bool clamp);
    static engine::Routine LerpSpriteColour(engine::SpriteRenderer& sprite, engine::Color startColour,
                                            engine::Color endColour, float duration, Curve curve, Callback callback,
                                            bool clamp);
    static engine::Routine LerpMaterialColour(std::shared_ptr<engine::Material> material, engine::Color startColour,
                                              engine::Color endColour, float duration, Curve curve, Callback callback,
                                              bool clamp);
    static engine::Routine LerpRendererColour(engine::Drawable& renderer, engine::Color startColour,
                                              engine::Color endColour, float duration, Curve curve, Callback callback,
                                              bool clamp);
    // The target's current colour with its alpha blended from startAlpha to endAlpha.
    static engine::Routine LerpAlpha(engine::Graphic& image, float startAlpha, float endAlpha, float duration,
                                     Curve curve, Callback callback, bool clamp);
    // A sprite's material, from its colour with startAlpha to the same colour with endAlpha.
    static engine::Routine LerpAlpha(engine::SpriteRenderer& sprite, float startAlpha, float endAlpha, float duration,
                                     Curve curve, Callback callback, bool clamp);
    static engine::Routine LerpAlpha(std::shared_ptr<engine::Material> material, float startAlpha, float endAlpha,
                                     float duration, Curve curve, Callback callback, bool clamp);
    static engine::Routine LerpAlpha(engine::Drawable& renderer, float startAlpha, float endAlpha, float duration,
                                     Curve curve, Callback callback, bool clamp);
};
} // namespace VLGameplay
