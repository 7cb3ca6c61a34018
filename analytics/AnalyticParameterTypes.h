/*
 * Describes the parameters of a structured record as types, so that a parameter's name and
 * accepted value type are fixed at compile time. A macro stamps out one small class per parameter,
 * and TypesPool keeps one shared instance of each class that has been asked for. BaseSchema names
 * a parameter as a template argument, compares the value's type with the class's ValueType while
 * compiling, and gets the wire name from the pooled instance through GetParameterType. The
 * generated classes hold no state, so a single instance can serve every record.
 */
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace VLAnalytics
{
// The value type a record parameter accepts.
enum class AnalyticParameterValueType { Text, Int32, Int64, Float, Bool };

// One parameter a structured record may carry: its wire name and the type of value it takes.
class AnalyticParameterType
{
public:
    // TypesPool owns the instances through base pointers, so destroying the pool needs this
    // destructor to be virtual.
    virtual ~AnalyticParameterType() = default;
    // The generated classes build a fresh string from WIRE_NAME on each call; code that knows the
    // class at compile time can read WIRE_NAME without that copy.
    virtual std::string Name() const = 0;
    // Tells the value type at run time, for code that holds only a base reference; the
    // compile-time counterpart is ValueType in the generated classes.
    virtual AnalyticParameterValueType Type() const = 0;
};

// The whole family of record parameters, one class each, and the registry that holds one
// instance of every class.
namespace AnalyticParameterTypes
{
// CLASS is the C++ name, WIRE the key written into the record, VALUE the C++ type accepted and
// KIND the enumerator for that type. VALUE and KIND are given separately, so each use must keep
// them in step: int32_t with Int32, int64_t with Int64. For example, AppAdBid gets ValueType
// float, WIRE_NAME "app_ad_bid_usd" and a Type() of Float. BaseSchema tests ValueType for exact
// equality, so a double given for AppAdBid is not stored.
#define VL_ANALYTIC_PARAMETER(CLASS, WIRE, VALUE, KIND)                                                                \
    class CLASS final : public AnalyticParameterType                                                                   \
    {                                                                                                                  \
    public:                                                                                                            \
        using ValueType = VALUE;                                                                                       \
        static constexpr const char* WIRE_NAME = WIRE;                                                                 \
        std::string Name() const override { return WIRE_NAME; }                                                        \
        AnalyticParameterValueType Type() const override { return AnalyticParameterValueType::KIND; }                  \
    };

// text
VL_ANALYTIC_PARAMETER(AppActionContext, "app_action_context", std::string, Text)
VL_ANALYTIC_PARAMETER(AppActionType, "app_action_type", std::string, Text)
VL_ANALYTIC_PARAMETER(AppAdContext, "app_ad_context", std::string, Text)
VL_ANALYTIC_PARAMETER(AppAdProvider, "app_ad_provider", std::string, Text)
VL_ANALYTIC_PARAMETER(AppAdType, "app_ad_type", std::string, Text)
VL_ANALYTIC_PARAMETER(EventInfoType, "event_info_type", std::string, Text)
VL_ANALYTIC_PARAMETER(EventJointID, "event_join_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameCurrencyContext, "game_currency_context", std::string, Text)
VL_ANALYTIC_PARAMETER(GameCurrencyType, "game_currency_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameDeviceCountry, "game_device_country", std::string, Text)
VL_ANALYTIC_PARAMETER(GameDeviceModel, "game_device_model", std::string, Text)
VL_ANALYTIC_PARAMETER(GameDeviceOS, "game_device_os", std::string, Text)
VL_ANALYTIC_PARAMETER(GameDevicePlatform, "game_device_platform", std::string, Text)
VL_ANALYTIC_PARAMETER(GameDeviceProcessorType, "game_device_processor_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameDeviceType, "game_device_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameDeviceVersion, "game_device_version", std::string, Text)
VL_ANALYTIC_PARAMETER(GameInfoID, "game_info_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameItemContext, "game_item_context", std::string, Text)
VL_ANALYTIC_PARAMETER(GameItemType, "game_item_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameLevelContext, "game_level_context", std::string, Text)
VL_ANALYTIC_PARAMETER(GameLevelID, "game_level_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameLevelType, "game_level_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GamePlayerID, "game_player_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameSegmentId, "game_segment_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageContext, "game_stage_context", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageEnvObjectID, "game_stage_env_object_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageEnvObjectType, "game_stage_env_object_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageID, "game_stage_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageItem, "game_stage_item", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageOutcome, "game_stage_outcome", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStagePlayerObjectID, "game_stage_player_object_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStagePlayerObjectType, "game_stage_player_object_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageRewardID, "game_stage_reward_id", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageRewardType, "game_stage_reward_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameStageType, "game_stage_type", std::string, Text)
VL_ANALYTIC_PARAMETER(GameVendorID, "game_vendor_id", std::string, Text)

// 32-bit integer
VL_ANALYTIC_PARAMETER(AppActionValue, "app_action_value", int32_t, Int32)
VL_ANALYTIC_PARAMETER(AppAdValue, "app_ad_value", int32_t, Int32)
VL_ANALYTIC_PARAMETER(EventInfoTimezoneOffset, "event_info_timezone_offset", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameDeviceScreenHeight, "game_device_screen_height", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameDeviceScreenWidth, "game_device_screen_width", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameDeviceSystemMemory, "game_device_system_memory", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameItemValue, "game_item_value", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameLevelValue, "game_level_value", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStageBalance, "game_stage_balance", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStageCount, "game_stage_count", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStageEnvObjectCount, "game_stage_env_object_count", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStageEnvObjectDamage, "game_stage_env_object_damage", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStageEnvObjectHealth, "game_stage_env_object_health", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStagePlayerObjectCount, "game_stage_player_object_count", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStagePlayerObjectDamage, "game_stage_player_object_damage", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStagePlayerObjectHealth, "game_stage_player_object_health", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStagePosition, "game_stage_position", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStageScore, "game_stage_score", int32_t, Int32)
VL_ANALYTIC_PARAMETER(GameStageValue, "game_stage_value", int32_t, Int32)

// 64-bit integer
VL_ANALYTIC_PARAMETER(AppSessionID, "app_session_id", int64_t, Int64)
VL_ANALYTIC_PARAMETER(AppTransactionID, "app_transaction_id", int64_t, Int64)
VL_ANALYTIC_PARAMETER(EventInfoCreated, "event_info_created", int64_t, Int64)
VL_ANALYTIC_PARAMETER(EventInfoSubmitted, "event_info_submitted", int64_t, Int64)
VL_ANALYTIC_PARAMETER(GameCurrencyAdjustment, "game_currency_adjustment", int64_t, Int64)
VL_ANALYTIC_PARAMETER(GameCurrencyBalance, "game_currency_balance", int64_t, Int64)
VL_ANALYTIC_PARAMETER(GameStageDuration, "game_stage_duration", int64_t, Int64)

// float
VL_ANALYTIC_PARAMETER(AppAdBid, "app_ad_bid_usd", float, Float)
VL_ANALYTIC_PARAMETER(GameDeviceScreenDPI, "game_device_screen_dpi", float, Float)
VL_ANALYTIC_PARAMETER(GameDeviceScreenSize, "game_device_screen_size", float, Float)
VL_ANALYTIC_PARAMETER(GameStageDistance, "game_stage_distance", float, Float)
VL_ANALYTIC_PARAMETER(GameStageProgression, "game_stage_progression", float, Float)

// bool
VL_ANALYTIC_PARAMETER(GameStageRewardUsed, "game_stage_reward_used", bool, Bool)

#undef VL_ANALYTIC_PARAMETER

// The registry (s_typesPool): one instance per parameter class, made on first request.
class TypesPool
{
public:
    // Finds the instance for T or makes it, so later calls with the same T return the same object.
    // T must derive from AnalyticParameterType and have a default constructor, as the generated
    // classes do. The reference stays valid until the pool is destroyed at process exit, because
    // entries are never removed and each object is held by its own pointer, which map growth does
    // not move.
    template <typename T> static const T& Get()
    {
        auto& pool = s_typesPool();
        auto it = pool.find(std::type_index(typeid(T)));
        // emplace returns an iterator and a flag; the iterator is taken so that a new entry and a
        // found one reach the cast below in the same way.
        if (it == pool.end()) it = pool.emplace(std::type_index(typeid(T)), std::make_unique<T>()).first;
        // No run-time check is needed: the key for T is only ever paired with an object made as T.
        return static_cast<const T&>(*it->second);
    }

private:
    // Keeping the map inside a function means it is built on first use, so a parameter requested
    // during static initialization elsewhere still finds a constructed map.
    static std::map<std::type_index, std::unique_ptr<AnalyticParameterType>>& s_typesPool()
    {
        static std::map<std::type_index, std::unique_ptr<AnalyticParameterType>> pool;
        return pool;
    }
};

// T cannot be deduced from an argument, so callers have to give it explicitly.
template <typename T> const T& GetParameterType() { return TypesPool::Get<T>(); }
} // namespace AnalyticParameterTypes
} // namespace VLAnalytics
