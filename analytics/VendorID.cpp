/*
 * Makes the device's id and keeps it stable. With a save store, get() returns the stored id, or
 * makes one and stores it if there is none; without a store it holds one in the process. An id
 * digested from a device identifier comes out the same each time, but a generated one depends on
 * time and chance, so it has to be kept.
 */
#include "analytics/VendorID.h"

#include "analytics/AnalyticsSaveData.h"
#include "core/save/BucketDevice.h"
#include "core/save/SaveDataManager.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/device/Random.h"
#include "engine/loop/Time.h"
#include "engine/net/Crypto.h"
#include "engine/net/Encoding.h"

#include <cstdio>

namespace VLAnalytics
{
namespace
{
std::string s_processVendorId; // only used while no save store is set

std::string DigestText(const std::string& text)
{
    return engine::net::Encoding::HexUpper(engine::net::Crypto::Md5(text));
}
} // namespace

std::string VendorID::FromDeviceIdentifier(const std::string& device)
{
    if (device != "n/a") return DigestText(device);
    char random[32];
    std::snprintf(random, sizeof(random), "%.7g", double(engine::Random::Value()));
    // Both parts are joined as text before the digest: time 1000 and random 0.5 give the digest of
    // "10000.5".
    return GeneratedPrefix() + DigestText(std::to_string(engine::Clock::UtcNowMilliseconds()) + random);
}

std::string VendorID::GeneratedPrefix() { return engine::Application::Identifier() + ":"; }

void VendorID::ResetProcessCache() { s_processVendorId.clear(); }

std::string VendorID::get()
{
    VLCore::SaveDataManager* store = AnalyticsSaveData::Get();
    if (!store)
    {
        // Empty means not made yet, so later calls return the same id and the warning is not
        // repeated unless the cache is reset.
        if (s_processVendorId.empty())
        {
            s_processVendorId = FromDeviceIdentifier(engine::Device::UniqueIdentifier());
            engine::Log::Warning("analytics: no save store; the vendor id is kept for this run only");
        }
        return s_processVendorId;
    }
    std::string stored = store->GetString(VLCore::BucketDevice::KEY_VENDOR_ID);
    if (!stored.empty()) return stored;
    std::string made = FromDeviceIdentifier(engine::Device::UniqueIdentifier());
    store->SetString(VLCore::BucketDevice::KEY_VENDOR_ID, "", made);
    return made;
}
} // namespace VLAnalytics
