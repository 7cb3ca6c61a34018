/*
 * Owns the objects, scenes, routines and services of the one running App and drives them frame by
 * frame. Step fixes the order in which loads, starts, input, fixed steps, updates, routines,
 * rendering and destruction happen. SyncTree and SyncComponentState turn the active and enabled
 * flags into OnCreate, OnEnable and OnDisable calls, and enabling an unstarted component queues it
 * for RunPendingStarts. Destroy marks and queues; DestroyNow does the work and leaves null slots
 * in the component lists, which DropDestroyed closes once no pass is running over them.
 */
#include "engine/loop/App.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/Time.h"
#include "engine/scene/Scene.h"

namespace engine
{
namespace
{
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
}

App::App()
{
    // Checked before anything is set, so a second App that throws here leaves the running one
    // current.
    if (s_current) throw std::logic_error("only one App may run at a time");
    s_current = this;
    m_generation = ++s_generations;
    Time::Reset();
    // Holds the objects that outlive scene loads. GetScene and LoadedScenes leave it out, and
    // ForgetScene refuses to drop it.
    m_scenes.push_back(std::make_unique<Scene>("KeepAcrossSceneLoads", 0));
    m_persistentScene = m_scenes.back().get();
}

App::~App()
{
    // Everything is destroyed with its callbacks, so static event hubs lose their listeners.
    m_shuttingDown = true;
    std::vector<SceneObject*> all;
    for (auto& o : m_objects)
        if (o) all.push_back(o.get());
    // The callbacks run while the services and s_current are still in place, so they can use
    // App::Current(). Children are passed as roots too, so the subtree walk lists them more than
    // once; m_destroyed keeps a component from a second OnDestroy.
    Guard("shutdown", [&] { DestroyNow(all, {}); });
    for (auto& r : m_routines)
        if (r.handle) r.handle.destroy();
    m_routines.clear();
    m_objects.clear();
    // Newest first: a subsystem may lean on one made before it.
    while (!m_services.empty()) m_services.pop_back();
    s_current = nullptr;
}

App& App::Current()
{
    if (!s_current) throw std::logic_error("no App is running");
    return *s_current;
}

bool App::HasCurrent() { return s_current != nullptr; }

void App::ReportCallbackError(const char* what, const char* message)
{
    Log::Error(std::string("exception in ") + what + ": " + message);
}

// ---------------------------------------------------------------- objects

SceneObject& App::AdoptObject(std::unique_ptr<SceneObject> object, Transform* parent)
{
    SceneObject& o = *object;
    // ActiveScene() makes an "Untitled" scene when none is active, so the object gets a scene even
    // before the first load.
    o.m_scene = ActiveScene();
    m_objects.push_back(std::move(object));
    if (parent)
    {
        o.m_transform.m_parent = parent;
        parent->m_children.push_back(&o.m_transform);
    }
    return o;
}

void App::ComponentAttached(Component& component)
{
    m_components.push_back(&component);
    // The hooks are read once, at attach, and decide which frame lists the component joins; a
    // change in what FrameHooks() returns later has no effect.
    const uint8_t hooks = component.FrameHooks();
    if (hooks & HookPhysicsStep) m_physicsSteppers.push_back(&component);
    if (hooks & HookUpdate) m_updaters.push_back(&component);
    if (hooks & HookLateUpdate) m_lateUpdaters.push_back(&component);
    if (!ActivationSuspended()) SyncComponent(component);
}

void App::SyncActivation(SceneObject& object)
{
    if (ActivationSuspended()) return;
    Transform* parent = object.GetTransform().Parent();
    SyncTree(object, parent ? parent->Owner().IsActiveInTree() : true);
}

void App::SyncComponent(Component& component)
{
    if (ActivationSuspended() || !component.m_owner) return;
    SyncComponentState(component, component.m_owner->IsActiveInTree());
}

void App::Activate(SceneObject& root) { SyncActivation(root); }

void App::SyncTree(SceneObject& object, bool parentActive)
{
    bool active = parentActive && object.m_activeSelf;
    // Goes by index and reads the size again each turn, since OnCreate or OnEnable may add
    // components to this object. The active state is also asked again for each one, because an
    // earlier callback may have switched the object off.
    for (size_t i = 0; i < object.m_components.size(); ++i)
    {
        Component* c = object.m_components[i].get();
        SyncComponentState(*c, active && object.IsActiveInTree());
    }
    // Walks a copy, as callbacks may re-parent children; one that has moved elsewhere is skipped
    // below.
    std::vector<Transform*> children = object.m_transform.Children();
    for (Transform* child : children)
        if (child->Parent() == &object.m_transform) SyncTree(child->Owner(), object.IsActiveInTree());
}

// Brings one component in line with its flags. OnCreate runs once, at the first sync with an
// active object, even when the component itself is disabled; OnEnable and OnDisable run only when
// m_live flips. Disabling just the component leaves its routines running, while an inactive object
// ends them.
void App::SyncComponentState(Component& c, bool objectActive)
{
    if (c.m_destroyed) return;
    if (objectActive && !c.m_created && !c.m_destroying)
    {
        // Set before the call, so a sync that OnCreate itself causes does not create the component
        // again.
        c.m_created = true;
        Guard("OnCreate", [&] { c.OnCreate(); });
        // OnCreate may have switched its own object off, in which case OnEnable must not follow.
        objectActive = c.m_owner->IsActiveInTree();
    }
    bool shouldLive = objectActive && c.m_enabled && c.m_created && !c.m_destroying;
    if (shouldLive && !c.m_live)
    {
        c.m_live = true;
        Guard("OnEnable", [&] { c.OnEnable(); });
        // A component switched on, off and on again before its start is queued twice;
        // RunPendingStarts skips the second entry because m_started is set by then.
        if (!c.m_started) m_pendingStarts.push_back(Ref<Component>(&c));
    }
    else if (!shouldLive && c.m_live)
    {
        c.m_live = false;
        Guard("OnDisable", [&] { c.OnDisable(); });
    }
    // Switching an object off ends the routines of its components.
    if (!objectActive) StopRoutinesOf(c);
}

// Disables nothing yet: live components keep their frame callbacks until DestroyPending. The mark
// hides the object from the find methods at once and makes a repeated call do nothing.
void App::Destroy(SceneObject& object)
{
    if (object.m_destroying) return;
    object.m_destroying = true;
    m_destroyObjects.push_back(Ref<SceneObject>(&object));
}

void App::Destroy(Component& component)
{
    if (component.m_destroying) return;
    component.m_destroying = true;
    // It stops taking part at once; the memory goes at the end of the frame.
    if (component.m_live)
    {
        component.m_live = false;
        Guard("OnDisable", [&] { component.OnDisable(); });
    }
    StopRoutinesOf(component);
    m_destroyComponents.push_back(Ref<Component>(&component));
}

// Works at once instead of at the end of the frame; the emptied list slots still wait for the next
// DropDestroyed.
void App::DestroyImmediate(SceneObject& object)
{
    DestroyNow({&object}, {});
}

void App::KeepAcrossSceneLoads(SceneObject& object)
{
    // The root is what counts, because unloading picks root objects by scene. Keeping a child
    // therefore keeps its whole tree.
    object.GetTransform().Root().Owner().m_scene = m_persistentScene;
}

SceneObject* App::FindObjectByName(const std::string& name) const
{
    for (auto& o : m_objects)
        if (o && !o->m_destroying && o->IsActiveInTree() && o->Name() == name) return o.get();
    return nullptr;
}

SceneObject* App::FindWithTag(const std::string& tag) const
{
    for (auto& o : m_objects)
        if (o && !o->m_destroying && o->IsActiveInTree() && o->Tag() == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> App::RootObjects(const Scene& scene) const
{
    std::vector<SceneObject*> out;
    for (auto& o : m_objects)
        if (o && !o->m_transform.Parent() && o->m_scene == &scene) out.push_back(o.get());
    return out;
}

// Lists an object before its children, so DestroyNow calls a parent's components before those of
// its children.
void App::CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out)
{
    out.push_back(&object);
    for (Transform* child : object.m_transform.Children()) CollectSubtree(child->Owner(), out);
}

// Works in passes: collect the subtrees, run the callbacks, empty the list slots, unlink, then
// free. This call frees nothing until its callbacks are done, so an OnDestroy can still reach the
// other objects going with it.
void App::DestroyNow(std::vector<SceneObject*> roots, std::vector<Component*> components)
{
    std::vector<SceneObject*> objects;
    for (SceneObject* root : roots) CollectSubtree(*root, objects);
    std::unordered_set<SceneObject*> doomed(objects.begin(), objects.end());
    for (SceneObject* o : objects)
    {
        o->m_destroying = true;
        for (auto& c : o->m_components) components.push_back(c.get());
    }
    for (Component* c : components)
    {
        // A component comes up twice when it was queued on its own and its object is destroyed in
        // the same batch.
        if (c->m_destroyed) continue;
        if (c->m_live)
        {
            c->m_live = false;
            Guard("OnDisable", [&] { c->OnDisable(); });
        }
        StopRoutinesOf(*c);
        c->m_destroyed = true;
        // A component that never had OnCreate gets no OnDestroy. The control block is marked dead
        // only after the call.
        if (c->m_created) Guard("OnDestroy", [&] { c->OnDestroy(); });
        c->Control()->alive = false;
    }
    // Slots are set to null, not erased, because this may run inside ForEachLiveIn. Erasing slot 2
    // while it is being visited would move the component of slot 3 into it, and the pass would go
    // on at 3 and miss that component.
    for (auto* list : {&m_components, &m_physicsSteppers, &m_updaters, &m_lateUpdaters})
        for (Component*& slot : *list)
            if (slot && slot->m_destroyed)
            {
                slot = nullptr;
                m_emptySlots = true;
            }
    // Components destroyed on their own leave their object now.
    for (Component* c : components)
    {
        SceneObject* owner = c->m_owner;
        // A component of a doomed object stays in its list and is freed together with the object.
        if (doomed.count(owner)) continue;
        auto& list = owner->m_components;
        list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
    }
    for (SceneObject* o : objects)
    {
        o->Control()->alive = false;
        Transform* parent = o->m_transform.Parent();
        // Only the top of a destroyed tree has a surviving parent to be unlinked from; links
        // inside the tree go with it.
        if (parent && !doomed.count(&parent->Owner()))
        {
            auto& siblings = parent->m_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &o->m_transform), siblings.end());
        }
    }
    if (!doomed.empty())
        m_objects.erase(std::remove_if(m_objects.begin(), m_objects.end(),
                                       [&](auto& p) { return p && doomed.count(p.get()); }),
                        m_objects.end());
}

