/*
 * Runs moves, fades and other timed changes as routines. The move, scale and lerp forms pack their
 * work into two closures and hand them to BlendOver, which owns the frame loop: one applies a
 * value and reports whether its target still exists, the other finishes the job. Scene targets are
 * held through Ref and materials through shared_ptr, because a routine outlives the call that made
 * it. A step that finds its target gone ends the blend without the finished callback. The two
 * rotation routines run their own loops on quaternions, with their own rules for speed, clamping
 * and the end.
 */
#include "util/RoutineUtils.h"

#include <algorithm>
#include <stdexcept>

#include "engine/loop/Time.h"
#include "engine/render/Drawable.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace VLGameplay
{
namespace
{
using engine::Color;
using engine::Vector3;

// Called at the moment a callback is needed, so a missing one throws from inside the running
// routine, not from the call that created it.
template <typename F> void Require(const F& callback, const char* what)
{
    if (!callback) throw std::logic_error(std::string(what) + " needs a callback");
}

// Clamping comes before the curve: 1.2 seconds of a 1 second blend samples the curve at 1 when
// clamped and at 1.2 otherwise. The curve's own result is not limited here, so it can overshoot.
// Without a curve the progress is linear.
float Progress(float elapsed, float duration, const RoutineUtils::Curve& curve, bool clamp)
{
    float p = elapsed / duration;
    if (clamp) p = std::clamp(p, 0.0f, 1.0f);
    if (curve) p = curve->Evaluate(p);
    return p;
}

// The overloads give BlendOver one name to call for vectors, floats and colours.
Vector3 Blend(const Vector3& a, const Vector3& b, float p, bool clamp)
{
    return clamp ? engine::Lerp(a, b, p) : engine::LerpPastEnds(a, b, p);
}
float Blend(float a, float b, float p, bool clamp) { return clamp ? engine::Lerp(a, b, p) : engine::LerpPastEnds(a, b, p); }
Color Blend(const Color& a, const Color& b, float p, bool clamp)
{
    return clamp ? Color::Lerp(a, b, p) : Color::LerpPastEnds(a, b, p);
}

// The shared blend step: apply every frame until the duration has passed, then finish.
template <typename T>
engine::Routine BlendOver(T start, T end, float duration, RoutineUtils::Curve curve, bool clamp,
                          std::function<bool(const T&)> apply, std::function<void()> finish)
{
    // Time is added before the first value is applied, so the bare start value is not shown. With
    // a duration of 1 and frames of 0.4, values are applied at 0.4, 0.8 and 1.2; the next test
    // then fails and finish runs, one frame after the last value. The test includes equality, so a
    // zero duration still gets one pass, while a negative one goes straight to finish.
    float elapsed = 0.0f;
    while (elapsed <= duration)
    {
        elapsed += engine::Time::DeltaTime();
        // A target that went away ends the blend quietly.
        if (!apply(Blend(start, end, Progress(elapsed, duration, curve, clamp), clamp))) co_return;
        co_await engine::NextFrame{};
    }
    finish();
}

// The returned closure keeps a Ref, not the reference it was given, so it can notice that the
// object was destroyed and return false. The set pointer chooses which part of the transform is
// written.
std::function<bool(const Vector3&)> OnObject(engine::SceneObject& object, void (*set)(engine::Transform&, const Vector3&))
{
    engine::Ref<engine::SceneObject> ref(&object);
    return [ref, set](const Vector3& v) {
        if (!ref) return false;
        set(ref->GetTransform(), v);
        return true;
    };
}

// These three share one signature so that MoveWith can take any of them as a plain function
// pointer.
void SetWorld(engine::Transform& t, const Vector3& v) { t.SetPosition(v); }
void SetLocal(engine::Transform& t, const Vector3& v) { t.SetLocalPosition(v); }
void SetScale(engine::Transform& t, const Vector3& v) { t.SetLocalScale(v); }

// This is an ordinary function that builds the closures at once and returns BlendOver's routine.
// The start comes from origin, not from where the object stands, so a different origin makes it
// jump on the first step.
engine::Routine MoveWith(engine::SceneObject& object, Vector3 origin, Vector3 target, float duration,
                         RoutineUtils::Curve curve, RoutineUtils::Callback callback, bool clamp,
                         void (*set)(engine::Transform&, const Vector3&))
{
    engine::Ref<engine::SceneObject> ref(&object);
    auto apply = OnObject(object, set);
    return BlendOver<Vector3>(origin, target, duration, std::move(curve), clamp, apply, [ref, target, set, callback] {
        // The exact target is set at the end because a curve, or an unclamped last step, can leave
        // the object beside it. If the object vanished in the frame since the last step, only this
        // write is skipped and the callback still runs.
        if (ref) set(ref->GetTransform(), target);
        if (callback) callback();
    });
}

std::function<bool(const Color&)> OnGraphic(engine::Graphic& image)
{
    engine::Ref<engine::Graphic> ref(&image);
    return [ref](const Color& c) {
        if (!ref) return false;
        ref->SetColor(c);
        return true;
    };
}

// The shared pointer keeps the material alive for the whole blend, so only one that was null from
// the start returns false; that blend ends on its first step with no callback.
std::function<bool(const Color&)> OnMaterial(std::shared_ptr<engine::Material> material)
{
    return [material](const Color& c) {
        if (!material) return false;
        material->SetMainColor(c);
        return true;
    };
}

Color WithAlpha(Color c, float alpha)
{
    c.a = alpha;
    return c;
}
} // namespace

// The callback is required but checked after the wait, so leaving it out throws when the delay is
// over.
engine::Routine RoutineUtils::Delay(float delayInSeconds, Callback finishedCallback)
{
    co_await engine::WaitSeconds{delayInSeconds};
    Require(finishedCallback, "Delay");
    finishedCallback();
}

// Follows the same order as Delay, including the late check, but waits in real seconds.
engine::Routine RoutineUtils::DelayRealTime(float delayInSeconds, Callback finishedCallback)
{
    co_await engine::WaitRealSeconds{delayInSeconds};
    Require(finishedCallback, "DelayRealTime");
    finishedCallback();
}

engine::Routine RoutineUtils::MoveTo(engine::SceneObject& object, Vector3 origin, Vector3 target, float duration,
                                     Curve curve, Callback finishedCallback, bool clamp)
{
    return MoveWith(object, origin, target, duration, std::move(curve), std::move(finishedCallback), clamp, SetWorld);
}

engine::Routine RoutineUtils::MoveToLocal(engine::SceneObject& object, Vector3 origin, Vector3 target, float duration,
                                          Curve curve, Callback finishedCallback, bool clamp)
{
    return MoveWith(object, origin, target, duration, std::move(curve), std::move(finishedCallback), clamp, SetLocal);
}

engine::Routine RoutineUtils::ScaleTo(engine::SceneObject& object, Vector3 startScale, Vector3 endScale, float duration,
                                      Curve curve, Callback finishedCallback, bool clamp)
{
    return MoveWith(object, startScale, endScale, duration, std::move(curve), std::move(finishedCallback), clamp,
                    SetScale);
}

// rotationSpeed is progress per second, not degrees: 0.5 takes two seconds whatever the angle. At
// zero or below, progress cannot reach 1 and the routine runs until the object is gone, which ends
// it without the callback.
engine::Routine RoutineUtils::Rotate(engine::SceneObject& object, Vector3 targetRot, float rotationSpeed, Curve curve,
                                     Callback finishedCallback)
{
    engine::Ref<engine::SceneObject> ref(&object);
    const engine::Quaternion from = object.GetTransform().Rotation();
    const engine::Quaternion to = engine::Euler(targetRot);
    float progress = 0.0f;
    // The first frame already shows the curve's value at 0, which need not be 0, before any time
    // is counted.
    ref->GetTransform().SetRotation(engine::Slerp(from, to, curve ? curve->Evaluate(0.0f) : 0.0f));
    co_await engine::NextFrame{};
    while (ref)
    {
        progress += engine::Time::DeltaTime() * rotationSpeed;
        if (progress >= 1.0f)
        {
            // The exact target replaces the curve's last value, and the callback follows in the
            // same frame.
            ref->GetTransform().SetRotation(to);
            if (finishedCallback) finishedCallback();
            co_return;
        }
        ref->GetTransform().SetRotation(engine::Slerp(from, to, curve ? curve->Evaluate(progress) : progress));
        co_await engine::NextFrame{};
    }
}

// Here duration is in seconds, and clamping follows the curve, unlike in Progress: an overshoot to
// 1.1 is cut to 1 when clamp is on, and carries the rotation past the target when it is off.
engine::Routine RoutineUtils::RotateOverTime(engine::SceneObject& object, Vector3 targetRot, float duration, Curve curve,
                                             Callback finishedCallback, bool clamp)
{
    engine::Ref<engine::SceneObject> ref(&object);
    const engine::Quaternion from = object.GetTransform().Rotation();
    engine::Quaternion to = engine::Euler(targetRot);
    // The straight blend takes the short way round.
    if (glm::dot(from, to) < 0.0f) to = -to;
    engine::Quaternion current = engine::Quat::Identity();
    float elapsed = 0.0f;
    while (elapsed < duration)
    {
        if (!ref) co_return;
        elapsed += engine::Time::DeltaTime();
        float p = elapsed / duration;
        if (curve) p = curve->Evaluate(p);
        if (clamp) p = std::clamp(p, 0.0f, 1.0f);
        // A straight blend of two unit quaternions is shorter than 1 and must be normalized to
        // remain a rotation: halfway between rotations 90 degrees apart its length is about 0.92.
        current = glm::normalize(from + (to - from) * p);
        ref->GetTransform().SetRotation(current);
        co_await engine::NextFrame{};
    }
    // The last blended rotation is kept, not targetRot itself, so the curve's end decides where
    // the object rests. An object lost during the final wait skips this write, but the callback
    // still runs.
    if (ref) ref->GetTransform().SetRotation(current);
    if (finishedCallback) finishedCallback();
}

// The value callback is required and checked at each step, so a missing one throws on the first;
// the finished callback is optional. With no target to lose, apply returns true each time and the
// blend runs to its end.
engine::Routine RoutineUtils::LerpFloat(float startValue, float endValue, float duration,
                                        std::function<void(float)> valueChangedCallback,
                                        std::function<void(float)> finishedCallback, Curve curve, bool clamp)
{
    auto apply = [valueChangedCallback](const float& v) {
        Require(valueChangedCallback, "LerpFloat");
        valueChangedCallback(v);
        return true;
    };
    return BlendOver<float>(startValue, endValue, duration, std::move(curve), clamp, apply, [finishedCallback, endValue] {
        // Receives endValue itself, even where a curve made the last reported value differ.
        if (finishedCallback) finishedCallback(endValue);
    });
}

// Takes the curve before the finished callback, the reverse of LerpFloat's order.
engine::Routine RoutineUtils::LerpVector(Vector3 startValue, Vector3 endValue, float duration,
                                         std::function<void(Vector3)> valueChangedCallback, Curve curve,
                                         std::function<void(Vector3)> finishedCallback, bool clamp)
{
    auto apply = [valueChangedCallback](const Vector3& v) {
        Require(valueChangedCallback, "LerpVector");
        valueChangedCallback(v);
        return true;
    };
    return BlendOver<Vector3>(startValue, endValue, duration, std::move(curve), clamp, apply,
                              [finishedCallback, endValue] {
                                  if (finishedCallback) finishedCallback(endValue);
                              });
}

engine::Routine RoutineUtils::LerpColour(Color startColour, Color endColour, float duration,
                                         std::function<void(Color)> valueChangedCallback, Curve curve,
                                         std::function<void(Color)> finishedCallback, bool clamp)
{
    auto apply = [valueChangedCallback](const Color& v) {
        Require(valueChangedCallback, "LerpColour");
        valueChangedCallback(v);
        return true;
    };
    return BlendOver<Color>(startColour, endColour, duration, std::move(curve), clamp, apply,
                            [finishedCallback, endColour] {
                                if (finishedCallback) finishedCallback(endColour);
                            });
}

// The finish step only notifies and writes no colour, so the image keeps the colour of the last
// step.
engine::Routine RoutineUtils::LerpImageColour(engine::Graphic& image, Color startColour, Color endColour, float duration,
                                              Curve curve, Callback callback, bool clamp)
{
    return BlendOver<Color>(startColour, endColour, duration, std::move(curve), clamp, OnGraphic(image), [callback] {
        if (callback) callback();
    });
}

// Writes the sprite's own colour and leaves its material alone, unlike the sprite form of
// LerpAlpha.
engine::Routine RoutineUtils::LerpSpriteColour(engine::SpriteRenderer& sprite, Color startColour, Color endColour,
                                               float duration, Curve curve, Callback callback, bool clamp)
{
    engine::Ref<engine::SpriteRenderer> target(&sprite);
    return BlendOver<Color>(startColour, endColour, duration, std::move(curve), clamp,
                            [target](const Color& c) {
                                if (!target) return false;
                                target->SetColor(c);
                                return true;
                            },
                            [callback] {
                                if (callback) callback();
                            });
}

// The cast selects the Drawable overload; without it the call would match this same function again
// and recurse without end.
engine::Routine RoutineUtils::LerpAlpha(engine::SpriteRenderer& sprite, float startAlpha, float endAlpha, float duration,
                                        Curve curve, Callback callback, bool clamp)
{
    // The sprite's material fades, as the renderer forms do.
    return LerpAlpha(static_cast<engine::Drawable&>(sprite), startAlpha, endAlpha, duration, std::move(curve),
                     std::move(callback), clamp);
}

engine::Routine RoutineUtils::LerpMaterialColour(std::shared_ptr<engine::Material> material, Color startColour,
                                                 Color endColour, float duration, Curve curve, Callback callback,
                                                 bool clamp)
{
    return BlendOver<Color>(startColour, endColour, duration, std::move(curve), clamp, OnMaterial(std::move(material)),
                            [callback] {
                                if (callback) callback();
                            });
}

// The material is fetched once, at the call, so the blend stays with it even if the renderer is
// given another one later.
engine::Routine RoutineUtils::LerpRendererColour(engine::Drawable& renderer, Color startColour, Color endColour,
                                                 float duration, Curve curve, Callback callback, bool clamp)
{
    return LerpMaterialColour(renderer.GetMaterial(), startColour, endColour, duration, std::move(curve),
                              std::move(callback), clamp);
}

// Red, green and blue are read once, at the call, and written back with each step, so a colour
// change made elsewhere during the fade is overwritten.
engine::Routine RoutineUtils::LerpAlpha(engine::Graphic& image, float startAlpha, float endAlpha, float duration,
                                        Curve curve, Callback callback, bool clamp)
{
    const Color current = image.GetColor();
    return LerpImageColour(image, WithAlpha(current, startAlpha), WithAlpha(current, endAlpha), duration,
                           std::move(curve), std::move(callback), clamp);
}

engine::Routine RoutineUtils::LerpAlpha(std::shared_ptr<engine::Material> material, float startAlpha, float endAlpha,
                                        float duration, Curve curve, Callback callback, bool clamp)
{
    // The colour must be read before the pointer is moved away below. White only fills in for a
    // null material, whose blend then stops at its first step.
    const Color current = material ? material->MainColor() : Color::White();
    return LerpMaterialColour(std::move(material), WithAlpha(current, startAlpha), WithAlpha(current, endAlpha),
                              duration, std::move(curve), std::move(callback), clamp);
}

engine::Routine RoutineUtils::LerpAlpha(engine::Drawable& renderer, float startAlpha, float endAlpha, float duration,
                                        Curve curve, Callback callback, bool clamp)
{
    return LerpAlpha(renderer.GetMaterial(), startAlpha, endAlpha, duration, std::move(curve), std::move(callback),
                     clamp);
}
} // namespace VLGameplay
