#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"

namespace VLGameplay
{
struct UpgradeCost
{
    bool exponential = false;
    bool quadratic = false;
    int64_t initialValue = 0;
    float increaseValue = 0.0f;
    int32_t gamesPlayedThisBootBeforeAdsOffered = 0;
    int32_t attemptsWhilstAvailableBeforeUpgradeHint = -1;
    std::vector<float> manualEntry;
};

struct UpgradeValue
{
    bool exponential = false;
    bool quadratic = false;
    float initialValue = 0.0f;
    float increaseValue = 0.0f;
    std::vector<float> manualEntry;
};

struct UpgradeLevelCap
{
    bool isCapped = false;
    bool cappedInternal = false;
    int32_t maxLevel = 0;
};

// One upgrade's configuration: its cost and value as functions of the level, an optional cap,
// the label formats and the button's order. Curves are computed in single precision and turned
// into whole coins by truncation toward zero.
class UpgradeData
{
public:
    // The authored asset at a resource path (content/PATH.json); throws engine::ContentError,
    // naming the file and field, when it is missing or malformed.
    static std::shared_ptr<UpgradeData> Load(const std::string& resourcePath);
    static std::shared_ptr<UpgradeData> FromJson(const engine::Json& j, const std::string& file);

    void SetUpgradeCostObject(const UpgradeCost& cost) { m_cost = cost; }
    void SetUpgradeLevelCapObject(const UpgradeLevelCap& cap) { m_levelCap = cap; }
    void SetUpgradeValueObject(const UpgradeValue& value) { m_value = value; }
    void SetCostFormatString(const std::string& format) { m_costFormat = format; }
    void SetBenefitFormatString(const std::string& format) { m_benefitFormat = format; }
    void SetName(const std::string& name) { m_name = name; }
    void SetFreeUpgradeAfterUpgrading(bool value) { m_freeUpgradeAfterUpgrading = value; }
    void SetOrder(int order) { m_order = order; }

    // The price of going from level to level + 1. A curve past the 64-bit range costs the
    // largest 64-bit amount rather than an undefined one.
    int64_t GetCost(int level) const;
    // The value at level; with capped, an internal cap holds it at its maximum level.
    float GetValue(int level, bool capped) const;
    bool IsAtLevelCap(int level) const;
    // The cost in the numeric format, put into the cost format at {0}.
    std::string GetCostFormatted(int level, const std::string& numberFormat) const;
    // The uncapped value in general form, put into the benefit format at {0}.
    std::string GetValueFormatted(int level) const;
    const std::string& GetName() const { return m_name; }
    int GetOrder() const { return m_order; }
    bool GetFreeUpgradeAfterUpgrading() const { return m_freeUpgradeAfterUpgrading; }
    int GetGamesPlayedThisBootForVideoReward() const { return m_cost.gamesPlayedThisBootBeforeAdsOffered; }
    int GetAttemptsWhilstAvailableBeforeUpgradeHint() const { return m_cost.attemptsWhilstAvailableBeforeUpgradeHint; }

    std::string m_costFormat = "${0}";
    std::string m_benefitFormat = "{0}s";
    std::string m_name = "override me";
    UpgradeCost m_cost;
    UpgradeValue m_value;
    UpgradeLevelCap m_levelCap;
    bool m_freeUpgradeAfterUpgrading = false;
    int32_t m_order = -1;
};
} // namespace VLGameplay
