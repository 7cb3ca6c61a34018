#pragma once

namespace VLHaptics
{
// A platform back end of the haptics service.
class HapticsBase
{
public:
    virtual ~HapticsBase() = default;
    virtual bool IsSupported() = 0;
    virtual void Trigger(int type) = 0;
};
} // namespace VLHaptics
