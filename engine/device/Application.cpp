/*
 * Answers where the game keeps its data and content, what machine it runs on, and which settings
 * apply to the process. The values live in file-level variables without locking. For both folders
 * a path that was set wins over the environment, which wins over a built-in search. The device id
 * is stored in the data folder, so changing that folder can change the id. Machine facts come from
 * Linux sources such as /proc, /sys and sysconf.
 */
#include "engine/device/Application.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <system_error>

#include "engine/device/Log.h"

namespace engine
{
namespace
{
std::filesystem::path s_persistentDataPath;
std::filesystem::path s_createdDataPath; // the folder last made sure to exist
std::filesystem::path s_contentPath;
NetworkReachability s_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
int s_targetFrameRate = -1;
bool s_headless = false;
std::optional<int> s_memoryOverrideMB;
std::filesystem::path s_identifierPath; // where s_identifier was read from or written to
std::string s_identifier;

constexpr size_t IDENTIFIER_LENGTH = 32;

std::string Trimmed(std::string text)
{
    auto isSpace = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(static_cast<unsigned char>(text.back()))) text.pop_back();
    size_t first = 0;
    while (first < text.size() && isSpace(static_cast<unsigned char>(text[first]))) ++first;
    return text.substr(first);
}

// Treats an unset variable like an empty one. The check is needed because a std::string must not
// be built from a null pointer.
std::string EnvOrEmpty(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Exactly 32 digits, lower case only; an id with capital A to F is refused.
bool IsIdentifier(const std::string& text)
{
    return text.size() == IDENTIFIER_LENGTH &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// Each 32-bit draw gives eight digits, lowest four bits first, so four draws fill the id. A draw
// ending in 0x1A adds "a" and then "1".
std::string NewIdentifier()
{
    std::random_device device;
    static const char* DIGITS = "0123456789abcdef";
    std::string id;
    while (id.size() < IDENTIFIER_LENGTH)
    {
        uint32_t bits = device();
        for (int i = 0; i < 8 && id.size() < IDENTIFIER_LENGTH; ++i, bits >>= 4) id += DIGITS[bits & 0xF];
    }
    return id;
}

// Tries XDG_DATA_HOME, then the usual share folder under HOME, then a folder in the working
// directory, which depends on where the game was started.
std::filesystem::path DefaultDataPath()
{
    // Relative values are not allowed for XDG variables; ignore them like other desktop programs do.
    std::filesystem::path xdg = EnvOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.is_absolute()) return xdg / "dartline";
    std::string home = EnvOrEmpty("HOME");
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / "dartline";
    std::error_code error;
    std::filesystem::path fallback = std::filesystem::current_path(error) / "dartline-data";
    Log::Warning("neither XDG_DATA_HOME nor HOME is set; keeping data in " + fallback.string());
    return fallback;
}
} // namespace

std::string Application::Version() { return "1.0.0"; }
std::string Application::CompanyName() { return "Dartline Games"; }
std::string Application::ProductName() { return "Dartline"; }
std::string Application::Identifier() { return "com.dartline.game"; }

// Creates the folder when the path differs from the last one that worked. A failure is not
// remembered, so the next call tries again, and the path is returned either way.
std::filesystem::path Application::PersistentDataPath()
{
    std::filesystem::path path = s_persistentDataPath.empty() ? DefaultDataPath() : s_persistentDataPath;
    if (path != s_createdDataPath)
    {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error)
            Log::Error("cannot create the data folder " + path.string() + ": " + error.message());
        else
            s_createdDataPath = path;
    }
    return path;
}

// An empty path brings back the default search.
void Application::SetPersistentDataPath(const std::filesystem::path& path) { s_persistentDataPath = path; }

namespace
{
// Whether path lies inside folder (both made absolute, symbolic links resolved where they exist).
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder)
{
    std::error_code error;
    const auto p = std::filesystem::weakly_canonical(path, error);
    const auto f = std::filesystem::weakly_canonical(folder, error);
    // Compares whole path components and not characters, so "/build2/game" does not count as
    // inside "/build".
    auto [folderEnd, pathAt] = std::mismatch(f.begin(), f.end(), p.begin(), p.end());
    // A path that could not be resolved comes back empty, and an empty folder would otherwise
    // match everything.
    return !f.empty() && folderEnd == f.end();
}