void App::DestroyPending()
{
    // Repeats until both queues are empty, since OnDisable and OnDestroy may ask for more
    // destruction, which then happens in the same frame. The queues are cleared before the
    // callbacks run so that such requests are not lost.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty())
    {
        std::vector<SceneObject*> roots;
        std::vector<Component*> components;
        for (auto& r : m_destroyObjects)
            if (SceneObject* o = r.Get()) roots.push_back(o);
        for (auto& r : m_destroyComponents)
            if (Component* c = r.Get()) components.push_back(c);
        m_destroyObjects.clear();
        m_destroyComponents.clear();
        // Drop objects whose ancestor goes too; the subtree walk takes them.
        std::unordered_set<SceneObject*> set(roots.begin(), roots.end());
        std::vector<SceneObject*> top;
        for (SceneObject* o : roots)
        {
            bool covered = false;
            // The walk goes past ancestors that are not queued: with A above B above C and only A
            // and C queued, C passes B, finds A and is dropped.
            for (Transform* t = o->m_transform.Parent(); t && !covered; t = t->Parent())
                covered = set.count(&t->Owner()) > 0;
            if (!covered) top.push_back(o);
        }
        DestroyNow(top, components);
    }
    DropDestroyed();
}

// Shifts the remaining pointers forward, so it must not run during a pass over these lists. The
// flag spares the four scans when nothing was destroyed.
void App::DropDestroyed()
{
    if (!m_emptySlots) return;
    m_emptySlots = false;
    for (auto* list : {&m_components, &m_physicsSteppers, &m_updaters, &m_lateUpdaters})
        std::erase(*list, nullptr);
}

