#pragma once
#include <memory>

#include "core/ServiceSlot.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"

namespace testing_support
{
// The game's save store (with the project's buckets) on the run's preference store, reachable
// as start-up makes it reachable. Restart() stands for the next launch.
class GameStore
{
public:
    void Start()
    {
        if (!m_holder) m_holder = &engine::SceneObject::Create("SaveData");
        auto* project = m_holder->GetComponent<VLCore::ProjectSaveDataInterface>();
        if (!project) project = &m_holder->AddComponent<VLCore::ProjectSaveDataInterface>();
        m_store = std::make_unique<VLCore::SaveDataManager>(engine::Preferences::Shared());
        m_store->Initialise(project);
        VLCore::ServiceSlot<VLCore::SaveDataManager>::Fill(m_store.get());
    }
    void Restart()
    {
        m_store->Save();
        Start();
    }
    void Stop()
    {
        VLCore::ServiceSlot<VLCore::SaveDataManager>::Empty();
        m_store.reset();
        m_holder = nullptr;
    }
    VLCore::SaveDataManager& Store() { return *m_store; }

private:
    engine::SceneObject* m_holder = nullptr;
    std::unique_ptr<VLCore::SaveDataManager> m_store;
};

} // namespace testing_support
