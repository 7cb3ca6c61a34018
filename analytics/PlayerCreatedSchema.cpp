/*
 * Gathers the device's properties and stores them all in the constructor. Some come from the
 * arguments, some from the engine's device calls and some from uname; the screen diagonal is
 * worked out here and also decides the device type.
 */
#include "analytics/PlayerCreatedSchema.h"

#include "core/save/BucketBase.h"
#include "engine/device/Application.h"

#include <sys/utsname.h>

#include <cmath>

namespace VLAnalytics
{
PlayerCreatedSchema::PlayerCreatedSchema(const std::string& countryCode, const std::vector<std::string>& segmentIDs,
                                         const Screen& screen)
    : BaseSchema("player_created")
{
    using namespace AnalyticParameterTypes;
    // Zeroed first, so the texts read below are empty if uname fails without writing them.
    utsname system{};
    uname(&system);
    std::string segments;
    // The comma goes in only once there is text before it: "a" and "b" give "a,b", and no ids give
    // an empty text.
    for (const auto& id : segmentIDs) segments += (segments.empty() ? "" : ",") + id;
    float width = float(screen.widthPixels);
    float height = float(screen.heightPixels);
    // Pixels divided by dots per inch give inches: 1080 x 1920 at 320 dpi is about 2203 / 320 =
    // 6.9, a tablet. An unknown dpi of 0 gives 0, and so "MOBILE".
    float diagonal = screen.dpi > 0 ? std::sqrt(width * width + height * height) / screen.dpi : 0.0f;

    SetDictValue<GameDevicePlatform>("android");
    // The framework's version, the one the save store and the use statistics record, not the game's.
    SetDictValue<GameDeviceVersion>(VLCore::BucketBase::FRAMEWORK_VERSION);
    SetDictValue<GameDeviceModel>(engine::Device::Model());
    SetDictValue<GameDeviceOS>(std::string(system.sysname) + " " + system.release);
    SetDictValue<GameDeviceScreenDPI>(screen.dpi);
    SetDictValue<GameDeviceScreenHeight>(int32_t(screen.heightPixels));
    SetDictValue<GameDeviceScreenWidth>(int32_t(screen.widthPixels));
    SetDictValue<GameDeviceSystemMemory>(int32_t(engine::Device::SystemMemorySizeMB()));
    SetDictValue<GameDeviceProcessorType>(std::string(system.machine));
    SetDictValue<GameDeviceCountry>(countryCode);
    SetDictValue<GameSegmentId>(segments);
    SetDictValue<GameDeviceScreenSize>(diagonal);
    SetDictValue<GameDeviceType>(diagonal > TABLET_DIAGONAL_INCHES ? "TABLET" : "MOBILE");
}
} // namespace VLAnalytics
