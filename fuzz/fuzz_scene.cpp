// One scene file through the content loader: JSON, objects and their fields, references by
// path, template instances (the shipped templates are there to be named) and bound actions. A
// scene that loads is unloaded again in the next frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/RegisterAll.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/loop/Time.h"

namespace
{
engine::App* s_app = nullptr;
std::filesystem::path s_sceneFile;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A content folder of its own: the shipped folders, and a scenes folder for the input.
    char pattern[] = "/tmp/fuzz_scene_XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    const std::filesystem::path root = pattern;
    const std::filesystem::path shipped = std::filesystem::path(DARTLINE_SOURCE_DIR) / "content";
    for (const auto& entry : std::filesystem::directory_iterator(shipped))
        if (entry.path().filename() != "scenes")
            std::filesystem::create_symlink(entry.path(), root / entry.path().filename());
    std::filesystem::create_directory(root / "scenes");
    s_sceneFile = root / "scenes" / "Fuzz.json";

    engine::Log::SetMuted(true);
    engine::Application::SetHeadless(true);
    engine::Application::SetContentPath(root);
    engine::Application::SetPersistentDataPath(root / "data");
    dartline::RegisterAllComponents();
    engine::Project::Instance().Load();
    engine::Time::UseFixedFrameTime(1.0 / 60.0);
    s_app = new engine::App(); // lives for the whole run, as the game's does
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::ofstream(s_sceneFile, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                          std::streamsize(size));
    if (s_app->LoadSceneNow("Fuzz")) s_app->UnloadScene("Fuzz");
    s_app->Step();
    engine::ContentLoader::ClearCache();
    return 0;
}
