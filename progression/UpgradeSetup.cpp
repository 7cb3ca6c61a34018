/*
 * Reads a list of upgrades from the component's JSON and, on creation, loads each asset and
 * registers it with the UpgradeManager. The manager must exist by then, or nothing is registered.
 * Configure follows the loop because it can check offline earnings at once, which needs that
 * upgrade's level and data in place.
 */
#include "progression/UpgradeSetup.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/device/Log.h"
#include "progression/UpgradeManager.h"

namespace VLGameplay
{
void UpgradeSetup::RegisterType()
{
    engine::ComponentRegistry::Instance()
        .Register<UpgradeSetup>("VLGameplay.UpgradeSetup")
        .Field("m_useLocalisedStrings", &UpgradeSetup::m_useLocalisedStrings)
        .Custom("m_upgrades", [](UpgradeSetup& s, const engine::Json& j, engine::LoadContext& ctx) {
            if (!j.is_array()) ctx.Fail("expected a list of upgrades");
            for (const auto& e : j)
            {
                if (!e.is_object() || !e.contains("name") || !e.contains("data"))
                    ctx.Fail("each upgrade needs \"name\" and \"data\"");
                // A fresh entry for each element, so optional fields left out keep the defaults of
                // Entry instead of the previous element's values.
                Entry entry;
                engine::FieldCodec<std::string>::Read(e["name"], entry.name, ctx);
                engine::FieldCodec<std::string>::Read(e["data"], entry.data, ctx);
                if (e.contains("defaultLevel")) engine::FieldCodec<int>::Read(e["defaultLevel"], entry.defaultLevel, ctx);
                if (e.contains("offlineEarnings"))
                    engine::FieldCodec<bool>::Read(e["offlineEarnings"], entry.offlineEarnings, ctx);
                s.m_upgrades.push_back(entry);
            }
        });
}

void UpgradeSetup::OnCreate()
{
    UpgradeManager* manager = UpgradeManager::Instance();
    if (!manager) return;
    for (const Entry& entry : m_upgrades)
    {
        std::shared_ptr<UpgradeData> data;
        try
        {
            data = UpgradeData::Load(entry.data);
        }
        catch (const std::exception& e)
        {
            // One broken asset costs its own upgrade only.
            engine::Log::Error("upgrade \"" + entry.name + "\": " + e.what());
            continue;
        }
        // The offline variant also registers the upgrade, so each entry takes exactly one of the
        // two calls.
        if (entry.offlineEarnings) manager->RegisterOfflineEarnings(entry.name, data, entry.defaultLevel);
        else manager->Register(entry.name, data, entry.defaultLevel);
    }
    // Reached even when some assets failed to load, so the upgrades that did register still work.
    manager->Configure(m_useLocalisedStrings);
}
} // namespace VLGameplay
