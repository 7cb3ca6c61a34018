/*
 * Gives each test its own app and data folder, then puts the process-wide paths, preferences,
 * content cache and project back for the next test.
 */
#include "tests/support/TestApp.h"

#include <fstream>

#include "engine/content/ContentLoader.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/loop/Time.h"
#include "engine/prefs/Preferences.h"

namespace testing_support
{
void AppTest::SetUp()
{
    m_previousContent = engine::Application::ContentPath();
    engine::Application::SetPersistentDataPath(m_data.Path());
    // Follows the path change so that preferences opened from now on belong to the fresh folder.
    engine::Preferences::ResetShared();
    engine::Time::UseFixedFrameTime(1.0 / 60.0);
    m_app = std::make_unique<engine::App>();
}

void AppTest::TearDown()
{
    // The app goes first, while the paths it ran with are still set.
    m_app.reset();
    engine::Preferences::ResetShared();
    engine::Application::SetContentPath(m_previousContent);
    engine::Application::SetPersistentDataPath({}); // back to the default folder
    engine::ContentLoader::ClearCache();
    engine::Project::Instance().Load();
}

void AppTest::RunFrames(int frames)
{
    for (int i = 0; i < frames; ++i) m_app->Step();
}

// Tests before each step and once after the last, so a condition that already holds costs no
// frame.
bool AppTest::RunUntil(const std::function<bool()>& condition, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i)
    {
        if (condition()) return true;
        m_app->Step();
    }
    return condition();
}

void AppTest::UseTempContent()
{
    m_content = std::make_unique<TempDir>();
    engine::Application::SetContentPath(m_content->Path());
    engine::ContentLoader::ClearCache();
}

void AppTest::WriteContent(const std::string& relativePath, const nlohmann::json& content)
{
    // Writes under the current content path; call UseTempContent() first to spare the real
    // content.
    auto path = engine::Application::ContentPath() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << content.dump(2);
    engine::ContentLoader::ClearCache();
}
} // namespace testing_support
