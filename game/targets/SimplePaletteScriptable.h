#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"

namespace VLGameplay
{
// Base of every palette asset. Palettes are data files under content/ loaded by resource path
// ("Palettes/Palette00" is content/Palettes/Palette00.json), {"type": "KindName", fields...};
// each kind registers how it reads its own fields.
class SimplePaletteScriptable
{
public:
    virtual ~SimplePaletteScriptable() = default;

    using Reader = std::function<std::shared_ptr<SimplePaletteScriptable>(const engine::Json&, engine::LoadContext&)>;
    static void RegisterKind(const std::string& kind, Reader reader);
    // The asset at resourcePath, read once and shared afterwards. Throws engine::ContentError
    // naming the file and the field when it is missing or broken.
    static std::shared_ptr<SimplePaletteScriptable> Load(const std::string& resourcePath);
    static void ClearCache();

    const std::string& ResourcePath() const { return m_resourcePath; }

private:
    std::string m_resourcePath;
};
} // namespace VLGameplay

namespace engine
{
// A palette is authored as its resource path.
template <> struct FieldCodec<std::shared_ptr<VLGameplay::SimplePaletteScriptable>>
{
    static void Read(const Json& j, std::shared_ptr<VLGameplay::SimplePaletteScriptable>& out, LoadContext& ctx);
};
} // namespace engine
