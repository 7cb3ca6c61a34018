#include "progression/UpgradeData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "engine/content/ContentLoader.h"
#include "util/NumberFormat.h"

namespace VLGameplay
{
namespace
{
// Truncation toward zero of a single-precision amount, held inside the 64-bit range (a float
// at or past 2^63 has no 64-bit integer, and converting it would be undefined).
int64_t Truncate(float value)
{
    if (std::isnan(value)) return 0;
    constexpr float LIMIT = 9.2233720368547758e18f; // 2^63, exactly representable
    if (value >= LIMIT) return std::numeric_limits<int64_t>::max();
    if (value <= -LIMIT) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(value);
}

// The square of the level in single precision, truncated to a whole number.
int32_t TruncatedSquare(int level)
{
    const float square = float(level) * float(level);
    return square >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(square);
}

float TableEntry(const std::vector<float>& table, int level)
{
    const int last = int(table.size()) - 1;
    return table[size_t(std::clamp(level, 0, last))];
}

template <typename T> void Read(const engine::Json& j, const char* name, T& out, engine::LoadContext& ctx)
{
    if (!j.contains(name)) return;
    ctx.field = name;
    engine::FieldCodec<T>::Read(j[name], out, ctx);
}

void ReadObject(const engine::Json& j, const char* name, engine::LoadContext& ctx,
                const std::function<void(const engine::Json&)>& read)
{
    if (!j.contains(name)) return;
    if (!j[name].is_object())
    {
        ctx.field = name;
        ctx.Fail("expected an object");
    }
    read(j[name]);
}
} // namespace

std::shared_ptr<UpgradeData> UpgradeData::Load(const std::string& resourcePath)
{
    const auto path = engine::ContentLoader::ResourcePath(resourcePath);
    std::ifstream in(path);
    if (!in) throw engine::ContentError(path.string(), "", "", "no upgrade asset at this path");
    engine::Json j = engine::Json::parse(in, nullptr, false);
    if (j.is_discarded()) throw engine::ContentError(path.string(), "", "", "not valid JSON");
    return FromJson(j, path.string());
}

std::shared_ptr<UpgradeData> UpgradeData::FromJson(const engine::Json& j, const std::string& file)
{
    engine::LoadContext ctx;
    ctx.file = file;
    if (!j.is_object()) ctx.Fail("an upgrade asset is a JSON object");
    auto data = std::make_shared<UpgradeData>();
    Read(j, "m_costFormat", data->m_costFormat, ctx);
    Read(j, "m_benefitFormat", data->m_benefitFormat, ctx);
    Read(j, "m_name", data->m_name, ctx);
    ReadObject(j, "m_cost", ctx, [&](const engine::Json& c) {
        UpgradeCost& cost = data->m_cost;
        Read(c, "exponential", cost.exponential, ctx);
        Read(c, "quadratic", cost.quadratic, ctx);
        Read(c, "initialValue", cost.initialValue, ctx);
        Read(c, "increaseValue", cost.increaseValue, ctx);
        Read(c, "gamesPlayedThisBootBeforeAdsOffered", cost.gamesPlayedThisBootBeforeAdsOffered, ctx);
        Read(c, "attemptsWhilstAvailableBeforeUpgradeHint", cost.attemptsWhilstAvailableBeforeUpgradeHint, ctx);
        Read(c, "manualEntry", cost.manualEntry, ctx);
    });
    ReadObject(j, "m_value", ctx, [&](const engine::Json& v) {
        UpgradeValue& value = data->m_value;
        Read(v, "exponential", value.exponential, ctx);
        Read(v, "quadratic", value.quadratic, ctx);
        Read(v, "initialValue", value.initialValue, ctx);
        Read(v, "increaseValue", value.increaseValue, ctx);
        Read(v, "manualEntry", value.manualEntry, ctx);
    });
    ReadObject(j, "m_levelCap", ctx, [&](const engine::Json& c) {
        UpgradeLevelCap& cap = data->m_levelCap;
        Read(c, "isCapped", cap.isCapped, ctx);
        Read(c, "cappedInternal", cap.cappedInternal, ctx);
        Read(c, "maxLevel", cap.maxLevel, ctx);
    });
    Read(j, "m_freeUpgradeAfterUpgrading", data->m_freeUpgradeAfterUpgrading, ctx);
    Read(j, "m_order", data->m_order, ctx);
    return data;
}

int64_t UpgradeData::GetCost(int level) const
{
    const UpgradeCost& c = m_cost;
    if (!c.manualEntry.empty()) return Truncate(TableEntry(c.manualEntry, level));
    if (c.exponential) return Truncate(float(c.initialValue) * std::pow(c.increaseValue, float(level)));
    if (c.quadratic) return Truncate(float(TruncatedSquare(level)) * c.increaseValue + float(c.initialValue));
    // The linear step is a whole number of coins: the authored step rounds half to even.
    const int64_t step = static_cast<int64_t>(std::nearbyint(double(c.increaseValue)));
    return c.initialValue + step * int64_t(level);
}

float UpgradeData::GetValue(int level, bool capped) const
{
    if (capped && m_levelCap.isCapped && m_levelCap.cappedInternal && level > m_levelCap.maxLevel)
        level = m_levelCap.maxLevel;
    const UpgradeValue& v = m_value;
    if (!v.manualEntry.empty()) return TableEntry(v.manualEntry, level);
    if (v.exponential) return v.initialValue * std::pow(v.increaseValue, float(level));
    if (v.quadratic) return v.initialValue + v.increaseValue * float(TruncatedSquare(level));
    return v.initialValue + v.increaseValue * float(level);
}

bool UpgradeData::IsAtLevelCap(int level) const
{
    return m_levelCap.isCapped && level >= m_levelCap.maxLevel && !m_levelCap.cappedInternal;
}

std::string UpgradeData::GetCostFormatted(int level, const std::string& numberFormat) const
{
    return NumberFormat::Compose(m_costFormat, NumberFormat::Format(GetCost(level), numberFormat));
}

std::string UpgradeData::GetValueFormatted(int level) const
{
    return NumberFormat::Compose(m_benefitFormat, NumberFormat::General(GetValue(level, false)));
}
} // namespace VLGameplay
