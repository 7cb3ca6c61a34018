#pragma once
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/math/Color.h"

namespace engine
{
// How a surface is drawn: for now a name and a main colour. Renderers share a material (changing
// it changes every renderer that uses it) until one asks for its own instance.
class Material
{
public:
    explicit Material(std::string name = "Default", Color color = Color::White())
        : m_name(std::move(name)), m_color(color)
    {
    }

    const std::string& Name() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    const Color& MainColor() const { return m_color; }
    void SetMainColor(const Color& color) { m_color = color; }

    // A copy that can be changed on its own, named "NAME (Instance)".
    std::shared_ptr<Material> CreateInstance() const;

private:
    std::string m_name;
    Color m_color;
};

// A material field: a name from content/materials.json, an inline {"name": ..., "color": ...}
// (a material of that component alone), or null.
template <> struct FieldCodec<std::shared_ptr<Material>>
{
    static void Read(const Json& j, std::shared_ptr<Material>& out, LoadContext& ctx);
};
} // namespace engine
