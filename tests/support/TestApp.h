#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/loop/App.h"
#include "tests/support/TempFolder.h"

namespace testing_support
{
// A folder that is removed again with everything in it.
class TempDir : public testing_support::TempFolder
{
public:
    std::filesystem::path operator/(const std::string& name) const { return Path() / name; }
};

// A headless app on a fresh data folder, stepping 1/60 s frames. Tests may point content at a
// folder of their own with UseTempContent() and write files into it with WriteContent().
class AppTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void RunFrames(int frames);
    // Runs frames until the condition holds or maxFrames have run; returns the condition.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 600);
    void UseTempContent();
    void WriteContent(const std::string& relativePath, const nlohmann::json& content);
    engine::App& App() { return *m_app; }
    const std::filesystem::path& DataDir() const { return m_data.Path(); }

    std::unique_ptr<engine::App> m_app;

private:
    TempDir m_data;
    std::unique_ptr<TempDir> m_content;
    std::filesystem::path m_previousContent;
};
} // namespace testing_support
