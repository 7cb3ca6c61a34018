/*
 * Loads animation clips and controllers from JSON by name and keeps them, so callers asking for
 * the same name share one object. A request tries the cache, then checks the name, reads the file
 * and builds the object through its type's FromJson. The result is stored after all of that has
 * succeeded, so a name that threw is read again on the next request.
 */
#include "engine/anim/AnimationLibrary.h"

#include <fstream>

#include "engine/device/Application.h"

namespace engine
{
namespace
{
// Names come from content; keep them inside the content folder.
void CheckName(const std::string& name, const std::string& display)
{
    // The ".." test looks at the whole name, so "walk..fast" is refused as well as "../walk"; a
    // subfolder such as "enemies/walk" passes.
    bool bad = name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
               name.find("..") != std::string::npos;
    if (bad) throw ContentError(display, "", "", "not a valid content name");
}

Json ReadFile(const std::string& relative, LoadContext& ctx)
{
    auto path = Application::ContentPath() / relative;
    std::ifstream in(path);
    if (!in) ctx.Fail("file not found (" + path.string() + ")");
    try
    {
        return Json::parse(in);
    }
    catch (const std::exception& e)
    {
        ctx.Fail(std::string("not valid JSON: ") + e.what());
    }
}

// Reads relative (a file named by name) once into cache through T::FromJson.
template <typename T>
std::shared_ptr<T> LoadOnce(std::map<std::string, std::shared_ptr<T>>& cache, const std::string& name,
                            const std::string& relative)
{
    // A cached name passed the check before it was stored.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    CheckName(name, relative);
    LoadContext ctx;
    ctx.file = relative;
    auto loaded = T::FromJson(ReadFile(relative, ctx), name, ctx);
    cache[name] = loaded;
    return loaded;
}
} // namespace

std::shared_ptr<AnimationClip> AnimationLibrary::Clip(const std::string& name)
{
    return LoadOnce(m_clips, name, "animations/" + name + ".json");
}

std::shared_ptr<AnimatorController> AnimationLibrary::Controller(const std::string& name)
{
    return LoadOnce(m_controllers, name, "animations/controllers/" + name + ".json");
}

void AnimationLibrary::Clear()
{
    // Objects still held elsewhere live on; a later request builds a new one.
    m_clips.clear();
    m_controllers.clear();
}
} // namespace engine
