#pragma once
#include "analytics/BaseSchema.h"

#include <optional>
#include <string>

namespace VLAnalytics
{
// A record that stays open (and may be updated) until it is closed or the session flushes.
// Open records carry the joint key of the latest opening, which ties together the records
// opened around the same moment.
class OpenSchema : public BaseSchema
{
public:
    using BaseSchema::BaseSchema;

    static const std::optional<std::string>& JointKey() { return s_jointKey; }
    static void NewJointKey();

protected:
    // Adds "event_join_id" when a joint key exists.
    void ApplySpecialParams() override;

private:
    static inline std::optional<std::string> s_jointKey;
};
} // namespace VLAnalytics
