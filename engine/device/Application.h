#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine
{
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// What the application and the device it runs on report about themselves.
class Application
{
public:
    static std::string Version();      // the game's version text
    static std::string CompanyName();
    static std::string ProductName();
    static std::string Identifier();   // the application id, e.g. "com.company.product"

    // The persistent data folder: --data-dir, else $XDG_DATA_HOME/dartline, else ~/.local/share/dartline.
    // Created on first use.
    static std::filesystem::path PersistentDataPath();
    // An empty path goes back to the default folder.
    static void SetPersistentDataPath(const std::filesystem::path& path);

    // The folder content/ is read from: the one set, else $DARTLINE_CONTENT, else the content
    // installed beside the executable (../share/dartline/content from its folder), else, for an
    // executable inside the build folder only, the source tree's.
    static std::filesystem::path ContentPath();
    // An empty path goes back to the default folder.
    static void SetContentPath(const std::filesystem::path& path);

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability); // tests and the platform

    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static bool IsHeadless();
    static void SetHeadless(bool headless);
};

class Device
{
public:
    static std::string Model();
    static int SystemMemorySizeMB();
    // Overrides what the machine reports (tests); a negative value goes back to the machine's figure.
    static void SetSystemMemorySizeMB(int megabytes);
    // 32 lowercase hex digits, stable per installation: made once and kept in the data folder's
    // device_id file.
    static std::string UniqueIdentifier();
    static std::string AnalyticsSessionId(); // fixed for the life of the process
};
} // namespace engine
