#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/loop/Event.h"
#include "engine/loop/Routine.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Component;
class SceneObject;
class App;

// A per-run engine subsystem (physics world, input, mixer, renderer...), made on first use by
// App::Service<T>() with the App, and destroyed with it after every object is gone.
class AppService
{
public:
    virtual ~AppService() = default;
};
class Scene;
class Transform;

// The runtime: owns every scene object and scene and runs the frame loop. Per frame:
// frame start (finished scene loads, pending OnStart), input, fixed physics steps
// (OnPhysicsStep, the step, its contacts), OnUpdate, routines, animation, OnLateUpdate, render,
// end-of-frame destruction. One App is current at a time.
class App
{
public:
    enum class Phase { FrameStart, Input, PhysicsStep, Animation, Render, FrameEnd, Count };

    App();
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App& Current();
    static bool HasCurrent();
    // Tells apart the runs of one process (tests make many): 1 for the first App, then 2, ...
    uint64_t Generation() const { return m_generation; }

    // Runs one frame.
    void Step();
    // Runs frames until Quit() is asked for or maxFrames (when >= 0) have run, then reports
    // pause and quit, as a platform does when the process ends.
    void Run(int64_t maxFrames = -1);
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    bool IsQuitting() const { return m_quitting; }

    // Platform notifications, relayed to every live component.
    void NotifyPause(bool paused);
    void NotifyQuit();
    void NotifyLowMemory();
    int AddLowMemoryListener(std::function<void()> listener);
    // The system's back press (Escape on a desktop, the back key on a phone).
    void NotifyBackPressed();
    Event<> BackPressed;

    // Subsystems (physics, animation, rendering...) hook into the phases of the frame.
    int AddPhaseHandler(Phase phase, std::function<void()> handler);
    void RemovePhaseHandler(int token);

    // Scenes. A load asked for now completes at the start of the next frame, before its updates.
    void LoadSceneAdditive(const std::string& name, std::function<void(Scene*)> onLoaded = nullptr);
    void UnloadScene(const std::string& name, std::function<void()> onUnloaded = nullptr);
    // Loads at once (start-up of the first scene, tests). Returns null and logs on a broken file.
    Scene* LoadSceneNow(const std::string& name);
    Scene* GetScene(const std::string& name) const;
    Scene* ActiveScene();
    void SetActiveScene(Scene* scene) { m_activeScene = scene; }
    Scene& PersistentScene() { return *m_persistentScene; }
    // Starts the fixed physics steps afresh, as if no frame time had gone by since the last one:
    // what a level does then no longer depends on how many frames came before it.
    void ResetFixedStepPhase() { m_fixedAccumulator = 0; }
    std::vector<Scene*> LoadedScenes() const;
    Scene& CreateScene(const std::string& name);

    // Objects.
    const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return m_objects; }
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    // Destroys at once, with callbacks (content loading cleans up after a broken file this way).
    void DestroyImmediate(SceneObject& object);
    void KeepAcrossSceneLoads(SceneObject& object);
    template <typename T> T* FindObjectOfType() const;
    template <typename T> std::vector<T*> FindObjectsOfType() const;
    SceneObject* FindObjectByName(const std::string& name) const;
    SceneObject* FindWithTag(const std::string& tag) const;
    std::vector<SceneObject*> RootObjects(const Scene& scene) const;

    // While suspended, new components wait; Activate then brings a built hierarchy to life at once.
    void SuspendActivation() { ++m_activationSuspended; }
    void ResumeActivation() { --m_activationSuspended; }
    bool ActivationSuspended() const { return m_activationSuspended > 0; }
    void Activate(SceneObject& root);

    // The run's instance of a subsystem, made on first use as T(App&).
    template <typename T> T& Service()
    {
        for (auto& [type, service] : m_services)
            if (type == typeid(T)) return static_cast<T&>(*service);
        m_services.emplace_back(std::type_index(typeid(T)), std::make_unique<T>(*this));
        return static_cast<T&>(*m_services.back().second);
    }
    template <typename T> T* FindService() const
    {
        for (auto& [type, service] : m_services)
            if (type == typeid(T)) return static_cast<T*>(service.get());
        return nullptr;
    }

    // Routines.
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    size_t RoutineCount() const { return m_routines.size(); }

    // Runs a callback, logging instead of propagating what it throws: a failing call aborts
    // only itself.
    static void Guard(const char* what, const std::function<void()>& call) { GuardCall(what, call); }
    template <typename F> static void GuardCall(const char* what, F&& call)
    {
        try
        {
            call();
        }
        catch (const std::exception& e)
        {
            ReportCallbackError(what, e.what());
        }
        catch (...)
        {
            ReportCallbackError(what, "unknown exception");
        }
    }
    static void ReportCallbackError(const char* what, const char* message);

    // Engine-internal: called by SceneObject.
    SceneObject& AdoptObject(std::unique_ptr<SceneObject> object, Transform* parent);
    void ComponentAttached(Component& component);
    void SyncActivation(SceneObject& object);
    void SyncComponent(Component& component);

