/*
 * Fills a new record with the common entries and restamps its type and submission time whenever
 * the data is read. Derived constructors can then add their own parameters, since this one has
 * already run.
 */
#include "analytics/BaseSchema.h"

#include "analytics/AnalyticsJson.h"
#include "analytics/VendorID.h"
#include "engine/device/Application.h"
#include "engine/loop/Time.h"

#include <charconv>

namespace VLAnalytics
{
namespace
{
int64_t SessionId()
{
    std::string text = engine::Device::AnalyticsSessionId();
    // Stays 0 when the text is empty, does not start with a number or overflows; "12ab" gives 12.
    int64_t id = 0;
    std::from_chars(text.data(), text.data() + text.size(), id);
    return id;
}
} // namespace

BaseSchema::BaseSchema(std::string eventName) : m_eventName(std::move(eventName))
{
    using namespace AnalyticParameterTypes;
    // The cast matters: SetDictValue ignores a value whose type is not exactly int64_t here.
    SetDictValue<EventInfoCreated>(int64_t(engine::Clock::UtcNowMilliseconds()));
    // Whole hours, truncated toward zero (+5:30 gives 5, -3:30 gives -3).
    SetDictValue<EventInfoTimezoneOffset>(int32_t(engine::Clock::UtcOffsetMinutes() / 60));
    SetDictValue<AppSessionID>(SessionId());
    SetDictValue<GameInfoID>(engine::Application::CompanyName() + "." + engine::Application::ProductName());
    SetDictValue<GameVendorID>(VendorID::get());
}

void BaseSchema::ApplySpecialParams()
{
    using namespace AnalyticParameterTypes;
    SetDictValue<EventInfoType>(m_eventName);
    SetDictValue<EventInfoSubmitted>(int64_t(engine::Clock::UtcNowMilliseconds()));
}

// The reference points into the record, so a later read changes the submission time seen through
// it.
const VLCore::SaveTable& BaseSchema::GetDataDictionary()
{
    ApplySpecialParams();
    return m_dataDict;
}

VLCore::SaveTable BaseSchema::GetDataHastable()
{
    ApplySpecialParams();
    return m_dataDict;
}

std::string BaseSchema::GetDataDictionaryAsJson() { return AnalyticsJson::FromValue(VLCore::SaveValue(GetDataDictionary())).dump(); }
} // namespace VLAnalytics
