#pragma once
#include <memory>

#include "startup/Ostrel.h"
#include "startup/OstrelCoreAccess.h"
#include "core/save/SaveDataManager.h"

namespace testing_support
{
// A save store on the shared preference store, reachable through the service hub as start-up
// makes it reachable. Restart() stands for the next launch: the store is committed and read again.
class SaveHub
{
public:
    void Start()
    {
        m_save = std::make_unique<VLCore::SaveDataManager>();
        m_save->Initialise(nullptr);
        VLCore::Ostrel::Instance().Clear();
        VLCore::Ostrel::Instance().InitialiseCoreOstrel(m_save.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    void Restart()
    {
        m_save->Save();
        Start();
    }
    void Stop()
    {
        VLCore::Ostrel::Instance().Clear();
        m_save.reset();
    }
    VLCore::SaveDataManager& Store() { return *m_save; }

private:
    std::unique_ptr<VLCore::SaveDataManager> m_save;
};
} // namespace testing_support
