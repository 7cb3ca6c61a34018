#pragma once

namespace VLAnalytics
{
class BaseSchema;

// Base of the structured-record providers.
class BaseProvider
{
public:
    virtual ~BaseProvider() = default;
    virtual void StartSession() {}
    virtual void FlushSession() {}
    virtual void LogEventInternal(BaseSchema& baseSchema) = 0;
    virtual void AppSuspendHasBegun(bool suspend) {}
};
} // namespace VLAnalytics
