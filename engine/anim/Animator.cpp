/*
 * Plays a controller's states by turning clip time into values on the animator's object and its
 * descendants. Play and CrossFade change a layer's playback records without writing to the scene;
 * Update then advances the times, samples the curves, writes one merged pose and raises the
 * collected events last. Pose entries are keyed by an index into the bound objects, so poses, fade
 * snapshots and tracked angles depend on those indices staying put until Rebind. Layers are
 * handled in order, and a later one overwrites what an earlier one set for the same property. Play
 * and CrossFade also raise the layer's generation number, by which Update recognises events of a
 * replaced playback.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ColorAnimationTarget.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"

namespace engine
{
namespace
{
// A state without a clip counts as zero length; code that divides by the result has to test for
// that first.
double ClipLength(const AnimatorState& s) { return s.clip ? double(s.clip->Length()) : 0.0; }

// The clip time a playback shows: wrapped on a looping state, held at the ends otherwise.
float SampleTime(const AnimatorState& s, double time)
{
    double length = ClipLength(s);
    if (length <= 0) return 0;
    if (s.loop)
    {
        // fmod keeps the sign of the time, so backward play needs the correction: -0.25 in a clip
        // of length 1 shows 0.75.
        double r = std::fmod(time, length);
        return float(r < 0 ? r + length : r);
    }
    return float(std::clamp(time, 0.0, length));
}

bool IsRotation(AnimatedProperty p)
{
    return p == AnimatedProperty::RotationX || p == AnimatedProperty::RotationY || p == AnimatedProperty::RotationZ;
}

float Blend(AnimatedProperty property, float from, float to, float w)
{
    // An on/off value has no middle, so it switches over halfway through the blend.
    if (property == AnimatedProperty::Active) return w >= 0.5f ? to : from;
    // From 350 to 10 at half weight this gives 360, where a plain blend would swing through 180.
    if (IsRotation(property)) return from + DeltaAngle(from, to) * w; // the short way round
    return from + (to - from) * w;
}

std::string Describe(const Component& c) { return "Animator on \"" + c.Owner().Name() + "\""; }
} // namespace

// Finds the value for a key, inserting it as 0 at its sorted place if absent. Find and Write rely
// on that order. An insertion can move the entries, so the reference holds only until the next new
// key.
float& Animator::Pose::operator[](const PoseKey& key)
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                               [](const Entry& e, const PoseKey& k) { return e.first < k; });
    if (it == m_entries.end() || it->first != key) it = m_entries.insert(it, Entry{key, 0.0f});
    return it->second;
}

const float* Animator::Pose::Find(const PoseKey& key) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                               [](const Entry& e, const PoseKey& k) { return e.first < k; });
    return it != m_entries.end() && it->first == key ? &it->second : nullptr;
}

int Animator::StringToHash(const std::string& name)
{
    // 32-bit FNV-1a: cheap, and the same everywhere.
    uint32_t h = 2166136261u;
    for (unsigned char ch : name)
    {
        h ^= ch;
        h *= 16777619u;
    }
    return int(int32_t(h));
}

bool AnimatorLayerState::IsName(const std::string& name) const
{
    // Hash 0 marks the info of a layer that plays nothing, so it must match no name.
    return nameHash != 0 && nameHash == Animator::StringToHash(name);
}

void Animator::RegisterType()
{
    ComponentRegistry::Instance()
        .Register<Animator>("Animator")
        .Field("m_controller", &Animator::m_controller)
        .Field("m_speed", &Animator::m_speed)
        .Field("m_keepStateOnDisable", &Animator::m_keepStateOnDisable)
        .Custom("m_clock",
                [](Animator& a, const Json& j, LoadContext& ctx) {
                    // The clock may be given by name or by its enum value.
                    if (j == "GameTime" || j == 0) a.m_clock = AnimatorClock::GameTime;
                    else if (j == "RealTime" || j == 1) a.m_clock = AnimatorClock::RealTime;
                    else ctx.Fail("expected \"GameTime\" or \"RealTime\"");
                })
        .Action("Play", &Animator::PlayByName);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller)
{
    m_controller = std::move(controller);
    EnterDefaultStates();
}

// Builds every layer record anew, which also drops running fades and their snapshots. Without a
// controller no layers remain.
void Animator::EnterDefaultStates()
{
    m_layers.assign(m_controller ? m_controller->Layers().size() : 0, LayerRuntime{});
    for (size_t i = 0; i < m_layers.size(); ++i)
    {
        m_layers[i].current.state = m_controller->Layers()[i].defaultState;
        ++m_layers[i].generation;
    }
    m_layersReady = true;
    m_resetOnEnable = false;
}

// Catches a controller that was set through the field rather than SetController, and a layer count
// that has changed since. In either case all layers start over, so this has to run before a layer
// is indexed or given a new state.
void Animator::EnsureLayers()
{
    if (!m_layersReady || m_layers.size() != size_t(LayerCount())) EnterDefaultStates();
}

// Fade snapshots are keyed by bound index, so they have to go together with the bindings; entering
// the default states discards them.
void Animator::Rebind()
{
    m_bound.clear();
    m_boundIndex.clear();
    EnterDefaultStates();
}

void Animator::OnEnable()
{
    App::Current().Service<AnimationSystem>().Add(*this);
    // The first enabling always enters the default states. Later ones do so only after a disable
    // with the keep option off, and Play and CrossFade clear the flag so that a state chosen while
    // disabled survives.
    if (!m_layersReady || (m_resetOnEnable && !m_keepStateOnDisable)) EnterDefaultStates();
    m_resetOnEnable = false;
}

void Animator::OnDisable()
{
    // Disabling has to work without a current app or an animation system, so neither is taken for
    // granted.
    if (App::HasCurrent())
        if (auto* system = App::Current().FindService<AnimationSystem>()) system->Remove(*this);
    m_resetOnEnable = true;
}

// Returns null when there is no controller or when the layer or state index is out of range,
// including the -1 of an empty playback. Advance, Sample and CapturePose then do nothing, which
// lets a fade run without an outgoing state.
const AnimatorState* Animator::StateOf(int layer, const Playback& p) const
{
    if (!m_controller || p.state < 0 || layer < 0 || layer >= LayerCount()) return nullptr;
    const auto& states = m_controller->Layers()[size_t(layer)].states;
    return size_t(p.state) < states.size() ? &states[size_t(p.state)] : nullptr;
}

// A layer of 0 or more is returned only if it has the state. A negative one searches from layer 0
// and the first match wins; -1 means not found.
int Animator::ResolveLayer(int layer, int stateHash) const
{
    if (!m_controller) return -1;
    if (layer >= 0) return m_controller->FindState(layer, stateHash) >= 0 ? layer : -1;
    for (int i = 0; i < LayerCount(); ++i)
        if (m_controller->FindState(i, stateHash) >= 0) return i;
    return -1;
}

// With a negative layer this asks whether at least one layer has the state.
bool Animator::HasState(int layer, int stateHash) const { return ResolveLayer(layer, stateHash) >= 0; }

void Animator::Play(const std::string& state, int layer, float normalizedTime)
{
    // Resolved here only so that the warning can give the name; the overload taking a hash
    // resolves again and does the work.
    if (ResolveLayer(layer, StringToHash(state)) < 0)
    {
        Log::Warning(Describe(*this) + ": no state \"" + state + "\"" +
                     (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    Play(StringToHash(state), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime)
{
    int l = ResolveLayer(layer, stateHash);
    if (l < 0)
    {
        Log::Warning(Describe(*this) + ": no state with hash " + std::to_string(stateHash));
        return;
    }
    // The layers must exist before one is indexed, and a reset arriving later would wipe out the
    // state set below.
    EnsureLayers();
    LayerRuntime& rt = m_layers[size_t(l)];
    int index = m_controller->FindState(l, stateHash);
    const AnimatorState& s = m_controller->Layers()[size_t(l)].states[size_t(index)];
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    // Playback time is in clip seconds: a normalised 0.5 on a 2 second clip starts at 1. Marking
    // it fresh lets an event at exactly that time fire.
    rt.current = Playback{index, double(normalizedTime) * ClipLength(s), true};
    rt.previous = Playback{};
    rt.fading = false;
    rt.fadeFrom.Clear();
    ++rt.generation;
    m_resetOnEnable = false;
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer, float normalizedTime)
{
    if (ResolveLayer(layer, StringToHash(state)) < 0)
    {
        Log::Warning(Describe(*this) + ": no state \"" + state + "\" to cross-fade to");
        return;
    }
    CrossFade(StringToHash(state), normalizedDuration, layer, normalizedTime);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTime)
{
    int l = ResolveLayer(layer, stateHash);
    if (l < 0)
    {
        Log::Warning(Describe(*this) + ": no state with hash " + std::to_string(stateHash) + " to cross-fade to");
        return;
    }
    EnsureLayers();
    LayerRuntime& rt = m_layers[size_t(l)];
    int index = m_controller->FindState(l, stateHash);
    const AnimatorState& s = m_controller->Layers()[size_t(l)].states[size_t(index)];
    // The fade is measured against the state's duration at its own speed: a 2 second clip at speed
    // 2 lasts 1 second, so 0.25 fades for 0.25 seconds. Speed 0 falls back to the clip length.
    double stateLength = ClipLength(s) / (s.speed != 0 ? std::fabs(double(s.speed)) : 1.0);
    double duration = double(normalizedDuration) * stateLength;
    // Written as a negation so that a NaN duration also ends up here. With no fade time, or
    // nothing to fade from, the state simply starts.
    if (!(duration > 0) || rt.current.state < 0)
    {
        Play(stateHash, l, normalizedTime);
        return;
    }
    // The blend starts from what the scene shows now, so an interrupted blend carries on smoothly.
    Pose from;
    CapturePose(l, rt.current, from);
    if (rt.fading) CapturePose(l, rt.previous, from);
    Playback target{index, double(std::isfinite(normalizedTime) ? normalizedTime : 0) * ClipLength(s), true};
    // The new state's properties are captured too, so one that the outgoing state does not animate
    // still blends from its value in the scene.
    CapturePose(l, target, from);
    // An interrupted blend blends from the frozen pose alone; otherwise the outgoing state plays on.
    rt.previous = rt.fading ? Playback{} : rt.current;
    rt.current = target;
    rt.fading = true;
    rt.fadeElapsed = 0;
    rt.fadeDuration = float(duration);
    rt.fadeFrom = std::move(from);
    ++rt.generation;
    m_resetOnEnable = false;
}

AnimatorLayerState Animator::CurrentStateInfo(int layer) const
{
    AnimatorLayerState info;
    // Before the layers have been set up the default info is returned, with hash 0.
    if (layer < 0 || size_t(layer) >= m_layers.size()) return info;
    const Playback& p = m_layers[size_t(layer)].current;
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return info;
    double length = ClipLength(*s);
    info.nameHash = s->nameHash;
    info.loop = s->loop;
    info.speed = s->speed;
    // Duration at the state's speed: a 2 second clip at speed 0.5 reports 4.
    info.length = float(s->speed != 0 ? length / std::fabs(double(s->speed)) : length);
    // A clip without length is over as soon as it has been shown.
    info.normalizedTime = length > 0 ? float(p.time / length) : (p.fresh ? 0.0f : 1.0f);
    return info;
}

bool Animator::IsInTransition(int layer) const
{
    return layer >= 0 && size_t(layer) < m_layers.size() && m_layers[size_t(layer)].fading;
}

// Moves one playback on and collects the events it passes, without raising them, because handlers
// may change the layers Update is still walking.
void Animator::Advance(int layer, Playback& p, float delta, std::vector<PendingEvent>& events)
{
    const AnimatorState* s = StateOf(layer, p);
    if (!s) return;
    double t0 = p.time, t1 = t0 + double(delta) * double(s->speed);
    bool fresh = p.fresh;
    p.time = t1;
    p.fresh = false;
    if (!s->clip || s->clip->Events().empty()) return;

    // Each event fires once for every time its moment lies in the interval passed over: the
    // interval is open at the old time (that moment was handled last advance) except on a fresh
    // start, where an event at the start time itself is due.
    bool forward = t1 >= t0;
    double lo = std::min(t0, t1), hi = std::max(t0, t1);
    // Going forward from 0.2 to 0.5 takes an event at 0.5 but not one at 0.2; going backward the
    // ends swap roles. A zero step takes nothing unless the playback is fresh.
    bool includeLo = forward ? fresh : true, includeHi = forward ? true : fresh;
    auto inside = [&](double x) { return (x > lo || (includeLo && x == lo)) && (x < hi || (includeHi && x == hi)); };
    double length = ClipLength(*s);
    std::vector<std::pair<double, const std::string*>> due;
    for (const AnimationEvent& e : s->clip->Events())
    {
        double et = e.time;
        if (!s->loop || length <= 0)
        {
            if (inside(et)) due.emplace_back(et, &e.name);
            continue;
        }
        // Going forward an event first comes at its own time (an event at the end of a loop is
        // not also one at its start); going backward it recurs on every earlier pass too.
        double first = std::floor((lo - et) / length);
        if (forward) first = std::max(first, 0.0);
        for (double k = first; et + k * length <= hi; k += 1)
            if (inside(et + k * length)) due.emplace_back(et + k * length, &e.name);
    }
    // Orders the events as playback meets them; those at the same moment keep the clip's order
    // when moving forward or backward.
    std::stable_sort(due.begin(), due.end(), [forward](const auto& a, const auto& b) {
        return forward ? a.first < b.first : a.first > b.first;
    });
    // The name is copied, since a handler may replace the controller that holds the clip. The
    // generation is the one Update later compares.
    for (auto& [when, name] : due) events.push_back({layer, m_layers[size_t(layer)].generation, *name});
}

// Adds the curve values at the playback's time to the pose, overwriting keys already there. A
// state without a clip leaves the pose as it was.
void Animator::Sample(int layer, const Playback& p, Pose& out)
{
    const AnimatorState* s = StateOf(layer, p);
    if (!s || !s->clip) return;
    float t = SampleTime(*s, p.time);
    for (const ClipCurve& c : s->clip->Curves()) out[{Bind(c.path), c.property}] = c.curve.Evaluate(t);
}

// Unlike Sample this reads what the scene holds now, not what the curves say. Keys already
// captured are kept, and values that cannot be read are left out.
void Animator::CapturePose(int layer, const Playback& p, Pose& out)
{
    const AnimatorState* s = StateOf(layer, p);
    if (!s || !s->clip) return;
    for (const ClipCurve& c : s->clip->Curves())
    {
        PoseKey key{Bind(c.path), c.property};
        if (out.Contains(key)) continue;
        if (auto v = Read(key.first, key.second)) out[key] = *v;
    }
}

void Animator::Update(float deltaTime)
{
    if (!m_controller) return;
    EnsureLayers();
    // A handler may destroy this animator, so the event loop checks this reference before touching
    // members again.
    Ref<Animator> self(this);
    float delta = deltaTime * m_speed;
    std::vector<PendingEvent> events;
    // The poses borrow the kept storage; a nested update (from a handler) simply makes its own.
    Pose pose = std::move(m_framePose), outgoing = std::move(m_outgoingPose), incoming = std::move(m_incomingPose);
    pose.Clear();
    for (int l = 0; l < int(m_layers.size()); ++l)
    {
        LayerRuntime& rt = m_layers[size_t(l)];
        if (rt.fading) Advance(l, rt.previous, delta, events);
        Advance(l, rt.current, delta, events);
        if (!rt.fading)
        {
            Sample(l, rt.current, pose);
            continue;
        }
        // The absolute step lets a blend finish even when the animator runs backward; a zero step
        // holds it.
        rt.fadeElapsed += std::fabs(delta);
        float w = rt.fadeDuration > 0 ? std::min(1.0f, rt.fadeElapsed / rt.fadeDuration) : 1.0f;
        outgoing.Clear();
        incoming.Clear();
        Sample(l, rt.previous, outgoing);
        Sample(l, rt.current, incoming);
        auto snapshot = [&](const PoseKey& k, float fallback) {
            const float* from = rt.fadeFrom.Find(k);
            return from ? *from : fallback;
        };
        // A property of the new state blends from the outgoing state's value, else from the
        // snapshot, else takes its own value at once. From 2 to 4 at weight 0.25 gives 2.5.
        for (auto& [k, v] : incoming)
        {
            const float* old = outgoing.Find(k);
            pose[k] = Blend(k.second, old ? *old : snapshot(k, v), v, w);
        }
        // A property only the outgoing state animates returns to its value from when the blend
        // began: 3 with a snapshot of 1 gives 2 at half weight.
        for (auto& [k, v] : outgoing)
            if (!incoming.Contains(k)) pose[k] = Blend(k.second, v, snapshot(k, v), w);
        // Ending the blend leaves the generation alone, so events the outgoing state passed in
        // this update are still raised.
        if (w >= 1)
        {
            rt.fading = false;
            rt.previous = Playback{};
            rt.fadeFrom.Clear();
        }
    }
    Write(pose);
    // The storage goes back before the handlers run, as the animator may not outlive them.
    m_framePose = std::move(pose);
    m_outgoingPose = std::move(outgoing);
    m_incomingPose = std::move(incoming);
    for (const PendingEvent& e : events)
    {
        if (!self) return;
        // A handler that played another state cancels what the old one still had due.
        if (size_t(e.layer) >= m_layers.size() || m_layers[size_t(e.layer)].generation != e.generation) continue;
        Owner().RaiseAnimationEvent(e.name);
    }
}

// Gives each path one index, shared by all layers and clips. The list only grows until Rebind, so
// indices stay valid, but growth can move the records, so no reference to one may be held across
// this call.
int Animator::Bind(const std::string& path)
{
    auto it = m_boundIndex.find(path);
    if (it != m_boundIndex.end()) return it->second;
    m_bound.push_back(BoundObject{path, {}, false});
    return m_boundIndex[path] = int(m_bound.size()) - 1;
}

SceneObject* Animator::Target(int index)
{
    BoundObject& b = m_bound[size_t(index)];
    // Once the remembered object is gone the path is searched again, so a replacement at the same
    // path is picked up. A failed search is repeated on each call but warned about once.
    if (SceneObject* o = b.object.Get()) return o;
    SceneObject* found = nullptr;
    if (b.path.empty()) found = &Owner();
    else if (Transform* t = GetTransform().Find(b.path)) found = &t->Owner();
    if (!found)
    {
        if (!b.warned) Log::Warning(Describe(*this) + ": no object at path \"" + b.path + "\" to animate");
        b.warned = true;
        return nullptr;
    }
    b.object.Reset(found);
    // The tracked angles belonged to the previous object.
    b.hasEuler = false;
    return found;
}

Vector3& Animator::TrackedEuler(BoundObject& bound, Transform& t)
{
    // Euler angles are kept as written, so a curve past 180 degrees or below 0 stays continuous;
    // they are read back from the rotation only when something else has turned the object.
    if (!bound.hasEuler || t.LocalRotation() != bound.written)
    {
        bound.euler = t.LocalEulerAngles();
        // Readings above 180 become their negative equivalent, 350 turning into -10.
        for (int i = 0; i < 3; ++i)
            if (bound.euler[i] > 180.0f) bound.euler[i] -= 360.0f;
        bound.written = t.LocalRotation();
        bound.hasEuler = true;
    }
    return bound.euler;
}

// Relies on the order of the AnimatedProperty values, three per vector and four for colour:
// RotationY is 4, within the rotation range, and 4 - 3 picks component 1. Write indexes the same
// way, so reordering the enum breaks both.
std::optional<float> Animator::Read(int index, AnimatedProperty property)
{
    SceneObject* o = Target(index);
    if (!o) return std::nullopt;
    Transform& t = o->GetTransform();
    int p = int(property);
    if (p <= int(AnimatedProperty::PositionZ)) return t.LocalPosition()[p - int(AnimatedProperty::PositionX)];
    if (p <= int(AnimatedProperty::RotationZ))
        return TrackedEuler(m_bound[size_t(index)], t)[p - int(AnimatedProperty::RotationX)];
    if (p <= int(AnimatedProperty::ScaleZ)) return t.LocalScale()[p - int(AnimatedProperty::ScaleX)];
    if (property == AnimatedProperty::Active) return o->ActiveSelf() ? 1.0f : 0.0f;
    const ColorAnimationTarget* target = o->GetComponent<ColorAnimationTarget>();
    if (!target) return std::nullopt;
    Color c = target->AnimatedColor();
    const float channels[] = {c.r, c.g, c.b, c.a};
    return channels[p - int(AnimatedProperty::ColorR)];
}

void Animator::Write(const Pose& pose)
{
    // The pose is ordered by bound object, so each object's values arrive together.
    for (auto it = pose.begin(); it != pose.end();)
    {
        int index = it->first.first;
        // One slot per property; an empty slot means no curve drives it and the scene's value
        // stays.
        std::optional<float> values[int(AnimatedProperty::ColorA) + 1];
        // Consumes all entries of this object before its target is looked up, so skipping a
        // missing object still moves on to the next.
        for (; it != pose.end() && it->first.first == index; ++it) values[int(it->first.second)] = it->second;
        SceneObject* o = Target(index);
        if (!o) continue;
        Transform& t = o->GetTransform();
        // Starts from the current vector and replaces only the animated components, so a curve on
        // position.y leaves x and z alone. The result is empty when none is animated, and the
        // setter is then not called.
        auto apply = [&](AnimatedProperty first, Vector3 v) {
            bool any = false;
            for (int i = 0; i < 3; ++i)
                if (auto& x = values[int(first) + i])
                {
                    v[i] = *x;
                    any = true;
                }
            return any ? std::optional<Vector3>(v) : std::nullopt;
        };
        if (auto p = apply(AnimatedProperty::PositionX, t.LocalPosition())) t.SetLocalPosition(*p);
        BoundObject& bound = m_bound[size_t(index)];
        if (values[int(AnimatedProperty::RotationX)] || values[int(AnimatedProperty::RotationY)] ||
            values[int(AnimatedProperty::RotationZ)])
        {
            Vector3& e = TrackedEuler(bound, t);
            e = *apply(AnimatedProperty::RotationX, e);
            t.SetLocalEulerAngles(e);
            // Read back from the transform rather than computed, because TrackedEuler compares for
            // exact equality and would otherwise take this write for an outside change.
            bound.written = t.LocalRotation();
        }
        if (auto s = apply(AnimatedProperty::ScaleX, t.LocalScale())) t.SetLocalScale(*s);
        bool anyColor = false;
        for (int c = int(AnimatedProperty::ColorR); c <= int(AnimatedProperty::ColorA); ++c) anyColor |= values[c].has_value();
        if (anyColor)
            o->ForEachComponent<ColorAnimationTarget>([&](ColorAnimationTarget& target) {
                // Each target starts from its own colour, so channels without a curve can differ
                // between targets.
                Color c = target.AnimatedColor();
                float* channels[] = {&c.r, &c.g, &c.b, &c.a};
                for (int i = 0; i < 4; ++i)
                    if (auto& x = values[int(AnimatedProperty::ColorR) + i]) *channels[i] = *x;
                target.SetAnimatedColor(c);
            });
        // Comes last, so an object being switched on already has its new placement and colour.
        if (auto& a = values[int(AnimatedProperty::Active)]) o->SetActive(*a > 0.5f);
    }
}
} // namespace engine
