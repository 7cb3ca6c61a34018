#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
using Json = nlohmann::json;

// What a field reader needs while one content file is being built.
class LoadContext
{
public:
    std::string file;
    std::string objectPath;
    std::string field;
    // Runs after every object of the file exists: references resolve here.
    std::vector<std::function<void()>> fixups;
    std::map<std::string, SceneObject*> objectsByPath;
    // How deep the object being built sits, counting template instances too, and the templates
    // being instantiated around it, outermost first: content is outside input, and a template
    // that contains itself, or very deep children, must end in an error and not overflow the stack.
    int depth = 0;
    std::vector<std::string> templateChain;

    SceneObject* FindObject(const std::string& path) const
    {
        auto it = objectsByPath.find(path);
        return it == objectsByPath.end() ? nullptr : it->second;
    }
    [[noreturn]] void Fail(const std::string& problem) const { throw ContentError(file, objectPath, field, problem); }
};

// Reads one authored value of type T from JSON. Specialise it for a new field type.
template <typename T, typename Enable = void>
struct FieldCodec;

template <> struct FieldCodec<bool>
{
    static void Read(const Json& j, bool& out, LoadContext& ctx)
    {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        out = j.get<bool>();
    }
};
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
{
    static void Read(const Json& j, T& out, LoadContext& ctx)
    {
        // A number written as 3.0 is a float to the parser and is refused.
        if (!j.is_number_integer()) ctx.Fail("expected an integer");
        out = j.get<T>();
    }
};
template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>
{
    static void Read(const Json& j, T& out, LoadContext& ctx)
    {
        // Whole numbers pass too, so 5 is as good as 5.0.
        if (!j.is_number()) ctx.Fail("expected a number");
        out = j.get<T>();
    }
};
template <typename T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static void Read(const Json& j, T& out, LoadContext& ctx)
    {
        if (!j.is_number_integer()) ctx.Fail("expected an enumeration value (integer)");
        out = static_cast<T>(j.get<int>());
    }
};
template <> struct FieldCodec<std::string>
{
    static void Read(const Json& j, std::string& out, LoadContext& ctx)
    {
        if (!j.is_string()) ctx.Fail("expected a text");
        out = j.get<std::string>();
    }
};
template <> struct FieldCodec<Vector3>
{
    static void Read(const Json& j, Vector3& out, LoadContext& ctx)
    {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            ctx.Fail("expected [x, y, z]");
        out = Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
    }
};
template <> struct FieldCodec<Vector2>
{
    static void Read(const Json& j, Vector2& out, LoadContext& ctx)
    {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) ctx.Fail("expected [x, y]");
        out = Vector2(j[0].get<float>(), j[1].get<float>());
    }
};
template <> struct FieldCodec<Quaternion>
{
    // Authored as Euler angles in degrees.
    static void Read(const Json& j, Quaternion& out, LoadContext& ctx)
    {
        Vector3 e;
        FieldCodec<Vector3>::Read(j, e, ctx);
        out = Euler(e);
    }
};
template <> struct FieldCodec<Color>
{
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    static void Read(const Json& j, Color& out, LoadContext& ctx);
};
template <> struct FieldCodec<Rect>
{
    static void Read(const Json& j, Rect& out, LoadContext& ctx)
    {
        if (!j.is_array() || j.size() != 4) ctx.Fail("expected [x, y, width, height]");
        out = Rect{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
    }
};
template <typename T> struct FieldCodec<std::vector<T>>
{
    static void Read(const Json& j, std::vector<T>& out, LoadContext& ctx)
    {
        if (!j.is_array()) ctx.Fail("expected a list");
        out.clear();
        // Sized once before any element is read: a Ref element queues a fixup holding its address,
        // which a growing vector would leave dangling.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldCodec<T>::Read(j[i], out[i], ctx);
    }
};

// Reference to an object of the same file by its path ("Root/Child"), or to a component on it.
void ResolveObjectPath(const Json& j, LoadContext& ctx, std::function<void(SceneObject*)> assign);

template <typename T> struct FieldCodec<Ref<T>>
{
    static void Read(const Json& j, Ref<T>& out, LoadContext& ctx)
    {
        if (j.is_null())
        {
            out.Reset();
            return;
        }
        LoadContext* c = &ctx;
        std::string path = ctx.objectPath, field = ctx.field;
        ResolveObjectPath(j, ctx, [&out, c, path, field](SceneObject* target) {
            if constexpr (std::is_same_v<T, SceneObject>)
            {
                (void)c;
                out.Reset(target);
            }
            else
            {
                T* component = target->GetComponent<T>();
                if (!component) throw ContentError(c->file, path, field, "\"" + target->Name() + "\" has no such component");
                out.Reset(component);
            }
        });
    }
};

// A list of operations bound in content: each a target object path and an operation name
// (with an optional argument), run in order by Invoke.
class BoundActions
{
public:
    // The target may be empty, because the codec adds the entry before the path resolves. The
    // argument stays JSON until the operation runs.
    struct Binding
    {
        Ref<SceneObject> target;
        std::string action;
        Json argument;
    };
    void Add(SceneObject* target, std::string action, Json argument = nullptr)
    {
        m_bindings.push_back({Ref<SceneObject>(target), std::move(action), std::move(argument)});
    }
    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void Invoke() const;
    const std::vector<Binding>& Bindings() const { return m_bindings; }
    bool Empty() const { return m_bindings.empty() && m_listeners.empty(); }

private:
    std::vector<Binding> m_bindings;
    std::vector<std::function<void()>> m_listeners;
};
template <> struct FieldCodec<BoundActions>
{
    static void Read(const Json& j, BoundActions& out, LoadContext& ctx);
};

// One registered component type: how to make it, its authored fields and bindable operations.
struct ComponentType
{
    std::string name;
    // Empty for a type that is abstract or has no default constructor; the loader then refuses to
    // author it.
    std::function<std::unique_ptr<Component>()> create;
    std::function<Component*(SceneObject&)> findOn;
    // The stored functions cast with static_cast and check nothing, so the component passed in
    // must come from this entry's create or findOn.
    std::map<std::string, std::function<void(Component&, const Json&, LoadContext&)>> fields;
    std::map<std::string, std::function<void(Component&, const Json&)>> actions;
};

class ComponentRegistry
{
public:
    static ComponentRegistry& Instance();

    // Holds a reference into the registry's map. Map entries do not move when others are added, so
    // it stays valid while further types register.
    template <typename T> class Builder
    {
    public:
        explicit Builder(ComponentType& type) : m_type(type) {}
        // C may be a base of T, so an inherited member can be registered too. Using a name again
        // replaces the earlier reader.
        template <typename C, typename F> Builder& Field(const std::string& name, F C::*member)
        {
            m_type.fields[name] = [member](Component& c, const Json& j, LoadContext& ctx) {
                FieldCodec<F>::Read(j, static_cast<T&>(c).*member, ctx);
            };
            return *this;
        }
        // A field read by custom code.
        Builder& Custom(const std::string& name, std::function<void(T&, const Json&, LoadContext&)> read)
        {
            m_type.fields[name] = [read](Component& c, const Json& j, LoadContext& ctx) {
                read(static_cast<T&>(c), j, ctx);
            };
            return *this;
        }
        template <typename C> Builder& Action(const std::string& name, void (C::*op)())
        {
            // An operation without a parameter ignores an authored argument.
            m_type.actions[name] = [op](Component& c, const Json&) { (static_cast<T&>(c).*op)(); };
            return *this;
        }
        template <typename C, typename A> Builder& Action(const std::string& name, void (C::*op)(A))
        {
            using Arg = std::decay_t<A>;
            // The argument is converted at the call, not at load, and nlohmann throws if the JSON
            // type does not fit, as with a text given for an int. Arg drops const and reference,
            // so const std::string& converts as std::string.
            m_type.actions[name] = [op](Component& c, const Json& arg) { (static_cast<T&>(c).*op)(arg.get<Arg>()); };
            return *this;
        }

    private:
        ComponentType& m_type;
    };

    // Registers T under name (its class name). A type registered twice keeps the first entry.
    template <typename T> Builder<T> Register(const std::string& name)
    {
        auto [it, inserted] = m_types.try_emplace(name);
        ComponentType& type = it->second;
        if (inserted)
        {
            type.name = name;
            if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
                type.create = [] { return MakeComponent<T>(); };
            type.findOn = [](SceneObject& o) -> Component* { return o.GetComponent<T>(); };
            m_names.try_emplace(std::type_index(typeid(T)), name);
        }
        return Builder<T>(type);
    }
    const ComponentType* Find(const std::string& name) const
    {
        auto it = m_types.find(name);
        return it == m_types.end() ? nullptr : &it->second;
    }
    const std::map<std::string, ComponentType>& Types() const { return m_types; }
    // The name a component's own class is registered under; "" for a class never registered.
    std::string NameOf(const Component& component) const
    {
        auto it = m_names.find(std::type_index(typeid(component)));
        return it == m_names.end() ? std::string() : it->second;
    }

private:
    std::map<std::string, ComponentType> m_types;
    std::map<std::type_index, std::string> m_names;
};
} // namespace engine
