/*
 * Keeps one static slot per T, filled either when the engine creates a component (OnCreate) or by
 * the first Instance() call, which searches the scenes before building an object. Both paths end
 * in InitialiseOnce, so Init() runs once whichever comes first. OnDestroy of the serving instance
 * clears the slot, and a later access starts over. T must derive from SceneSingleton<T>.
 */
#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "core/ApplicationQuitting.h"
#include "core/BaseBehaviour.h"
#include "engine/loop/App.h"

namespace VLCore
{
// One live instance per class T, found in the loaded scenes or created on first access,
// initialised once through Init() and kept across scene loads. Not created once quitting began.
template <typename T>
class SceneSingleton : public BaseBehaviour
{
public:
    static T* Instance()
    {
        // A live instance is still returned while quitting; only finding or creating one is
        // refused.
        if (T* existing = s_instance.Get()) return existing;
        if (IsQuitting()) return nullptr;
        engine::App& app = engine::App::Current();
        T* found = app.FindObjectOfType<T>();
        if (found && !found->IsBeingDestroyed()) s_instance.Reset(found);
        else
        {
            s_isTemporaryInstance = true;
            engine::SceneObject& object = engine::SceneObject::Create(FullTypeName());
            T& created = object.AddComponent<T>();
            // OnCreate may already have filled the slot during AddComponent; this covers the case
            // where it has not.
            if (!s_instance) s_instance.Reset(&created);
        }
        T* instance = s_instance.Get();
        InitialiseOnce(*instance);
        return instance;
    }
    static T* GetTypedInstance() { return Instance(); }
    static bool isTemporaryInstance() { return s_isTemporaryInstance; }
    static bool IsInitialized() { return s_isInitialized && s_instance; }

    virtual bool PerisistBetweenScenes() { return false; }
    virtual void Init() {}
    void Touch() {}

    void OnCreate() override
    {
        T* self = static_cast<T*>(this);
        if (!s_instance) s_instance.Reset(self);
        else if (s_instance.Get() != self)
        {
            // Another instance already serves: this component goes, its object stays.
            engine::App::Current().Destroy(*this);
            return;
        }
        InitialiseOnce(*self);
    }

    void OnQuit() override
    {
        s_isQuitting.quitting = true;
        s_isQuitting.generation = engine::App::Current().Generation();
    }

    void OnDestroy() override
    {
        BaseBehaviour::OnDestroy();
        // A duplicate turned away by OnCreate also ends here and must leave the serving instance's
        // state alone.
        if (s_instance.Get() == static_cast<T*>(this))
        {
            s_instance.Reset();
            s_isInitialized = false;
            s_isTemporaryInstance = false;
        }
    }

    static std::string FullTypeName()
    {
        int status = 0;
        // __cxa_demangle returns malloc'ed memory, hence std::free as the deleter.
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                   std::free);
        std::string text = status == 0 && name ? name.get() : typeid(T).name();
        // Namespaces read with dots, as type names do in the content.
        std::string dotted;
        for (size_t i = 0; i < text.size(); ++i)
        {
            // "VLCore::BaseBehaviour" becomes "VLCore.BaseBehaviour": the extra ++i skips the
            // second colon, while a lone colon is copied.
            if (text[i] == ':' && i + 1 < text.size() && text[i + 1] == ':')
            {
                dotted += '.';
                ++i;
            }
            else dotted += text[i];
        }
        return dotted;
    }

protected:
    static bool IsQuitting()
    {
        // A flag left from an earlier run carries another generation, so it does not block
        // creation in this one.
        return s_isQuitting.quitting && engine::App::HasCurrent() &&
               s_isQuitting.generation == engine::App::Current().Generation();
    }

private:
    static void InitialiseOnce(T& instance)
    {
        if (s_isInitialized) return;
        engine::App::Current().KeepAcrossSceneLoads(instance.Owner());
        // Set before Init() so that a nested call returns at the check above instead of running
        // Init() again.
        s_isInitialized = true;
        instance.Init();
    }

    static inline engine::Ref<T> s_instance;
    static inline bool s_isInitialized = false;
    static inline bool s_isTemporaryInstance = false;
    static inline ApplicationQuitting s_isQuitting;
};
} // namespace VLCore
