#pragma once
#include <string>

namespace engine
{
// A loaded scene: the objects whose root was placed in it belong to it. The special scene
// "KeepAcrossSceneLoads" holds objects that survive scene unloads.
class Scene
{
public:
    explicit Scene(std::string name, int handle) : m_name(std::move(name)), m_handle(handle) {}
    const std::string& Name() const { return m_name; }
    int Handle() const { return m_handle; }
    bool IsLoaded() const { return m_loaded; }

private:
    friend class App;
    std::string m_name;
    int m_handle;
    bool m_loaded = true;
};
} // namespace engine