// ---------------------------------------------------------------- scenes

Scene& App::CreateScene(const std::string& name)
{
    m_scenes.push_back(std::make_unique<Scene>(name, m_nextSceneHandle++));
    Scene& s = *m_scenes.back();
    if (!m_activeScene) m_activeScene = &s;
    return s;
}

void App::ForgetScene(Scene* scene)
{
    // A game loads and unloads a level's scenes thousands of times; an unloaded scene that no
    // object still names is dropped rather than kept for ever.
    if (scene == m_persistentScene || scene == m_activeScene) return;
    // Children count as well as roots: a child kept through its root by KeepAcrossSceneLoads still
    // points at its old scene, and freeing that scene would leave the pointer dangling.
    for (const auto& o : m_objects)
        if (o->m_scene == scene) return;
    std::erase_if(m_scenes, [scene](const auto& owned) { return owned.get() == scene; });
}

Scene* App::ActiveScene()
{
    if (!m_activeScene) CreateScene("Untitled");
    return m_activeScene;
}

Scene* App::GetScene(const std::string& name) const
{
    for (auto& s : m_scenes)
        if (s->m_loaded && s->Name() == name && s.get() != m_persistentScene) return s.get();
    return nullptr;
}

std::vector<Scene*> App::LoadedScenes() const
{
    std::vector<Scene*> out;
    for (auto& s : m_scenes)
        if (s->m_loaded && s.get() != m_persistentScene) out.push_back(s.get());
    return out;
}

