/*
 * Loads palette files and shares the resulting objects. Load resolves the path, looks in the
 * cache, parses the JSON and hands it to the reader registered for its "type"; the field codec
 * lets components name a palette by path and goes through the same Load. Kinds and loaded palettes
 * sit in two process-wide maps, and a kind must be registered before the first file of that kind
 * is loaded.
 */
#include "game/targets/SimplePaletteScriptable.h"

#include <fstream>
#include <map>

#include "engine/content/ContentLoader.h"

namespace VLGameplay
{
namespace
{
std::map<std::string, SimplePaletteScriptable::Reader>& Kinds()
{
    // Built on the first call, so the map exists however early a kind is registered.
    static std::map<std::string, SimplePaletteScriptable::Reader> kinds;
    return kinds;
}
std::map<std::string, std::shared_ptr<SimplePaletteScriptable>>& Cache()
{
    static std::map<std::string, std::shared_ptr<SimplePaletteScriptable>> cache;
    return cache;
}
} // namespace

void SimplePaletteScriptable::RegisterKind(const std::string& kind, Reader reader)
{
    // Registering a name again replaces its earlier reader.
    Kinds()[kind] = std::move(reader);
}

std::shared_ptr<SimplePaletteScriptable> SimplePaletteScriptable::Load(const std::string& resourcePath)
{
    // Keyed by the file itself: a run that points content elsewhere reads its own palettes.
    const std::string file = engine::ContentLoader::ResourcePath(resourcePath).string();
    auto cached = Cache().find(file);
    if (cached != Cache().end()) return cached->second;

    engine::LoadContext ctx;
    ctx.file = resourcePath + ".json";
    std::ifstream in(file);
    if (!in) ctx.Fail("palette file not found");
    engine::Json j;
    try
    {
        j = engine::Json::parse(in);
    }
    catch (const std::exception& e)
    {
        ctx.Fail(std::string("not valid JSON: ") + e.what());
    }
    // Failures in the next checks are reported against this field; it is cleared before the kind's
    // reader runs, so that reader's failures do not carry it.
    ctx.field = "type";
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.Fail("a palette names its \"type\"");
    auto kind = Kinds().find(j["type"].get<std::string>());
    if (kind == Kinds().end()) ctx.Fail("unknown palette type \"" + j["type"].get<std::string>() + "\"");
    ctx.field.clear();
    std::shared_ptr<SimplePaletteScriptable> palette = kind->second(j, ctx);
    palette->m_resourcePath = resourcePath;
    // Stored only once the reader has succeeded, so a file that failed is read afresh on the next
    // request.
    Cache()[file] = palette;
    return palette;
}

void SimplePaletteScriptable::ClearCache()
{
    // Palettes already handed out live on through their shared pointers, and the registered kinds
    // stay.
    Cache().clear();
}
} // namespace VLGameplay

namespace engine
{
void FieldCodec<std::shared_ptr<VLGameplay::SimplePaletteScriptable>>::Read(
    const Json& j, std::shared_ptr<VLGameplay::SimplePaletteScriptable>& out, LoadContext& ctx)
{
    if (!j.is_string()) ctx.Fail("expected the resource path of a palette");
    try
    {
        out = VLGameplay::SimplePaletteScriptable::Load(j.get<std::string>());
    }
    catch (const ContentError& e)
    {
        // Reported again through the referring component's context, so the message covers the
        // reference as well as the palette file.
        ctx.Fail(e.what());
    }
}
} // namespace engine
