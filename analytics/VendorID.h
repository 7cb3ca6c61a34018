#pragma once
#include <string>

namespace VLAnalytics
{
// The id every record names its device by: made once and kept in the save store.
class VendorID
{
public:
    static std::string get();
    // The prefix of ids made for devices without a usable unique identifier.
    static std::string GeneratedPrefix();
    // Forgets the id held for a run without a save store (tests).
    static void ResetProcessCache();
};
} // namespace VLAnalytics
