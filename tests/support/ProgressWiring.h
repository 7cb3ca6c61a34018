/*
 * Builds a save store, an analytics handler and an analytics manager, publishes them through the
 * service hub, and turns what reaches the two analytics paths into lines of text. The constructor
 * readies the store before anything is given its address, and the destructor withdraws those
 * addresses before the members die. Both providers append to the same journal, so its lines show
 * the order of calls across the two paths.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsHandler.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSaveData.h"
#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "analytics/Provider.h"
#include "startup/Ostrel.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneObject.h"

namespace testing_support
{
// The hub wired to a real save store on the run's shared preference file and to analytics that
// writes down, in one journal, every progression report ("progress L/S state score") and every
// record ("record NAME"). Made inside an AppTest; undone when destroyed.
class ProgressWiring
{
public:
    using Journal = std::vector<std::string>;

    ProgressWiring()
    {
        auto& holder = engine::SceneObject::Create("SaveData");
        m_store = std::make_unique<VLCore::SaveDataManager>(engine::Preferences::Shared());
        m_store->Initialise(&holder.AddComponent<VLCore::ProjectSaveDataInterface>());
        VLAnalytics::AnalyticsSaveData::Set(m_store.get());
        // The provider list is shared by the whole program, so providers left from earlier use are
        // dropped before this journal's own is added.
        VLAnalytics::AnalyticsHandler::ClearProviders();
        m_handler.RegisterProvider(std::make_unique<Reports>(journal));
        m_manager.RegisterProvider(std::make_unique<Records>(journal));
        VLCore::Ostrel::Instance().Clear();
        VLCore::Ostrel::Instance().InitialiseCoreOstrel(m_store.get(), nullptr, nullptr, nullptr, nullptr, nullptr);
        VLCore::Ostrel::Instance().InitialiseAnalyticsOstrel(&m_handler, &m_manager);
    }
    ~ProgressWiring()
    {
        // The hub and AnalyticsSaveData were given plain pointers to members, and Reports refers
        // to the journal. This body runs before the members are destroyed, so those links are cut
        // in time.
        VLCore::Ostrel::Instance().Clear();
        VLAnalytics::AnalyticsHandler::ClearProviders();
        VLAnalytics::AnalyticsSaveData::Set(nullptr);
    }

    VLCore::SaveDataManager& Store() { return *m_store; }
    // Declared ahead of m_manager so that it is destroyed after it: the Records provider handed to
    // the manager keeps a reference to this vector.
    Journal journal;

private:
    class Reports : public VLAnalytics::Provider
    {
    public:
        explicit Reports(Journal& journal) : Provider("reports"), m_journal(journal) {}
        void SendProgressionEvent(int level, int stage, VLAnalytics::AnalyticsHandler::ProgressPhase,
                                  VLAnalytics::AnalyticsHandler::ProgressState state, int score) override
        {
            // Indexed by the enum's value, so the order must match ProgressState and the value
            // must be 0 to 2. Level 3, stage 1, value 1 and score 250 give "progress 3/1 COMPLETE
            // 250". The phase is not recorded.
            static const char* names[] = {"START", "COMPLETE", "FAIL"};
            m_journal.push_back("progress " + std::to_string(level) + "/" + std::to_string(stage) + " " +
                                names[int(state)] + " " + std::to_string(score));
        }

    private:
        Journal& m_journal;
    };
    class Records : public VLAnalytics::BaseProvider
    {
    public:
        explicit Records(Journal& journal) : m_journal(journal) {}
        void LogEventInternal(VLAnalytics::BaseSchema& schema) override { m_journal.push_back("record " + schema.EventName()); }

    private:
        Journal& m_journal;
    };

    std::unique_ptr<VLCore::SaveDataManager> m_store;
    VLAnalytics::AnalyticsHandler m_handler;
    VLAnalytics::AnalyticsManager m_manager;
};
} // namespace testing_support
