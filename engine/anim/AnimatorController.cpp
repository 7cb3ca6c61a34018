/*
 * Builds animation controllers, which are lists of layers each holding playable states, either by
 * direct calls or from authored JSON. The field codec takes a library name or an inline object;
 * the inline form goes through FromJson, which adds each layer and hands its index to ReadLayer to
 * fill. States are looked up by name hash within their layer, and a layer remembers its default as
 * an index into its state list. Reading relies on ctx.Fail not returning, since the lines after
 * each check use the value just checked.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"

namespace engine
{
int AnimatorController::AddLayer(const std::string& name)
{
    m_layers.push_back(AnimatorLayer{name, {}, -1});
    return int(m_layers.size()) - 1;
}

// The returned reference points into the layer's state vector, so the next state added to that
// layer may invalidate it. Finish editing one state before adding another.
AnimatorState& AnimatorController::AddState(int layer, const std::string& name, std::shared_ptr<AnimationClip> clip,
                                            float speed)
{
    while (int(m_layers.size()) <= layer) AddLayer(m_layers.empty() ? "Base" : "Layer " + std::to_string(m_layers.size()));
    AnimatorLayer& l = m_layers[size_t(layer)];
    AnimatorState state;
    state.name = name;
    state.nameHash = Animator::StringToHash(name);
    // Read the clip's flag before the move below, which leaves the parameter empty. A state
    // without a clip does not loop.
    state.loop = clip && clip->Loop();
    state.clip = std::move(clip);
    state.speed = speed;
    l.states.push_back(std::move(state));
    // Only the very first state becomes the default by itself. A default cleared after that, as
    // "defaultState": null does, is not brought back by adding more states.
    if (l.defaultState < 0 && l.states.size() == 1) l.defaultState = 0;
    return l.states.back();
}

void AnimatorController::SetDefaultState(int layer, const std::string& name)
{
    if (layer < 0 || layer >= int(m_layers.size())) return;
    m_layers[size_t(layer)].defaultState = name.empty() ? -1 : FindState(layer, Animator::StringToHash(name));
}

// Compares hashes alone and returns the first match, so a hash must be unique within its layer for
// every state to be reachable.
int AnimatorController::FindState(int layer, int nameHash) const
{
    if (layer < 0 || layer >= int(m_layers.size())) return -1;
    const auto& states = m_layers[size_t(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == nameHash) return int(i);
    return -1;
}

namespace
{
void ReadLayer(const Json& j, AnimatorController& controller, int layer, LoadContext& ctx)
{
    if (!j.contains("states") || !j["states"].is_array()) ctx.Fail("a controller layer needs a list \"states\"");
    for (const Json& s : j["states"])
    {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
            ctx.Fail("a state is {\"name\": ..., \"clip\": ..., \"speed\": 1, \"loop\": false}");
        std::string name = s["name"].get<std::string>();
        // AddState itself accepts duplicates, so they are refused here, before a second state that
        // FindState could never return is added.
        if (controller.FindState(layer, Animator::StringToHash(name)) >= 0)
            ctx.Fail("two states named \"" + name + "\" in one layer");
        std::shared_ptr<AnimationClip> clip;
        if (s.contains("clip") && !s["clip"].is_null())
        {
            if (s["clip"].is_string())
            {
                // The library's error does not know which state asked for the clip, so it is
                // reported again through ctx with the state's name in front.
                try
                {
                    clip = App::Current().Service<AnimationLibrary>().Clip(s["clip"].get<std::string>());
                }
                catch (const ContentError& e)
                {
                    ctx.Fail(std::string("state \"") + name + "\": " + e.what());
                }
            }
            else clip = AnimationClip::FromJson(s["clip"], name, ctx);
        }
        float speed = 1;
        if (s.contains("speed"))
        {
            if (!s["speed"].is_number()) ctx.Fail("a state's \"speed\" is a number");
            speed = s["speed"].get<float>();
        }
        AnimatorState& state = controller.AddState(layer, name, clip, speed);
        // AddState has already copied the clip's own flag, so an authored "loop" must be applied
        // afterwards to win.
        if (s.contains("loop"))
        {
            if (!s["loop"].is_boolean()) ctx.Fail("a state's \"loop\" is true or false");
            state.loop = s["loop"].get<bool>();
        }
    }
    // Handled after all the states, because the name has to be found among them. When the key is
    // absent, the default set by AddState, index 0, stands.
    if (j.contains("defaultState"))
    {
        const Json& d = j["defaultState"];
        if (d.is_null())
        {
            controller.SetDefaultState(layer, ""); // enters no state until one is played
            return;
        }
        if (!d.is_string()) ctx.Fail("\"defaultState\" is a state's name or null");
        if (controller.FindState(layer, Animator::StringToHash(d.get<std::string>())) < 0)
            ctx.Fail("\"defaultState\" names no state: \"" + d.get<std::string>() + "\"");
        controller.SetDefaultState(layer, d.get<std::string>());
    }
}
} // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& j, const std::string& name,
                                                                 LoadContext& ctx)
{
    if (!j.is_object()) ctx.Fail("a controller is an object {\"states\": [...]} or {\"layers\": [...]}");
    auto controller = std::make_shared<AnimatorController>(name);
    // When "layers" is present, "states" and "defaultState" beside it are not read; otherwise the
    // object itself is read as one layer.
    if (j.contains("layers"))
    {
        if (!j["layers"].is_array() || j["layers"].empty()) ctx.Fail("\"layers\" is a non-empty list");
        for (const Json& l : j["layers"])
        {
            if (!l.is_object()) ctx.Fail("a layer is {\"name\": ..., \"states\": [...]}");
            // The count is taken before the layer is added, so an unnamed second layer is called
            // "Layer 1".
            std::string layerName = l.contains("name") && l["name"].is_string() ? l["name"].get<std::string>()
                                                                                : "Layer " + std::to_string(controller->m_layers.size());
            ReadLayer(l, *controller, controller->AddLayer(layerName), ctx);
        }
    }
    else ReadLayer(j, *controller, controller->AddLayer("Base"), ctx);
    return controller;
}

void FieldCodec<std::shared_ptr<AnimatorController>>::Read(const Json& j, std::shared_ptr<AnimatorController>& out,
                                                          LoadContext& ctx)
{
    if (j.is_null())
    {
        out.reset();
        return;
    }
    if (j.is_string())
    {
        try
        {
            out = App::Current().Service<AnimationLibrary>().Controller(j.get<std::string>());
        }
        catch (const ContentError& e)
        {
            ctx.Fail(e.what());
        }
        return;
    }
    // Whatever is neither null nor a string lands here, and FromJson rejects it unless it is an
    // object. An inline controller has no name of its own, so it takes the path of the object that
    // holds it.
    out = AnimatorController::FromJson(j, ctx.objectPath, ctx);
}
} // namespace engine