// Only queues the request. Loads and unloads are carried out in the order asked for, at the start
// of a Step, when no component pass is running.
void App::LoadSceneAdditive(const std::string& name, std::function<void(Scene*)> onLoaded)
{
    m_pendingLoads.push_back({false, name, std::move(onLoaded), nullptr});
}

void App::UnloadScene(const std::string& name, std::function<void()> onUnloaded)
{
    m_pendingLoads.push_back({true, name, nullptr, std::move(onUnloaded)});
}

Scene* App::LoadSceneNow(const std::string& name)
{
    Scene& scene = CreateScene(name);
    if (!ContentLoader::LoadScene(*this, name, scene))
    {
        // Hides the scene from GetScene even if objects left by the loader make ForgetScene keep
        // it. The active pointer has to be cleared first, since ForgetScene does not drop the
        // active scene.
        scene.m_loaded = false;
        if (m_activeScene == &scene) m_activeScene = nullptr;
        ForgetScene(&scene);
        return nullptr;
    }
    return &scene;
}

void App::ProcessPendingLoads()
{
    // Taken out of the member first, so a load or unload requested by a callback waits for the
    // next Step instead of growing the list being walked.
    auto loads = std::move(m_pendingLoads);
    m_pendingLoads.clear();
    for (auto& load : loads)
    {
        if (load.unload)
        {
            Scene* scene = GetScene(load.name);
            if (scene)
            {
                DestroyNow(RootObjects(*scene), {});
                scene->m_loaded = false;
                if (m_activeScene == scene) m_activeScene = nullptr;
                DropDestroyed();
                ForgetScene(scene);
            }
            else Log::Warning("unload of scene \"" + load.name + "\", which is not loaded");
            // Runs even when no such scene was loaded, so a caller waiting for the unload still
            // goes on.
            if (load.onUnloaded) Guard("scene unloaded", load.onUnloaded);
        }
        else
        {
            // When no scene was active before, a successfully loaded one stays active, because
            // CreateScene made it so.
            Scene* previousActive = m_activeScene;
            Scene* scene = LoadSceneNow(load.name);
            // Additive loads do not take over as the active scene.
            if (previousActive) m_activeScene = previousActive;
            // The callback receives null when the load failed.
            if (load.onLoaded) Guard("scene loaded", [&] { load.onLoaded(scene); });
        }
    }
}

// ---------------------------------------------------------------- routines

