/*
 * Keeps one joint key for all open records, replaced by a fresh random UUID on each NewJointKey
 * call.
 */
#include "analytics/OpenSchema.h"

#include "engine/net/Crypto.h"

namespace VLAnalytics
{
void OpenSchema::NewJointKey() { s_jointKey = engine::net::Crypto::RandomUuid(); }

void OpenSchema::ApplySpecialParams()
{
    BaseSchema::ApplySpecialParams();
    if (s_jointKey) SetDictValue<AnalyticParameterTypes::EventJointID>(*s_jointKey);
}
} // namespace VLAnalytics
