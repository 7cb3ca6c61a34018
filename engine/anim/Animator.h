#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"

namespace engine
{
// Which clock an animator advances with: game time (scaled, stops at time scale 0) or real time.
enum class AnimatorClock { GameTime = 0, RealTime = 1 };

// What a layer is playing. normalizedTime counts whole runs of the clip (1.5 = halfway through
// the second loop) and keeps growing past 1 on a clip that does not loop; length is the state's
// duration in seconds at its speed.
struct AnimatorLayerState
{
    int nameHash = 0;
    float normalizedTime = 0;
    float length = 0;
    bool loop = false;
    float speed = 1;
    bool IsName(const std::string& name) const;
};

// Plays the states of a controller on its object: each frame (in the Animation phase, game or
// unscaled time as updateMode says) it advances the layers, writes the clips' values to the object
// and its descendants and raises the clips' events on its object. Play and CrossFade take effect
// at once: the state info reports the new state from the call on, and the clip's first frame is
// written at the next advance.
class Animator : public Component
{
public:
    // A stable 32-bit hash of a state name (the same on every run and platform).
    static int StringToHash(const std::string& name);
    static void RegisterType();

    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& Controller() const { return m_controller; }

    // Starts a state at a normalised time. layer -1 takes the first layer that has the state.
    // An unknown state is reported and changes nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    void Play(int stateHash, int layer = -1, float normalizedTime = 0);
    void PlayByName(const std::string& state) { Play(state); }
    // Blends from the current pose into the state over normalizedDuration of the new state's
    // length; the outgoing state keeps playing until the blend ends.
    void CrossFade(const std::string& state, float normalizedDuration, int layer = -1, float normalizedTime = 0);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1, float normalizedTime = 0);

    AnimatorLayerState CurrentStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int LayerCount() const { return m_controller ? int(m_controller->Layers().size()) : 0; }

    float Speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    AnimatorClock TimeSource() const { return m_clock; }
    void SetClock(AnimatorClock mode) { m_clock = mode; }
    // Whether re-enabling continues where it stopped (otherwise the layers go back to their
    // default states, unless a state was played while disabled).
    bool KeepStateOnDisable() const { return m_keepStateOnDisable; }
    void SetKeepStateOnDisable(bool keep) { m_keepStateOnDisable = keep; }

    // Advances every layer by deltaTime seconds (times the speeds), writes the pose and raises
    // the events passed over. The frame loop calls it; tests and real-time interfaces may too.
    void Update(float deltaTime);
    // Forgets the bound objects and returns every layer to its default state.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<AnimatorController> m_controller;
    float m_speed = 1;
    AnimatorClock m_clock = AnimatorClock::GameTime;
    bool m_keepStateOnDisable = false;

private:
    struct Playback
    {
        int state = -1;
        double time = 0; // seconds of clip time since the clip's start, not wrapped
        bool fresh = true; // events at the start time itself are still due
    };
    using PoseKey = std::pair<int, AnimatedProperty>; // bound object index, property
    // Animated values ordered by key. A sorted vector rather than a tree: the animator fills one
    // every frame and keeps its storage from frame to frame, so sampling allocates nothing.
    class Pose
    {
    public:
        using Entry = std::pair<PoseKey, float>;
        float& operator[](const PoseKey& key);
        const float* Find(const PoseKey& key) const;
        bool Contains(const PoseKey& key) const { return Find(key) != nullptr; }
        void Clear() { m_entries.clear(); }
        std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
        std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

    private:
        std::vector<Entry> m_entries;
    };
    struct LayerRuntime
    {
        Playback current;
        Playback previous;
        bool fading = false;
        float fadeElapsed = 0;
        float fadeDuration = 0;
        Pose fadeFrom; // the values the scene had when the blend began
        uint64_t generation = 0;
    };
    struct BoundObject
    {
        std::string path;
        Ref<SceneObject> object;
        bool warned = false;
        Vector3 euler{0};
        Quaternion written{1, 0, 0, 0};
        bool hasEuler = false;
    };
    struct PendingEvent
    {
        int layer;
        uint64_t generation;
        std::string name;
    };

    const AnimatorState* StateOf(int layer, const Playback& p) const;
    int ResolveLayer(int layer, int stateHash) const;
    void EnsureLayers();
    void EnterDefaultStates();
    void Advance(int layer, Playback& p, float delta, std::vector<PendingEvent>& events);
    void Sample(int layer, const Playback& p, Pose& out);
    void CapturePose(int layer, const Playback& p, Pose& out);
    int Bind(const std::string& path);
    SceneObject* Target(int index);
    std::optional<float> Read(int index, AnimatedProperty property);
    void Write(const Pose& pose);
    Vector3& TrackedEuler(BoundObject& bound, Transform& t);

    std::vector<LayerRuntime> m_layers;
    std::vector<BoundObject> m_bound;
    std::map<std::string, int> m_boundIndex;
    // Storage kept between updates for the frame's poses (see Update).
    Pose m_framePose, m_outgoingPose, m_incomingPose;
    bool m_layersReady = false;
    bool m_resetOnEnable = false;
};
} // namespace engine
