#pragma once
#include <string>
#include <vector>

#include "core/BaseBehaviour.h"

namespace VLGameplay
{
// Registers the upgrades a game's content lists, each from its authored asset, then configures
// the upgrade manager once (which offers offline earnings when one of them earns them).
class UpgradeSetup : public VLCore::BaseBehaviour
{
public:
    struct Entry
    {
        std::string name;
        std::string data; // resource path of the UpgradeData asset
        int defaultLevel = 0;
        bool offlineEarnings = false;
    };
    static void RegisterType();

    void OnCreate() override;

    std::vector<Entry> m_upgrades;
    bool m_useLocalisedStrings = false;
};
} // namespace VLGameplay
