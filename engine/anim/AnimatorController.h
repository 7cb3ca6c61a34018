#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine
{
// One state of a controller layer: a clip played at a speed, looping or not.
struct AnimatorState
{
    std::string name;
    int nameHash = 0;
    std::shared_ptr<AnimationClip> clip; // may be empty: a state that animates nothing
    float speed = 1;
    bool loop = false;
};

struct AnimatorLayer
{
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = -1; // index of the state the layer enters by itself, -1 for none
};

// The states an Animator can play, in layers (a later layer overrides what an earlier one
// animates). Authored in content/animations/controllers/NAME.json or inline in an Animator:
//   {"defaultState": "idle",
//    "states": [{"name": "idle", "clip": "player_idle", "speed": 1, "loop": true},
//               {"name": "throw", "clip": {inline clip}}]}
// or {"layers": [{"name": "Base", "defaultState": ..., "states": [...]}, ...]}. Without
// "defaultState" a layer enters its first state; "defaultState": null enters none. A state's
// "loop" defaults to its clip's own flag.
class AnimatorController
{
public:
    explicit AnimatorController(std::string name = "") : m_name(std::move(name)) {}

    static std::shared_ptr<AnimatorController> FromJson(const Json& j, const std::string& name, LoadContext& ctx);

    const std::string& Name() const { return m_name; }
    // Returns the new layer's index.
    int AddLayer(const std::string& name);
    // Adds a state to a layer (made as needed); the first state of a layer becomes its default.
    AnimatorState& AddState(int layer, const std::string& name, std::shared_ptr<AnimationClip> clip, float speed = 1);
    // An empty name (or one that names no state) leaves the layer without a default.
    void SetDefaultState(int layer, const std::string& name);

    const std::vector<AnimatorLayer>& Layers() const { return m_layers; }
    // Index of the state with this name hash in the layer, or -1.
    int FindState(int layer, int nameHash) const;

private:
    std::string m_name;
    std::vector<AnimatorLayer> m_layers;
};

// An Animator's "m_controller": a controller's name, or the controller itself inline.
template <> struct FieldCodec<std::shared_ptr<AnimatorController>>
{
    static void Read(const Json& j, std::shared_ptr<AnimatorController>& out, LoadContext& ctx);
};
} // namespace engine
