/*
 * Registers a loader for the "ProjectPalette" kind, which reads two required colours from JSON and
 * returns the palette through its base type.
 */
#include "game/targets/ProjectPalette.h"

void ProjectPalette::RegisterKind()
{
    SimplePaletteScriptable::RegisterKind("ProjectPalette", [](const engine::Json& j, engine::LoadContext& ctx) {
        auto palette = std::make_shared<ProjectPalette>();
        for (const char* name : {"floor", "wall"})
        {
            // Set before Fail and Read, so both run with the current key in the context.
            ctx.field = name;
            if (!j.contains(name)) ctx.Fail("a palette sets both \"floor\" and \"wall\"");
            // The first letter picks the member: "floor" fills floor, and any other name would
            // land in wall.
            engine::FieldCodec<engine::Color>::Read(j[name], name[0] == 'f' ? palette->floor : palette->wall, ctx);
        }
        ctx.field.clear();
        return std::shared_ptr<SimplePaletteScriptable>(palette);
    });
}