private:
    struct RoutineEntry
    {
        uint64_t id;
        Component* owner;
        Ref<Component> ownerRef;
        Routine::Handle handle;
    };
    struct PhaseHandler
    {
        int token;
        Phase phase;
        std::function<void()> handler;
    };
    struct PendingLoad
    {
        bool unload;
        std::string name;
        std::function<void(Scene*)> onLoaded;
        std::function<void()> onUnloaded;
    };

    void SyncTree(SceneObject& object, bool parentActive);
    void SyncComponentState(Component& component, bool objectActive);
    void RunPhase(Phase phase);
    void RunPendingStarts();
    void RunFixedSteps();
    void RunRoutines();
    void ProcessPendingLoads();
    void DestroyPending();
    void DestroyNow(std::vector<SceneObject*> objects, std::vector<Component*> components);
    void CollectSubtree(SceneObject& object, std::vector<SceneObject*>& out);
    template <typename F> void ForEachLive(F&& f);
    template <typename F> void ForEachLiveIn(const std::vector<Component*>& list, F&& f);
    void DropDestroyed();

    static inline App* s_current = nullptr;
    static inline uint64_t s_generations = 0;
    uint64_t m_generation = 0;
    std::vector<std::unique_ptr<SceneObject>> m_objects;
    std::vector<std::pair<std::type_index, std::unique_ptr<AppService>>> m_services;
    // Removes an unloaded scene no object belongs to any more.
    void ForgetScene(Scene* scene);
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    Scene* m_persistentScene = nullptr;
    int m_nextSceneHandle = 1;
    std::vector<Component*> m_components; // creation order; null where one was destroyed
    // The same order, only the components whose type overrides the hook.
    std::vector<Component*> m_physicsSteppers;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_lateUpdaters;
    bool m_emptySlots = false; // a list above holds a null left by a destruction
    std::vector<Ref<Component>> m_pendingStarts;
    std::vector<RoutineEntry> m_routines;
    uint64_t m_nextRoutineId = 1;
    // Replaced as a whole on a change, so a phase walks its handlers without copying them.
    std::shared_ptr<const std::vector<PhaseHandler>> m_phaseHandlers =
        std::make_shared<const std::vector<PhaseHandler>>();
    int m_nextToken = 1;
    std::vector<PendingLoad> m_pendingLoads;
    std::vector<Ref<SceneObject>> m_destroyObjects;
    std::vector<Ref<Component>> m_destroyComponents;
    std::vector<std::pair<int, std::function<void()>>> m_lowMemoryListeners;
    double m_fixedAccumulator = 0;
    int m_activationSuspended = 0;
    bool m_quitRequested = false;
    bool m_quitting = false;
    bool m_reportedStartupResume = false;
    bool m_shuttingDown = false;
};
} // namespace engine

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
template <typename T> T* App::FindObjectOfType() const
{
    for (auto& o : m_objects)
        if (o && !o->IsBeingDestroyed() && o->IsActiveInTree())
            if (T* c = o->GetComponent<T>()) return c;
    return nullptr;
}
template <typename T> std::vector<T*> App::FindObjectsOfType() const
{
    std::vector<T*> out;
    for (auto& o : m_objects)
        if (o && !o->IsBeingDestroyed() && o->IsActiveInTree())
            for (T* c : o->GetComponents<T>()) out.push_back(c);
    return out;
}
} // namespace engine
