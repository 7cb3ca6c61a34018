/*
 * Keeps named materials in a map that is filled from materials.json on the first Find or Add.
 * Entries go through the same FieldCodec that reads component fields, and a failed load clears
 * m_loaded so that the next call tries again.
 */
#include "engine/render/MaterialLibrary.h"

#include <filesystem>
#include <fstream>

#include "engine/device/Application.h"

namespace engine
{
std::shared_ptr<Material> MaterialLibrary::Find(const std::string& name)
{
    EnsureLoaded();
    auto it = m_materials.find(name);
    return it == m_materials.end() ? nullptr : it->second;
}

void MaterialLibrary::Add(std::shared_ptr<Material> material)
{
    // Reading the file first means a material added here replaces the file's entry of that name.
    // It is filed under its present name; a later SetName does not move it.
    EnsureLoaded();
    if (material) m_materials[material->Name()] = std::move(material);
}

// Materials put in with Add are forgotten too. Renderers that hold an old material keep it, while
// the next Find builds new objects from the file.
void MaterialLibrary::Clear()
{
    m_materials.clear();
    m_loaded = false;
}

void MaterialLibrary::EnsureLoaded()
{
    if (m_loaded) return;
    // Set before reading because an entry written as a string sends Read to Find, which would
    // otherwise start loading again.
    m_loaded = true;
    auto path = Application::ContentPath() / "materials.json";
    if (!std::filesystem::exists(path)) return;
    LoadContext ctx;
    ctx.file = "materials.json";
    Json j;
    try
    {
        std::ifstream in(path);
        j = Json::parse(in);
    }
    catch (const std::exception& e)
    {
        // Left unloaded so the fault is reported again rather than hidden behind missing names.
        m_loaded = false;
        ctx.Fail(std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object() || !j.contains("materials") || !j["materials"].is_object())
    {
        m_loaded = false;
        ctx.Fail("expected {\"materials\": {\"Name\": {\"color\": ...}}}");
    }
    std::map<std::string, std::shared_ptr<Material>> loaded;
    for (auto it = j["materials"].begin(); it != j["materials"].end(); ++it)
    {
        ctx.field = it.key();
        std::shared_ptr<Material> m;
        try
        {
            FieldCodec<std::shared_ptr<Material>>::Read(*it, m, ctx);
        }
        catch (...)
        {
            m_loaded = false;
            throw;
        }
        if (!m || !it->is_object())
        {
            m_loaded = false;
            ctx.Fail("a material is {\"color\": ...}");
        }
        m->SetName(it.key());
        loaded[it.key()] = m;
    }
    // Filled only once each entry has been read, so a bad entry leaves no half-loaded library.
    for (auto& [name, m] : loaded) m_materials.emplace(name, m);
}
} // namespace engine
