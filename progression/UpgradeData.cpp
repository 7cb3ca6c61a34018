/*
 * Builds upgrade configurations from JSON and works out what a level costs and is worth. Load
 * parses the asset and passes it to FromJson, which overwrites just the members the JSON names, so
 * absent ones keep their defaults. Cost and value choose their curve in the same order, manual
 * table, exponential, quadratic, and otherwise each computes its own linear form. Costs end as
 * 64-bit whole numbers, values stay floats, and the formatted getters put either into a label.
 */
#include "progression/UpgradeData.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>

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
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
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
    // A square is never negative, so one upper bound is enough. Level 46340 still fits in 32 bits;
    // from 46341 the result stays at the largest int32.
    return square >= 2147483648.0f ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(square);
}

float TableEntry(const std::vector<float>& table, int level)
{
    // The table must not be empty, or the upper bound would be -1, below the lower one;
    // ShapedCurve tests that first. Levels past the end repeat the last entry: with three entries,
    // level 7 reads index 2.
    const int last = int(table.size()) - 1;
    return table[size_t(std::clamp(level, 0, last))];
}

// What the cost and the value curves share, in single precision: a table entry, a power or a
// square of the level. Nothing for the linear form, which the cost keeps in whole coins.
template <typename Curve> std::optional<float> ShapedCurve(const Curve& c, int level)
{
    if (!c.manualEntry.empty()) return TableEntry(c.manualEntry, level);
    // A cost's 64-bit initial value can lose low digits here: 16777217 becomes 16777216.
    const float initial = float(c.initialValue);
    // Initial 100 and increase 1.5 give 225 at level 2. This test precedes the quadratic one, so
    // exponential wins when both flags are set.
    if (c.exponential) return initial * std::pow(c.increaseValue, float(level));
    // Initial 100 and increase 5 give 145 at level 3.
    if (c.quadratic) return initial + c.increaseValue * float(TruncatedSquare(level));
    return std::nullopt;
}

template <typename T> void Read(const engine::Json& j, const char* name, T& out, engine::LoadContext& ctx)
{
    if (!j.contains(name)) return;
    // Set before decoding, so that a failure inside the codec can name the field.
    ctx.field = name;
    engine::FieldCodec<T>::Read(j[name], out, ctx);
}

// The fields both curves have.
template <typename Curve> void ReadCurve(const engine::Json& j, Curve& curve, engine::LoadContext& ctx)
{
    Read(j, "exponential", curve.exponential, ctx);
    Read(j, "quadratic", curve.quadratic, ctx);
    Read(j, "initialValue", curve.initialValue, ctx);
    Read(j, "increaseValue", curve.increaseValue, ctx);
    Read(j, "manualEntry", curve.manualEntry, ctx);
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
    // With exceptions turned off, bad JSON comes back as a discarded value, and the next line
    // reports it as a ContentError carrying the path.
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
        ReadCurve(c, cost, ctx);
        Read(c, "gamesPlayedThisBootBeforeAdsOffered", cost.gamesPlayedThisBootBeforeAdsOffered, ctx);
        Read(c, "attemptsWhilstAvailableBeforeUpgradeHint", cost.attemptsWhilstAvailableBeforeUpgradeHint, ctx);
    });
    ReadObject(j, "m_value", ctx, [&](const engine::Json& v) { ReadCurve(v, data->m_value, ctx); });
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
    if (auto shaped = ShapedCurve(c, level)) return Truncate(*shaped);
    // The linear step is a whole number of coins: the authored step rounds half to even.
    const int64_t step = static_cast<int64_t>(std::nearbyint(double(c.increaseValue)));
    // Initial 100 and an authored step of 2.5 make a step of 2, so level 3 costs 106. The sum is
    // done in integers, which keeps large prices exact.
    return c.initialValue + step * int64_t(level);
}

float UpgradeData::GetValue(int level, bool capped) const
{
    // With an internal cap at level 10, level 12 is worth what level 10 is.
    if (capped && m_levelCap.isCapped && m_levelCap.cappedInternal && level > m_levelCap.maxLevel)
        level = m_levelCap.maxLevel;
    const UpgradeValue& v = m_value;
    if (auto shaped = ShapedCurve(v, level)) return *shaped;
    return v.initialValue + v.increaseValue * float(level);
}

bool UpgradeData::IsAtLevelCap(int level) const
{
    // An internal cap never counts as reached here: it holds the value still while the level may
    // go on rising.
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
