/*
 * Holds the layer names, tags and layer collision matrix behind one shared instance, built on
 * first use from defaults overlaid with the JSON settings. Loading uses the same lookup and setter
 * methods as callers do, so layer names must be in place before collision pairs are resolved.
 * Collisions are one 32-bit row per layer, and both rows of a pair are written together, so
 * argument order does not matter.
 */
#include "engine/content/Project.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/device/Application.h"
#include "engine/device/Log.h"

namespace engine
{
Project& Project::Instance()
{
    static Project project;
    return project;
}

Project::Project()
{
    SetDefaults();
    Load();
}

void Project::SetDefaults()
{
    m_layers = {};
    m_layers[0] = "Default";
    m_layers[1] = "TransparentFX";
    m_layers[2] = "Ignore Raycast";
    m_layers[4] = "Water";
    m_layers[5] = "UI";
    m_collides.fill(0xFFFFFFFFu);
    m_tags = {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}

bool Project::Load()
{
    // Start from the defaults so that a reload drops whatever an earlier load or setter call left
    // behind.
    SetDefaults();
    auto path = Application::ContentPath() / "project.json";
    std::ifstream in(path);
    if (!in) return false;
    try
    {
        auto j = nlohmann::json::parse(in);
        if (j.contains("layers"))
        {
            const auto& layers = j.at("layers");
            // Entries replace names by position: a list of two renames slots 0 and 1 and leaves
            // the default names in the rest.
            for (size_t i = 0; i < layers.size() && i < 32; ++i) m_layers[i] = layers[i].get<std::string>();
        }
        if (j.contains("tags"))
            for (auto& t : j.at("tags"))
                if (!HasTag(t.get<std::string>())) m_tags.push_back(t.get<std::string>());
        // "ignoreCollisions": [["Dart", "Floor"], ...] lists the layer pairs that pass through each other.
        if (j.contains("ignoreCollisions"))
            for (auto& pair : j.at("ignoreCollisions"))
            {
                int a = NameToLayer(pair.at(0).get<std::string>());
                int b = NameToLayer(pair.at(1).get<std::string>());
                if (a < 0 || b < 0)
                {
                    Log::Error(path.string() + ": ignoreCollisions names an unknown layer");
                    continue;
                }
                SetLayersCollide(a, b, false);
            }
        return true;
    }
    catch (const std::exception& e)
    {
        Log::Error(path.string() + ": " + e.what());
        // The exception can come after some settings were applied, so the half-read result is
        // dropped whole.
        SetDefaults();
        return false;
    }
}

int Project::NameToLayer(const std::string& name) const
{
    // Unused slots hold empty strings, so without this check an empty name would match the first
    // of them, slot 3 under the defaults.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (m_layers[size_t(i)] == name) return i;
    return -1;
}

const std::string& Project::LayerToName(int layer) const
{
    static const std::string empty;
    return layer >= 0 && layer < 32 ? m_layers[size_t(layer)] : empty;
}

bool Project::LayersCollide(int a, int b) const
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (m_collides[size_t(a)] >> b) & 1u;
}

void Project::SetLayersCollide(int a, int b, bool collide)
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [collide](uint32_t& bits, int bit) {
        if (collide) bits |= (1u << bit);
        else bits &= ~(1u << bit);
    };
    set(m_collides[size_t(a)], b);
    set(m_collides[size_t(b)], a);
}

bool Project::HasTag(const std::string& tag) const
{
    for (auto& t : m_tags)
        if (t == tag) return true;
    return false;
}

// Tied to slot 2 by number, so the mask is 0xFFFFFFFB whatever name that slot is given.
uint32_t Project::DefaultRaycastLayers() const { return ~(1u << 2); }

// Unknown names add no bits; with the default layers, "Default" and "Water" give 1 | 16 = 17.
uint32_t Project::GetMask(const std::vector<std::string>& layerNames) const
{
    uint32_t mask = 0;
    for (auto& n : layerNames)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}
} // namespace engine