RoutineHandle App::StartRoutine(Component& owner, Routine routine)
{
    if (!routine.Valid()) return {};
    if (!owner.m_owner || !owner.m_owner->IsActiveInTree() || owner.m_destroying)
    {
        Log::Warning("routine not started: \"" + (owner.m_owner ? owner.Name() : std::string("?")) +
                     "\" is inactive");
        return {};
    }
    uint64_t id = m_nextRoutineId++;
    // The routine's frame belongs to m_routines from here on and must be destroyed exactly once,
    // by whoever empties the slot's handle.
    Routine::Handle h = routine.Release();
    m_routines.push_back({id, &owner, Ref<Component>(&owner), h});
    // A routine runs at once up to its first wait.
    bool finished = true;
    // The flag starts true, so a step that throws counts as finished and the routine is dropped.
    Guard("routine", [&] { finished = Routine::Step(h); });
    if (finished)
    {
        // Found again by id, because the first step may have started other routines and moved the
        // vector's storage.
        auto it = std::find_if(m_routines.begin(), m_routines.end(), [id](auto& r) { return r.id == id; });
        if (it != m_routines.end())
        {
            if (it->handle) it->handle.destroy();
            // When a routine is started from within RunRoutines, this entry lies at or beyond the
            // count taken there, so erasing it shifts no index still to be stepped.
            m_routines.erase(it);
        }
    }
    // The id is returned even if the routine has already finished; StopRoutine finds no match for
    // it then and does nothing.
    return {id};
}

// Destroys the frame but leaves the emptied slot in place, so the indices RunRoutines is using
// stay valid; its closing sweep removes the slot.
void App::StopRoutine(RoutineHandle handle)
{
    for (auto& r : m_routines)
        if (r.id == handle.id && r.handle)
        {
            r.handle.destroy();
            r.handle = {};
        }
}

void App::StopRoutinesOf(const Component& owner)
{
    for (auto& r : m_routines)
        if (r.owner == &owner && r.handle)
        {
            r.handle.destroy();
            r.handle = {};
        }
}

void App::RunRoutines()
{
    // Routines started during this pass first run when started; they are stepped from next frame.
    size_t count = m_routines.size();
    for (size_t i = 0; i < count && i < m_routines.size(); ++i)
    {
        Routine::Handle h = m_routines[i].handle;
        if (!h || !m_routines[i].ownerRef) continue;
        bool finished = true;
        Guard("routine", [&] { finished = Routine::Step(h); });
        // The step may have emptied this slot by stopping the routine, and destroying h again
        // would free the same frame twice.
        if (finished && m_routines[i].handle == h)
        {
            h.destroy();
            m_routines[i].handle = {};
        }
    }
    // The one place where slots below the pass's count are erased. It also ends routines whose
    // owner is gone.
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                    [](auto& r) {
                                        if (r.handle && !r.ownerRef)
                                        {
                                            r.handle.destroy();
                                            r.handle = {};
                                        }
                                        return !r.handle;
                                    }),
                     m_routines.end());
}

// ---------------------------------------------------------------- frame

int App::AddPhaseHandler(Phase phase, std::function<void()> handler)
{
    int token = m_nextToken++;
    // Builds a new list rather than changing the current one, which RunPhase may be walking at
    // this moment.
    auto next = std::make_shared<std::vector<PhaseHandler>>(*m_phaseHandlers);
    next->push_back({token, phase, std::move(handler)});
    m_phaseHandlers = std::move(next);
    return token;
}

// A phase in progress keeps its old list, so a handler removed during it may still be called once
// more; what that handler captures has to last until the phase ends.
void App::RemovePhaseHandler(int token)
{
    auto next = std::make_shared<std::vector<PhaseHandler>>(*m_phaseHandlers);
    std::erase_if(*next, [token](auto& h) { return h.token == token; });
    m_phaseHandlers = std::move(next);
}

void App::RunPhase(Phase phase)
{
    // Handlers added or removed by a handler take effect from the next phase on.
    const std::shared_ptr<const std::vector<PhaseHandler>> handlers = m_phaseHandlers;
    for (const PhaseHandler& h : *handlers)
        if (h.phase == phase) GuardCall("engine phase", h.handler);
}

template <typename F> void App::ForEachLive(F&& f)
{
    ForEachLiveIn(m_components, std::forward<F>(f));
}

// Components added meanwhile wait for the next pass; ones destroyed meanwhile are null or not live.
template <typename F> void App::ForEachLiveIn(const std::vector<Component*>& list, F&& f)
{
    const size_t count = list.size();
    for (size_t i = 0; i < count && i < list.size(); ++i)
    {
        Component* c = list[i];
        if (c && c->m_live) f(*c);
    }
}

