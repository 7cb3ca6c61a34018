#pragma once
#include <string>

#include "engine/content/ComponentRegistry.h"

namespace VLGameplay
{
// One cosmetic of the catalogue, authored with the game's content: an alternative look of an
// item, the template that builds it and the picture shown for it in pop-ups.
struct CosmeticData
{
    std::string clientID;
    std::string localKey;
    // Resource path of the look's template ("Prefabs/Cosmetics/..."); empty for no model.
    std::string gameObject;
    // Name of the picture shown in pop-ups.
    std::string displayImage;

    bool operator==(const CosmeticData& other) const { return clientID == other.clientID; }
};
} // namespace VLGameplay

namespace engine
{
// Authored as {"clientID": "...", "localKey": "...", "gameObject": "Prefabs/...", "displayImage": "..."}.
template <> struct FieldCodec<VLGameplay::CosmeticData>
{
    static void Read(const Json& j, VLGameplay::CosmeticData& out, LoadContext& ctx)
    {
        if (!j.is_object()) ctx.Fail("expected a cosmetic {\"clientID\", \"localKey\", \"gameObject\", \"displayImage\"}");
        auto text = [&](const char* name, std::string& field, bool required) {
            auto it = j.find(name);
            if (it == j.end())
            {
                if (required) ctx.Fail(std::string("a cosmetic needs \"") + name + "\"");
                return;
            }
            if (!it->is_string()) ctx.Fail(std::string("\"") + name + "\" of a cosmetic must be a text");
            field = it->get<std::string>();
        };
        text("clientID", out.clientID, true);
        text("localKey", out.localKey, false);
        text("gameObject", out.gameObject, false);
        text("displayImage", out.displayImage, false);
        if (out.clientID.empty()) ctx.Fail("a cosmetic's \"clientID\" must not be empty");
    }
};
} // namespace engine