// The content a game finds by itself: installed beside the executable, or, for an executable in
// the build folder, the source folder's. A moved or installed game never reads a source folder
// that happens to be on the machine.
std::filesystem::path DefaultContentPath()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
    {
        Log::Error("content: the executable's own path is unknown (" + error.message() +
                   "); set DARTLINE_CONTENT to the content folder");
        return std::filesystem::path(DARTLINE_SOURCE_DIR) / "content";
    }
    // Removes "." and ".." by text alone, so the path reads plainly in the log even if the folder
    // does not exist.
    const std::filesystem::path installed = (executable.parent_path() / DARTLINE_INSTALLED_CONTENT).lexically_normal();
    if (std::filesystem::is_directory(installed, error)) return installed;
    if (IsInside(executable, DARTLINE_BINARY_DIR)) return std::filesystem::path(DARTLINE_SOURCE_DIR) / "content";
    Log::Error("content: none beside the executable (looked for " + installed.string() +
               "); set DARTLINE_CONTENT to the content folder");
    // Returned although it is missing, so later file errors show the place that was searched.
    return installed;
}
} // namespace

std::filesystem::path Application::ContentPath()
{
    if (!s_contentPath.empty()) return s_contentPath;
    // An explicit choice wins over what the game finds by itself, installed or not.
    std::string fromEnvironment = EnvOrEmpty("DARTLINE_CONTENT");
    if (!fromEnvironment.empty()) return fromEnvironment;
    // The search runs once per process and logs its errors once, while the two overrides above are
    // looked at on every call.
    static const std::filesystem::path s_found = DefaultContentPath();
    return s_found;
}

void Application::SetContentPath(const std::filesystem::path& path) { s_contentPath = path; }

// Reports the last value that was set; nothing here tests the network.
NetworkReachability Application::InternetReachability() { return s_reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { s_reachability = reachability; }

int Application::TargetFrameRate() { return s_targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) { s_targetFrameRate = framesPerSecond; }

bool Application::IsHeadless() { return s_headless; }
void Application::SetHeadless(bool headless) { s_headless = headless; }

// Read once and then kept. A missing, unreadable or blank entry gives "Desktop".
std::string Device::Model()
{
    static const std::string model = [] {
        std::ifstream file("/sys/devices/virtual/dmi/id/product_name");
        std::string line;
        if (file) std::getline(file, line);
        line = Trimmed(line);
        return line.empty() ? std::string("Desktop") : line;
    }();
    return model;
}

// Returns the override if there is one, and 0 when the system does not tell. 4194304 pages of 4096
// bytes give 16384.
int Device::SystemMemorySizeMB()
{
    if (s_memoryOverrideMB) return *s_memoryOverrideMB;
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long.
    long long megabytes = static_cast<long long>(pages) * pageSize / (1024 * 1024);
    return static_cast<int>(std::min<long long>(megabytes, std::numeric_limits<int>::max()));
}

// A negative value removes the override, while 0 is itself an override.
void Device::SetSystemMemorySizeMB(int megabytes)
{
    if (megabytes < 0)
        s_memoryOverrideMB.reset();
    else
        s_memoryOverrideMB = megabytes;
}

// Looks in memory, then in the file, and makes a new id if neither has a valid one.
std::string Device::UniqueIdentifier()
{
    std::filesystem::path file = Application::PersistentDataPath() / "device_id";
    // The remembered id counts only for the file it belongs to, so a new data folder leads to a
    // fresh look.
    if (file == s_identifierPath && !s_identifier.empty()) return s_identifier;

    std::string stored;
    {
        std::ifstream in(file);
        if (in) std::getline(in, stored);
    }
    stored = Trimmed(stored);
    if (IsIdentifier(stored))
    {
        s_identifierPath = file;
        s_identifier = stored;
        return s_identifier;
    }
    // A missing or blank file is normal on a first run and gives no warning.
    if (!stored.empty())
        Log::Warning("the device id in " + file.string() + " is not valid; making a new one");

    // Written beside and renamed into place, so a crash never leaves half an id behind.
    std::string id = NewIdentifier();
    // In the same folder, so the rename stays within one file system and replaces the old file in
    // one step.
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    bool written = false;
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        // Closed before the check, because buffered text may fail to reach the disk only at this
        // point.
        out.close();
        written = static_cast<bool>(out);
    }
    std::error_code error;
    if (written) std::filesystem::rename(temporary, file, error);
    if (!written || error)
    {
        std::filesystem::remove(temporary, error);
        Log::Error("cannot store the device id in " + file.string() + "; it will change on the next run");
    }
    // Remembered even if storing failed, so the id stays the same for the rest of this run.
    s_identifierPath = file;
    s_identifier = id;
    return s_identifier;
}

// Drawn on first use and kept until the process ends. It is not stored, so each run gets its own.
std::string Device::AnalyticsSessionId()
{
    static const std::string id = [] {
        std::random_device device;
        // 63 bits, so the id also reads back as a positive signed 64-bit number.
        uint64_t value = (static_cast<uint64_t>(device()) << 32 | device()) & 0x7FFFFFFFFFFFFFFFull;
        return std::to_string(value);
    }();
    return id;
}
} // namespace engine
