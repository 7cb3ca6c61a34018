/*
 * Connects a save store, two analytics sinks and a pop-up canvas to the Ostrel singleton, so that
 * game code in a test reaches them without being handed them. Calls on the analytics manager end
 * up in records and calls on the handler in events, each as a JSON object with its name under
 * "event". SetUp builds the sinks and the canvas before StartStore, which passes raw pointers to
 * them on. A test may call StartStore again to act out a relaunch within the same app.
 */
#pragma once
#include <memory>
#include <variant>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/AnalyticsHandler.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AnalyticsSaveData.h"
#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "analytics/Provider.h"
#include "core/save/ProjectSaveDataInterface.h"
#include "core/save/SaveDataManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiScaler.h"
#include "startup/Ostrel.h"
#include "ui/CoreUI.h"
#include "tests/support/TestApp.h"

namespace economy_test
{
// A headless app with the save store and analytics wired as start-up wires them; every
// structured record and named event lands in the journal with its values.
class EconomyTest : public testing_support::AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Providers keep a reference to a fixture's vectors, so those of an earlier test must be
        // gone before new ones are registered.
        VLAnalytics::AnalyticsHandler::ClearProviders();
        m_handler = std::make_unique<VLAnalytics::AnalyticsHandler>();
        m_manager = std::make_unique<VLAnalytics::AnalyticsManager>();
        m_handler->RegisterProvider(std::make_unique<Events>(events));
        m_manager->RegisterProvider(std::make_unique<Records>(records));
        // Pop-ups open on a canvas of their own, as the start-up's core canvas.
        engine::SceneObject& canvas = engine::SceneObject::Create("CoreCanvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::UiScaler>();
        m_canvas.canvas.Reset(&canvas);
        m_coreUI.Initialise(&m_canvas);
        StartStore();
    }
    // Ostrel and the analytics save data hold raw pointers, so they are cleared before what they
    // point at is freed. The app is destroyed ahead of the store, so no component that kept a
    // pointer to the store outlives it.
    void TearDown() override
    {
        VLCore::Ostrel::Instance().Clear();
        VLAnalytics::AnalyticsHandler::ClearProviders();
        VLAnalytics::AnalyticsSaveData::Set(nullptr);
        m_app.reset();
        m_store.reset();
        m_handler.reset();
        m_manager.reset();
        AppTest::TearDown();
    }
    // A fresh store reading what the last one committed, as the next launch does.
    void StartStore()
    {
        // Assigning the new store destroys the old one, so Ostrel has to let go of it first.
        VLCore::Ostrel::Instance().Clear();
        m_store = std::make_unique<VLCore::SaveDataManager>(engine::Preferences::Shared());
        // Created on the first call only; a later store is initialised with the same component.
        if (!m_buckets) m_buckets = &engine::SceneObject::Create("SaveData").AddComponent<VLCore::ProjectSaveDataInterface>();
        m_store->Initialise(m_buckets);
        VLAnalytics::AnalyticsSaveData::Set(m_store.get());
        // The null arguments are services these tests run without, so the code under test must not
        // depend on them.
        VLCore::Ostrel::Instance().InitialiseCoreOstrel(m_store.get(), nullptr, nullptr, nullptr, &m_coreUI, nullptr);
        VLCore::Ostrel::Instance().InitialiseAnalyticsOstrel(m_handler.get(), m_manager.get());
    }
    VLCore::SaveDataManager& Store() { return *m_store; }

    std::vector<nlohmann::json> records;
    std::vector<nlohmann::json> events;

private:
    // The canvas is filled in by SetUp and not by a constructor, because this member is built with
    // the fixture, before the app has a scene to create objects in.
    class FixedCanvas : public VLCore::UI::CoreUI::IDelegate
    {
    public:
        std::string GetInfoPopUp() const override { return ""; }
        std::string GetForceConnectionPopUp() const override { return ""; }
        engine::SceneObject* GetCanvas() const override { return canvas.Get(); }
        engine::Ref<engine::SceneObject> canvas;
    };
    FixedCanvas m_canvas;
    VLCore::UI::CoreUI m_coreUI;

    // Receives structured schemas from the analytics manager. It writes into the fixture's vector
    // by reference and so must not outlive the fixture.
    class Records : public VLAnalytics::BaseProvider
    {
    public:
        explicit Records(std::vector<nlohmann::json>& out) : m_out(out) {}
        void LogEventInternal(VLAnalytics::BaseSchema& schema) override
        {
            nlohmann::json j = nlohmann::json::parse(schema.GetDataDictionaryAsJson(), nullptr, false);
            // Set after parsing, so the schema's name replaces any field of its own that is also
            // called "event".
            j["event"] = schema.EventName();
            m_out.push_back(j);
        }

    private:
        std::vector<nlohmann::json>& m_out;
    };
    // Receives named events from the analytics handler and copies the parameter table into JSON,
    // so tests can compare values without knowing the table's type.
    class Events : public VLAnalytics::Provider
    {
    public:
        explicit Events(std::vector<nlohmann::json>& out) : Provider("events"), m_out(out) {}
        void LogEventInternal(const std::string& eventName, const VLCore::SaveTable* parameters) override
        {
            nlohmann::json j;
            j["event"] = eventName;
            // The table may be null; the entry then holds just the event's name.
            if (parameters)
                for (const auto& entry : *parameters)
                    std::visit([&](const auto& v) {
                        using V = std::decay_t<decltype(v)>;
                        // An empty value becomes JSON null, numbers and strings keep their value,
                        // and other types become "?", which shows that the key was there without
                        // its content.
                        if constexpr (std::is_same_v<V, std::monostate>) j[entry.first] = nullptr;
                        else if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string>) j[entry.first] = v;
                        else j[entry.first] = "?";
                    }, entry.second.Raw());
            m_out.push_back(j);
        }

    private:
        std::vector<nlohmann::json>& m_out;
    };

    // Owned by its scene object, so the pointer is good only while the app lives.
    VLCore::ProjectSaveDataInterface* m_buckets = nullptr;
    std::unique_ptr<VLCore::SaveDataManager> m_store;
    std::unique_ptr<VLAnalytics::AnalyticsHandler> m_handler;
    std::unique_ptr<VLAnalytics::AnalyticsManager> m_manager;
};
} // namespace economy_test