void App::RunPendingStarts()
{
    // An OnStart may enable further components; they are started in this same call, in the next
    // round.
    while (!m_pendingStarts.empty())
    {
        auto starts = std::move(m_pendingStarts);
        m_pendingStarts.clear();
        for (auto& r : starts)
        {
            Component* c = r.Get();
            // A component switched off before its start is dropped from the queue here, and its
            // next OnEnable queues it again.
            if (!c || c->m_started || !c->m_live) continue;
            c->m_started = true;
            Guard("OnStart", [&] { c->OnStart(); });
        }
    }
}

void App::RunFixedSteps()
{
    m_fixedAccumulator += Time::DeltaTime();
    const double step = Time::FixedDeltaTime();
    int steps = 0;
    // A little slack so float frame times that add up to one step take it.
    while (m_fixedAccumulator + 1e-7 >= step && steps < MAX_FIXED_STEPS_PER_FRAME)
    {
        m_fixedAccumulator -= step;
        ++steps;
        Time::SetInFixedStep(true);
        ForEachLiveIn(m_physicsSteppers, [](Component& c) { GuardCall("OnPhysicsStep", [&] { c.OnPhysicsStep(); }); });
        RunPhase(Phase::PhysicsStep);
        Time::SetInFixedStep(false);
    }
    // After the full eight steps a backlog of more than one step is thrown away, so one slow frame
    // does not burden the following ones. With a step of 0.02, 0.5 accumulated leaves 0.34, which
    // is dropped; 0.17 leaves 0.01, which is kept.
    if (steps == MAX_FIXED_STEPS_PER_FRAME && m_fixedAccumulator > step) m_fixedAccumulator = 0;
}

void App::Step()
{
    Time::BeginFrame();
    ProcessPendingLoads();
    RunPhase(Phase::FrameStart);
    RunPendingStarts();
    if (!m_reportedStartupResume)
    {
        // The platform reports the application as resumed once right after start-up.
        m_reportedStartupResume = true;
        // Comes after the first round of starts, so the components live by then have had OnStart
        // before OnPause(false) reaches them.
        NotifyPause(false);
    }
    RunPhase(Phase::Input);
    RunFixedSteps();
    // A second round, so components enabled during input or the fixed steps get OnStart before
    // this frame's OnUpdate.
    RunPendingStarts();
    ForEachLiveIn(m_updaters, [](Component& c) { GuardCall("OnUpdate", [&] { c.OnUpdate(); }); });
    RunRoutines();
    RunPhase(Phase::Animation);
    ForEachLiveIn(m_lateUpdaters, [](Component& c) { GuardCall("OnLateUpdate", [&] { c.OnLateUpdate(); }); });
    RunPhase(Phase::Render);
    // Carries out the destruction asked for up to and including the render phase; requests from
    // FrameEnd handlers wait for the next frame.
    DestroyPending();
    RunPhase(Phase::FrameEnd);
}

// A negative maxFrames runs until a quit is requested, and 0 runs no frame at all. Either way
// OnPause(true) and then OnQuit are sent at the end.
void App::Run(int64_t maxFrames)
{
    int64_t frames = 0;
    while (!m_quitRequested && (maxFrames < 0 || frames < maxFrames))
    {
        Step();
        ++frames;
    }
    NotifyPause(true);
    NotifyQuit();
}

void App::NotifyPause(bool paused)
{
    ForEachLive([paused](Component& c) { Guard("OnPause", [&] { c.OnPause(paused); }); });
}

void App::NotifyQuit()
{
    m_quitting = true;
    ForEachLive([](Component& c) { Guard("OnQuit", [&] { c.OnQuit(); }); });
}

int App::AddLowMemoryListener(std::function<void()> listener)
{
    int token = m_nextToken++;
    m_lowMemoryListeners.emplace_back(token, std::move(listener));
    return token;
}

void App::NotifyLowMemory()
{
    // Goes through a copy, so a listener may add another one, which is first called at the next
    // notice.
    auto listeners = m_lowMemoryListeners;
    for (auto& [token, listener] : listeners) Guard("low memory", listener);
}
void App::NotifyBackPressed()
{
    Guard("back press", [this] { BackPressed.Raise(); });
}
} // namespace engine
