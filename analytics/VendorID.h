#pragma once
#include <string>

namespace VLAnalytics
{
// The id every record names its device by: made once and kept in the save store.
class VendorID
{
public:
    static std::string get();
    // The id made for a device identifier: its MD5 digest in upper-case hex, or, for "n/a", the
    // generated prefix followed by the digest of the current time and a random number.
    static std::string FromDeviceIdentifier(const std::string& deviceIdentifier);
    // The prefix of ids made for devices without a usable unique identifier.
    static std::string GeneratedPrefix();
    // Forgets the id held for a run without a save store (tests).
    static void ResetProcessCache();
};
} // namespace VLAnalytics
