/*
 * Checks where the application keeps its data, how the device id is stored there, and what the
 * device and application report by default. The data path and the XDG_DATA_HOME variable are
 * shared by the whole process, so the fixture saves and restores the variable and clears the path
 * after each test. The files land in a temporary folder, apart from the user's own data.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <regex>

#include "engine/device/Application.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace
{
class ApplicationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        // The value is copied because setenv may invalidate the pointer from getenv. An empty
        // optional records that the variable was unset, which differs from set but empty.
        if (xdg != nullptr) m_savedXdg = xdg;
    }
    void TearDown() override
    {
        Application::SetPersistentDataPath({});
        if (m_savedXdg)
            setenv("XDG_DATA_HOME", m_savedXdg->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    testing_support::TempFolder m_folder{"dartline-app"};
    // Members are initialised in the order of declaration, so m_folder must stay above m_dir.
    const std::filesystem::path m_dir = m_folder.Path();
    std::optional<std::string> m_savedXdg;
};
} // namespace

TEST_F(ApplicationTest, DataFolderComesFromTheSettingThenTheEnvironmentAndIsCreated)
{
    setenv("XDG_DATA_HOME", (m_dir / "xdg").c_str(), 1);
    EXPECT_EQ(Application::PersistentDataPath(), m_dir / "xdg" / "dartline");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "xdg" / "dartline"));

    // XDG_DATA_HOME is still set here, so this shows that an explicit path takes precedence over
    // it.
    Application::SetPersistentDataPath(m_dir / "set" / "deep");
    EXPECT_EQ(Application::PersistentDataPath(), m_dir / "set" / "deep");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "set" / "deep"));

    // A relative XDG_DATA_HOME is not valid and falls back to the home folder.
    Application::SetPersistentDataPath({});
    setenv("XDG_DATA_HOME", "relative/dir", 1);
    std::optional<std::string> savedHome;
    if (const char* home = std::getenv("HOME")) savedHome = home;
    // HOME is redirected as well, otherwise the fallback would create folders in the real home. It
    // is put back in this test because the fixture restores only XDG_DATA_HOME.
    setenv("HOME", (m_dir / "home").c_str(), 1);
    EXPECT_EQ(Application::PersistentDataPath(), m_dir / "home" / ".local" / "share" / "dartline");
    EXPECT_TRUE(std::filesystem::is_directory(m_dir / "home" / ".local" / "share" / "dartline"));
    if (savedHome)
        setenv("HOME", savedHome->c_str(), 1);
    else
        unsetenv("HOME");
}

TEST_F(ApplicationTest, UniqueIdentifierIsMadeOnceAndReadBack)
{
    Application::SetPersistentDataPath(m_dir / "a");
    std::string id = Device::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(Device::UniqueIdentifier(), id);
    std::ifstream in(m_dir / "a" / "device_id");
    std::string stored;
    std::getline(in, stored);
    EXPECT_EQ(stored, id);

    // Another installation gets its own id; an id already on disk is taken as it stands.
    Application::SetPersistentDataPath(m_dir / "b");
    // Changing the data path within one run must yield the id of the new folder, not one
    // remembered from the old.
    EXPECT_NE(Device::UniqueIdentifier(), id);
    std::filesystem::create_directories(m_dir / "c");
    std::ofstream(m_dir / "c" / "device_id") << "0123456789abcdef0123456789abcdef\n";
    Application::SetPersistentDataPath(m_dir / "c");
    EXPECT_EQ(Device::UniqueIdentifier(), "0123456789abcdef0123456789abcdef");

    // A damaged file is replaced by a fresh valid id.
    std::filesystem::create_directories(m_dir / "d");
    std::ofstream(m_dir / "d" / "device_id") << "not an id";
    Application::SetPersistentDataPath(m_dir / "d");
    std::string fresh = Device::UniqueIdentifier();
    EXPECT_TRUE(std::regex_match(fresh, std::regex("[0-9a-f]{32}"))) << fresh;
}

TEST_F(ApplicationTest, DeviceFiguresAndDefaults)
{
    EXPECT_EQ(Application::Version(), "1.0.0");
    EXPECT_EQ(Application::Identifier(), "com.dartline.game");
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    EXPECT_FALSE(Device::Model().empty());

    // Pages times page size, in whole megabytes: 2097152 pages of 4096 bytes give 8192.
    long machine = sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGE_SIZE) / (1024 * 1024);
    EXPECT_EQ(Device::SystemMemorySizeMB(), machine);
    Device::SetSystemMemorySizeMB(512);
    EXPECT_EQ(Device::SystemMemorySizeMB(), 512);
    // A negative size removes the override and brings the machine's own figure back.
    Device::SetSystemMemorySizeMB(-1);
    EXPECT_EQ(Device::SystemMemorySizeMB(), machine);

    std::string session = Device::AnalyticsSessionId();
    EXPECT_TRUE(std::regex_match(session, std::regex("[0-9]+"))) << session;
    EXPECT_EQ(Device::AnalyticsSessionId(), session);
}
