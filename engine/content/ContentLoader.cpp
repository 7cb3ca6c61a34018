/*
 * Turns JSON scene and template files into scene objects, and runs the action bindings such files
 * declare. A load runs inside BuildGuarded: BuildObject walks the JSON from parent to child, hands
 * component fields to the registered readers, and passes template instances to
 * BuildTemplateInstance. References to other objects wait in the LoadContext as fixups and are
 * resolved once that context's tree is complete, so the context has to outlive them. Roots are
 * activated after that. A fault is thrown out of the build, which removes what it made and keeps
 * the message. Parsed templates and the last error are shared process-wide.
 */
#include "engine/content/ContentLoader.h"


#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "engine/content/Project.h"
#include "engine/device/Application.h"
#include "engine/device/Log.h"
#include "engine/loop/App.h"
#include "engine/scene/Scene.h"

namespace engine
{
namespace
{
// Parsed templates by resource path. A std::map keeps its entries in place when others are
// inserted, so a reference to one template stays valid while nested templates are being loaded.
std::map<std::string, Json>& TemplateCache()
{
    static std::map<std::string, Json> cache;
    return cache;
}
std::string s_lastError;

// Opening and parsing failures both leave as ContentError, so callers get one kind of error that
// names the file.
Json ReadJsonFile(const std::filesystem::path& path, const std::string& displayName)
{
    std::ifstream in(path);
    if (!in) throw ContentError(displayName, "", "", "file not found (" + path.string() + ")");
    try
    {
        return Json::parse(in);
    }
    catch (const std::exception& e)
    {
        throw ContentError(displayName, "", "", std::string("not valid JSON: ") + e.what());
    }
}

// The shape is checked before the entry is stored, so a broken file is never cached and is read
// again on the next try. A good one is not read again until ClearCache.
const Json& LoadTemplateJson(const std::string& resourcePath)
{
    auto& cache = TemplateCache();
    auto it = cache.find(resourcePath);
    if (it != cache.end()) return it->second;
    std::string display = resourcePath + ".json";
    Json j = ReadJsonFile(ContentLoader::ResourcePath(resourcePath), display);
    if (!j.is_object() || !j.contains("root") || !j["root"].is_object())
        throw ContentError(display, "", "root", "a template needs an object \"root\"");
    return cache.emplace(resourcePath, std::move(j)).first->second;
}

std::string JoinPath(const std::string& prefix, const std::string& name)
{
    return prefix.empty() ? name : prefix + "/" + name;
}

// Looks up each JSON key in the type's reader table, so a misspelt key is a fault and not silently
// ignored. In a component list "type" selects the component and is skipped; in overrides the type
// is already the key of the entry, so skipType is false.
void ApplyComponentFields(Component& component, const ComponentType& type, const Json& fields, LoadContext& ctx,
                          bool skipType)
{
    for (auto it = fields.begin(); it != fields.end(); ++it)
    {
        if (skipType && it.key() == "type") continue;
        // Set before the value is read, because both error messages and queued references take the
        // field name from the context.
        ctx.field = it.key();
        if (it.key() == "enabled")
        {
            if (!it->is_boolean()) ctx.Fail("expected true or false");
            component.SetEnabled(it->get<bool>());
            continue;
        }
        auto f = type.fields.find(it.key());
        if (f == type.fields.end()) ctx.Fail("component " + type.name + " has no authored field of this name");
        f->second(component, *it, ctx);
    }
    ctx.field.clear();
}

// Touches just the keys that are present, which lets the same code fill a new object and lay
// overrides over a finished template.
void ApplyObjectFields(SceneObject& o, const Json& j, LoadContext& ctx)
{
    Transform& t = o.GetTransform();
    auto readField = [&](const char* name, auto& value) {
        ctx.field = name;
        // The codec is picked from the type of the variable passed in, so "rotation" is read by
        // the Quaternion codec and "position" by the Vector3 one.
        FieldCodec<std::decay_t<decltype(value)>>::Read(j.at(name), value, ctx);
    };
    if (j.contains("position"))
    {
        Vector3 p;
        readField("position", p);
        t.SetLocalPosition(p);
    }
    if (j.contains("rotation"))
    {
        Quaternion q;
        readField("rotation", q);
        t.SetLocalRotation(q);
    }
    if (j.contains("scale"))
    {
        Vector3 s;
        readField("scale", s);
        t.SetLocalScale(s);
    }
    if (j.contains("active"))
    {
        bool a = true;
        readField("active", a);
        o.SetActive(a);
    }
    if (j.contains("tag"))
    {
        std::string tag;
        readField("tag", tag);
        o.SetTag(tag);
    }
    if (j.contains("layer"))
    {
        ctx.field = "layer";
        const Json& l = j["layer"];
        // Numbers must be whole and from 0 to 31: 31 is accepted, while 32 falls through both
        // branches to the failure. Names must be known to the project.
        if (l.is_number_integer() && l.get<int>() >= 0 && l.get<int>() < 32) o.SetLayer(l.get<int>());
        else if (l.is_string() && Project::Instance().NameToLayer(l.get<std::string>()) >= 0)
            o.SetLayer(Project::Instance().NameToLayer(l.get<std::string>()));
        else ctx.Fail("unknown layer");
    }
    ctx.field.clear();
}

// Adds an object and everything below it to the paths that references can use, such as "Menu" and
// then "Menu/Play". A path that is already taken keeps its first object.
void RegisterSubtree(SceneObject& o, const std::string& path, LoadContext& ctx)
{
    ctx.objectsByPath.emplace(path, &o);
    for (Transform* child : o.GetTransform().Children()) RegisterSubtree(child->Owner(), JoinPath(path, child->Owner().Name()), ctx);
}

SceneObject& BuildObject(const Json& j, Transform* parent, const std::string& prefix, LoadContext& ctx);

// Far deeper than any authored screen or level (about a dozen levels), far shallower than what
// the stack holds.
constexpr int MAX_OBJECT_DEPTH = 128;
constexpr size_t MAX_TEMPLATE_NESTING = 16;

// Shows how a template was reached: a chain of A and B with last A gives "A" -> "B" -> "A".
std::string ChainText(const std::vector<std::string>& chain, const std::string& last)
{
    std::string text;
    for (const std::string& t : chain) text += "\"" + t + "\" -> ";
    return text + "\"" + last + "\"";
}

// Call once the context's whole tree exists, so a reference may point to an object that comes
// later in the file.
void RunFixups(LoadContext& ctx)
{
    for (size_t i = 0; i < ctx.fixups.size(); ++i) ctx.fixups[i]();
    ctx.fixups.clear();
}

// Builds the template in a context of its own, then applies the instance's name, fields, overrides
// and extra children in the outer context. References written in the template therefore resolve
// inside it, and those written in the instance resolve in the file that uses it.
SceneObject& BuildTemplateInstance(const Json& j, Transform* parent, const std::string& prefix, LoadContext& ctx)
{
    if (!j["template"].is_string())
    {
        ctx.objectPath = prefix;
        ctx.field = "template";
        ctx.Fail("expected the resource path of a template");
    }
    std::string resource = j["template"].get<std::string>();
    ctx.field = "template";
    // Tested before the nesting limit, so a cycle is reported as a cycle. The limit lets the chain
    // hold 16 names and refuses the next one.
    if (std::find(ctx.templateChain.begin(), ctx.templateChain.end(), resource) != ctx.templateChain.end())
        ctx.Fail("template \"" + resource + "\" contains itself: " + ChainText(ctx.templateChain, resource));
    if (ctx.templateChain.size() >= MAX_TEMPLATE_NESTING)
        ctx.Fail("templates nest deeper than " + std::to_string(MAX_TEMPLATE_NESTING) + ": " +
                 ChainText(ctx.templateChain, resource));
    const Json* tj = nullptr;
    try
    {
        tj = &LoadTemplateJson(resource);
    }
    catch (const ContentError& e)
    {
        // Reported again from the outer context, so the message names the file that asked for the
        // template as well as the cause.
        ctx.field = "template";
        ctx.Fail(std::string("template \"") + resource + "\" cannot be used: " + e.what());
    }
    LoadContext inner;
    inner.file = resource + ".json";
    // Depth carries on from the outer file, so splitting a tree over templates does not get round
    // the limit. An instance at level 5 puts its template root at level 6.
    inner.depth = ctx.depth;
    inner.templateChain = ctx.templateChain;
    inner.templateChain.push_back(resource);
    SceneObject& root = BuildObject((*tj)["root"], parent, "", inner);
    // Has to run before the rename below, since template references use the root's authored name,
    // and before inner goes out of scope, since the fixups point to it.
    RunFixups(inner);

    std::string name = j.contains("name") ? j["name"].get<std::string>() : root.Name();
    root.SetName(name);
    std::string path = JoinPath(prefix, name);
    ctx.objectPath = path;
    ApplyObjectFields(root, j, ctx);
    // The inner context had its own path table. Registering the subtree under the instance name
    // makes it reachable for references in the outer file.
    RegisterSubtree(root, path, ctx);

    if (j.contains("overrides"))
    {
        const Json& overrides = j["overrides"];
        for (auto it = overrides.begin(); it != overrides.end(); ++it)
        {
            // An empty key means the template root; other keys are paths below it.
            SceneObject* target = it.key().empty() ? &root : nullptr;
            if (!target)
                if (Transform* t = root.GetTransform().Find(it.key())) target = &t->Owner();
            ctx.objectPath = JoinPath(path, it.key());
            ctx.field = "overrides";
            if (!target) ctx.Fail("no object at this path inside template \"" + resource + "\"");
            ApplyObjectFields(*target, *it, ctx);
            if (it->contains("components"))
            {
                const Json& comps = (*it)["components"];
                for (auto c = comps.begin(); c != comps.end(); ++c)
                {
                    const ComponentType* type = ComponentRegistry::Instance().Find(c.key());
                    Component* component = type ? type->findOn(*target) : nullptr;
                    ctx.field = c.key();
                    // An override can change a component that is already there, but cannot add
                    // one.
                    if (!component) ctx.Fail("no component " + c.key() + " to override");
                    ApplyComponentFields(*component, *type, *c, ctx, false);
                }
            }
        }
    }
    // Built after the overrides, so override paths meet just the template's own objects. Using ctx
    // lets these children refer to anything in the outer file.
    if (j.contains("children"))
        for (auto& child : j["children"]) BuildObject(child, &root.GetTransform(), path, ctx);
    return root;
}

// Creates the object, registers its path, applies its fields, then adds components and children.
// prefix is the path of the parent and is empty for a root.
SceneObject& BuildObject(const Json& j, Transform* parent, const std::string& prefix, LoadContext& ctx)
{
    ctx.field.clear();
    if (!j.is_object())
    {
        ctx.objectPath = prefix;
        ctx.Fail("an object must be a JSON object");
    }
    // Lowers the depth again on every way out, including a thrown fault, so siblings start from
    // the same level. A root counts as 1, level 128 is allowed and 129 fails.
    struct DepthStep
    {
        int& depth;
        explicit DepthStep(int& d) : depth(++d) {}
        ~DepthStep() { --depth; }
    } step(ctx.depth);
    if (ctx.depth > MAX_OBJECT_DEPTH)
    {
        ctx.objectPath = prefix;
        ctx.Fail("objects nest deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
    }
    if (j.contains("template")) return BuildTemplateInstance(j, parent, prefix, ctx);

    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "Object";
    std::string path = JoinPath(prefix, name);
    ctx.objectPath = path;
    SceneObject& o = SceneObject::Create(name, parent);
    // The second object is still built; it just cannot be reached by path.
    if (!ctx.objectsByPath.emplace(path, &o).second)
        Log::Warning(ctx.file + ": two objects share the path \"" + path + "\"; references find the first");
    ApplyObjectFields(o, j, ctx);

    if (j.contains("components"))
    {
        for (auto& cj : j["components"])
        {
            ctx.objectPath = path;
            ctx.field = "components";
            if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                ctx.Fail("a component needs a \"type\"");
            std::string typeName = cj["type"].get<std::string>();
            const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
            ctx.field = "type";
            if (!type) ctx.Fail("unknown component type \"" + typeName + "\"");
            // A type can be registered without a create function, in which case it is found here
            // but cannot be listed in a file.
            if (!type->create) ctx.Fail("component type \"" + typeName + "\" cannot be authored");
            Component& c = o.AddComponent(type->create());
            ApplyComponentFields(c, *type, cj, ctx, true);
        }
    }
    if (j.contains("children"))
    {
        if (!j["children"].is_array())
        {
            ctx.field = "children";
            ctx.Fail("expected a list");
        }
        for (auto& child : j["children"]) BuildObject(child, &o.GetTransform(), path, ctx);
    }
    // Building the children moved objectPath to theirs, so it is put back for later messages.
    ctx.objectPath = path;
    return o;
}

// Builds with activation held back; on any fault the partial build is removed again.
template <typename F> bool BuildGuarded(App& app, F&& build, std::vector<SceneObject*>& roots)
{
    app.SuspendActivation();
    // Nothing is destroyed while a build runs, so everything it made sits after this index.
    size_t before = app.Objects().size();
    try
    {
        build();
    }
    catch (const std::exception& e)
    {
        s_lastError = e.what();
        Log::Error(std::string("content: ") + e.what());
        // Copied out first, because destroying objects changes the list being walked.
        std::vector<SceneObject*> made;
        for (size_t i = before; i < app.Objects().size(); ++i) made.push_back(app.Objects()[i].get());
        std::set<SceneObject*> madeSet(made.begin(), made.end());
        // The tops of what was made are found first: destroying one takes its subtree with it.
        std::vector<SceneObject*> tops;
        for (SceneObject* o : made)
        {
            Transform* parent = o->GetTransform().Parent();
            // A parent that existed before the build does not count. With a new Button under an
            // old Panel and a new Label under Button, Button is the only top.
            if (!parent || !madeSet.count(&parent->Owner())) tops.push_back(o);
        }
        for (SceneObject* o : tops) app.DestroyImmediate(*o);
        // These pointers refer to objects that have just been destroyed.
        roots.clear();
        app.ResumeActivation();
        return false;
    }
    app.ResumeActivation();
    return true;
}
} // namespace

// Queues the lookup and calls assign with the object once fixups run. Path and field are copied
// because the context will have moved on by then; whatever assign points to must still be alive.
void ResolveObjectPath(const Json& j, LoadContext& ctx, std::function<void(SceneObject*)> assign)
{
    if (!j.is_string()) ctx.Fail("expected the path of an object in this file");
    std::string target = j.get<std::string>();
    std::string path = ctx.objectPath, field = ctx.field;
    LoadContext* c = &ctx;
    ctx.fixups.push_back([c, target, path, field, assign] {
        SceneObject* o = c->FindObject(target);
        if (!o) throw ContentError(c->file, path, field, "no object at \"" + target + "\" in this file");
        assign(o);
    });
}

void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& ctx)
{
    if (j.is_string())
    {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        // Reads two digits at the given offset and scales them to 0..1. "#FF8000" gives 1, 128/255
        // (about 0.5) and 0, with alpha 1. In "1G" the conversion stops after one digit, so used
        // is 1 and the text is refused.
        auto hex = [&](size_t at) {
            try
            {
                size_t used = 0;
                int v = std::stoi(s.substr(at, 2), &used, 16);
                if (used != 2) ctx.Fail("bad hexadecimal digits");
                return v / 255.0f;
            }
            catch (const std::invalid_argument&)
            {
                ctx.Fail("bad hexadecimal digits");
            }
        };
        out = Color(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f);
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.Fail("expected [r, g, b] or [r, g, b, a]");
    for (auto& v : j)
        if (!v.is_number()) ctx.Fail("expected numbers");
    // Array numbers are taken as they are, without dividing by 255.
    out = Color(j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f);
}

void FieldCodec<BoundActions>::Read(const Json& j, BoundActions& out, LoadContext& ctx)
{
    if (!j.is_array()) ctx.Fail("expected a list of {\"target\", \"action\"}");
    for (auto& b : j)
    {
        if (!b.is_object() || !b.contains("target") || !b.contains("action") || !b["action"].is_string())
            ctx.Fail("each bound action needs \"target\" and \"action\"");
        std::string action = b["action"].get<std::string>();
        Json argument = b.contains("argument") ? b["argument"] : Json(nullptr);
        // Keep the list order even though targets resolve later.
        out.Add(nullptr, action, argument);
        // The fixup finds its entry by index, as later entries are added before it runs. It also
        // keeps the address of out, which must not move until then.
        size_t index = out.Bindings().size() - 1;
        BoundActions* list = &out;
        std::string path = ctx.objectPath, field = ctx.field;
        LoadContext* c = &ctx;
        ResolveObjectPath(b["target"], ctx, [list, index, action, c, path, field](SceneObject* target) {
            // Checks that some registered type offers the action, not that this target has such a
            // component. The latter shows up as a warning in Invoke.
            bool known = false;
            for (auto& [name, type] : ComponentRegistry::Instance().Types())
                if (type.actions.count(action)) known = true;
            if (!known) throw ContentError(c->file, path, field, "no component offers the operation \"" + action + "\"");
            const_cast<BoundActions::Binding&>(list->Bindings()[index]).target.Reset(target);
        });
    }
}

// Runs the bindings in list order, then the listeners. For each binding the first registered type
// that offers the action and is present on the target handles it, and the search stops there.
void BoundActions::Invoke() const
{
    // Works on a copy, so an action may change the bindings without disturbing this loop.
    auto bindings = m_bindings;
    for (auto& b : bindings)
    {
        SceneObject* target = b.target.Get();
        if (!target) continue;
        bool done = false;
        for (auto& [name, type] : ComponentRegistry::Instance().Types())
        {
            auto action = type.actions.find(b.action);
            if (action == type.actions.end()) continue;
            if (Component* c = type.findOn(*target))
            {
                App::Guard(b.action.c_str(), [&] { action->second(*c, b.argument); });
                done = true;
                break;
            }
        }
        if (!done) Log::Warning("bound operation \"" + b.action + "\" found nothing on \"" + target->Name() + "\"");
    }
    auto listeners = m_listeners;
    for (auto& l : listeners) App::Guard("listener", l);
}

std::filesystem::path ContentLoader::ScenePath(const std::string& sceneName)
{
    return Application::ContentPath() / "scenes" / (sceneName + ".json");
}

// The extension is appended and not replaced, so a dot in the name survives: "Levels/1.2" becomes
// "Levels/1.2.json".
std::filesystem::path ContentLoader::ResourcePath(const std::string& resourcePath)
{
    return Application::ContentPath() / (resourcePath + ".json");
}

// True also for a template that is cached but no longer on disk. A file that exists may still turn
// out to be broken when it is instantiated.
bool ContentLoader::TemplateExists(const std::string& resourcePath)
{
    return TemplateCache().count(resourcePath) || std::filesystem::exists(ResourcePath(resourcePath));
}

// Ends the life of every cached template, so it must not be called while a build is reading one.
void ContentLoader::ClearCache() { TemplateCache().clear(); }
// A successful load does not clear this text, so it means something only after a load has failed.
const std::string& ContentLoader::LastError() { return s_lastError; }

bool ContentLoader::LoadScene(App& app, const std::string& sceneName, Scene& scene)
{
    std::vector<SceneObject*> roots;
    Scene* previous = app.ActiveScene();
    // The new scene is active just for the build; the previous one is put back whether or not it
    // succeeds.
    app.SetActiveScene(&scene);
    LoadContext ctx;
    ctx.file = "scenes/" + sceneName + ".json";
    bool ok = BuildGuarded(
        app,
        [&] {
            Json j = ReadJsonFile(ScenePath(sceneName), ctx.file);
            if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
                throw ContentError(ctx.file, "", "objects", "a scene needs a list \"objects\"");
            for (auto& o : j["objects"]) roots.push_back(&BuildObject(o, nullptr, "", ctx));
            RunFixups(ctx);
        },
        roots);
    app.SetActiveScene(previous);
    if (!ok) return false;
    // Activation waits until all roots are built and linked, then follows the order in the file.
    for (SceneObject* r : roots) app.Activate(*r);
    return true;
}

SceneObject* ContentLoader::Instantiate(const std::string& resourcePath, Transform* parent)
{
    App& app = App::Current();
    std::vector<SceneObject*> roots;
    LoadContext ctx;
    ctx.file = resourcePath + ".json";
    bool ok = BuildGuarded(
        app,
        [&] {
            const Json& j = LoadTemplateJson(resourcePath);
            // Puts the template itself on the chain, so one that contains itself is caught at the
            // first repeat.
            ctx.templateChain.push_back(resourcePath);
            roots.push_back(&BuildObject(j["root"], parent, "", ctx));
            RunFixups(ctx);
        },
        roots);
    if (!ok) return nullptr;
    app.Activate(*roots.front());
    return roots.front();
}

SceneObject* Instantiate(const std::string& resourcePath, Transform* parent)
{
    return ContentLoader::Instantiate(resourcePath, parent);
}

SceneObject* Instantiate(const std::string& resourcePath, const Vector3& position, const Quaternion& rotation,
                         Transform* parent)
{
    // Place it before it comes to life so its OnCreate sees the final placement.
    App& app = App::Current();
    // The call below suspends, resumes and activates on its own, so this outer hold has to last
    // through it. That is why activation is asked for again at the end.
    app.SuspendActivation();
    SceneObject* o = ContentLoader::Instantiate(resourcePath, parent);
    if (o) o->GetTransform().SetPositionAndRotation(position, rotation);
    app.ResumeActivation();
    if (o) app.Activate(*o);
    return o;
}
} // namespace engine
