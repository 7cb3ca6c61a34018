/*
 * Loads, reloads and unloads scenes by name through the engine's App. Loading first checks the
 * name against the scene files on disk, and a reload is a Single load of the active scene's own
 * name.
 */
#include "level/SceneHelper.h"

#include <filesystem>

#include "engine/content/ContentLoader.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/scene/Scene.h"

void SceneHelper::ReloadScene()
{
    engine::App& app = engine::App::Current();
    engine::Scene* active = app.ActiveScene();
    if (!active) return;
    LoadSceneByName(active->Name(), LoadSceneMode::Single);
}

bool SceneHelper::LoadSceneByName(const std::string& m_name, LoadSceneMode mode)
{
    // Checked before anything is unloaded, so a bad name leaves the loaded scenes as they were.
    if (!IsSceneValid(m_name)) return false;
    engine::App& app = engine::App::Current();
    if (mode == LoadSceneMode::Single)
    {
        for (engine::Scene* scene : app.LoadedScenes()) app.UnloadScene(scene->Name());
        // The new scene becomes active only once the load hands it over; a null scene changes
        // nothing.
        app.LoadSceneAdditive(m_name, [&app](engine::Scene* loaded) {
            if (loaded) app.SetActiveScene(loaded);
        });
    }
    else app.LoadSceneAdditive(m_name);
    return true;
}

bool SceneHelper::IsSceneValid(const std::string& m_name)
{
    // Names come from the level tables; anything that could leave the scene folder is no scene.
    if (m_name.empty() || m_name.find('/') != std::string::npos || m_name.find('\\') != std::string::npos ||
        m_name.find("..") != std::string::npos)
        return false;
    // With an error code passed in, a filesystem error gives false rather than an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(engine::ContentLoader::ScenePath(m_name), error);
}

bool SceneHelper::UnloadScene(const std::string& m_name)
{
    engine::App& app = engine::App::Current();
    if (!app.GetScene(m_name)) return false;
    app.UnloadScene(m_name);
    return true;
}
