#pragma once
#include <filesystem>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Vector3.h"

namespace engine
{
class App;
class Scene;
class SceneObject;
class Transform;

// Builds scenes and templates from the JSON files under content/.
//   content/scenes/NAME.json        {"objects": [OBJECT, ...]}
//   content/RESOURCE/PATH.json      {"root": OBJECT}                       (a template)
// OBJECT: {"name", "active", "tag", "layer" (name or number), "position", "rotation" (Euler
// degrees), "scale", "components": [{"type": "Name", field: value, ...}], "children": [...]}
// or a template instance: {"template": "Prefabs/Thing", "name", "position", ..., "overrides":
// {"Child/Path": {"active": false, "components": {"Type": {field: value}}}}, "children": [...]}.
// A broken file is reported with the file, the object path and the field at fault, and loading
// it leaves nothing behind.
class ContentLoader
{
public:
    static bool LoadScene(App& app, const std::string& sceneName, Scene& scene);
    // Copies a template into the scene; null (and a log line) when it is missing or broken.
    static SceneObject* Instantiate(const std::string& resourcePath, Transform* parent = nullptr);
    static bool TemplateExists(const std::string& resourcePath);
    static std::filesystem::path ScenePath(const std::string& sceneName);
    static std::filesystem::path ResourcePath(const std::string& resourcePath);
    // Forgets cached template files (tests that write content).
    static void ClearCache();
    // The reason the last load failed, for tests and tools.
    static const std::string& LastError();
};

SceneObject* Instantiate(const std::string& resourcePath, Transform* parent = nullptr);
SceneObject* Instantiate(const std::string& resourcePath, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
} // namespace engine
