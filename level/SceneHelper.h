#pragma once
#include <string>

enum class LoadSceneMode
{
    Single,   // replaces every loaded scene
    Additive, // joins the loaded scenes
};

// Scene utilities over the engine's scene loading.
class SceneHelper
{
public:
    // Loads the active scene again by its name, replacing all loaded scenes.
    static void ReloadScene();
    // Loads the named scene in the given mode when it is part of the build; false otherwise.
    static bool LoadSceneByName(const std::string& m_name, LoadSceneMode mode);
    // Whether a scene of that name can be loaded.
    static bool IsSceneValid(const std::string& m_name);
    // Starts the unload of a loaded scene of that name; false when none is loaded.
    static bool UnloadScene(const std::string& m_name);
};
