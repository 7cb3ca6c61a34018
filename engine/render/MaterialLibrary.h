#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/loop/App.h"
#include "engine/render/Material.h"

namespace engine
{
// The run's shared materials by name, read once from content/materials.json:
//   {"materials": {"LineGood": {"color": "#2EC4FF"}, "LineBad": {"color": [1, 0.2, 0.2, 1]}}}
// A missing file means no named materials; a broken one is reported (ContentError).
class MaterialLibrary : public AppService
{
public:
    explicit MaterialLibrary(App&) {}

    // The shared material of that name, or null.
    std::shared_ptr<Material> Find(const std::string& name);
    // Adds (or replaces) a shared material made in code.
    void Add(std::shared_ptr<Material> material);
    // Forgets everything loaded (tests and tools that rewrite content).
    void Clear();

private:
    void EnsureLoaded();
    bool m_loaded = false;
    std::map<std::string, std::shared_ptr<Material>> m_materials;
};
} // namespace engine
