/*
 * Copies materials and reads material fields from JSON. A string is looked up in the
 * MaterialLibrary and yields the shared object, so fields that name the same material point at the
 * same one; an object builds a new material for that field alone.
 */
#include "engine/render/Material.h"

#include "engine/render/MaterialLibrary.h"

namespace engine
{
std::shared_ptr<Material> Material::CreateInstance() const
{
    return std::make_shared<Material>(m_name + " (Instance)", m_color);
}

void FieldCodec<std::shared_ptr<Material>>::Read(const Json& j, std::shared_ptr<Material>& out, LoadContext& ctx)
{
    if (j.is_null())
    {
        out.reset();
        return;
    }
    if (j.is_string())
    {
        std::shared_ptr<Material> found;
        // The first lookup may load materials.json, so a fault in that file can surface here; it
        // is reported again through the context of the field being read.
        try
        {
            found = App::Current().Service<MaterialLibrary>().Find(j.get<std::string>());
        }
        catch (const ContentError& e)
        {
            ctx.Fail(e.what());
        }
        if (!found) ctx.Fail("no material named \"" + j.get<std::string>() + "\" in materials.json");
        out = found;
        return;
    }
    if (!j.is_object()) ctx.Fail("expected a material's name or {\"name\": ..., \"color\": ...}");
    // The object's path serves as the name unless a "name" entry replaces it.
    auto material = std::make_shared<Material>(ctx.objectPath);
    for (auto it = j.begin(); it != j.end(); ++it)
    {
        if (it.key() == "name")
        {
            if (!it->is_string()) ctx.Fail("a material's \"name\" is a text");
            material->SetName(it->get<std::string>());
        }
        else if (it.key() == "color")
        {
            Color c;
            FieldCodec<Color>::Read(*it, c, ctx);
            material->SetMainColor(c);
        }
        else ctx.Fail("unknown material entry \"" + it.key() + "\" (name, color)");
    }
    out = material;
}
} // namespace engine
