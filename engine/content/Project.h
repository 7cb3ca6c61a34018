#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{
// Project-wide settings from content/project.json: the 32 named layers, the tags and which
// layers collide with which.
class Project
{
public:
    static Project& Instance();
    // Reads content/project.json (again). Missing file: the defaults (Default, TransparentFX,
    // Ignore Raycast, Water, UI; everything collides).
    bool Load();

    int NameToLayer(const std::string& name) const; // -1 when unknown
    const std::string& LayerToName(int layer) const;
    bool LayersCollide(int a, int b) const;
    // Row a: bit b set when layers a and b collide.
    const std::array<uint32_t, 32>& CollisionRows() const { return m_collides; }
    void SetLayersCollide(int a, int b, bool collide);
    bool HasTag(const std::string& tag) const;
    const std::vector<std::string>& Tags() const { return m_tags; }
    // Mask of layers a raycast sees by default (everything but "Ignore Raycast").
    uint32_t DefaultRaycastLayers() const;
    uint32_t GetMask(const std::vector<std::string>& layerNames) const;

private:
    Project();
    void SetDefaults();
    std::array<std::string, 32> m_layers;
    std::array<uint32_t, 32> m_collides{};
    std::vector<std::string> m_tags;
};
} // namespace engine
