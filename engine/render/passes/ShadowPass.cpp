/*
 * Finds the objects that cast a ground shadow and draws one disc for each from a pass registered
 * with the renderer. On a run, Collect gathers the casters, drops those nested under another
 * caster, and merges the world-space mesh corners of each remaining one into a box. The box gives
 * the disc its centre and radius. Shadows are rebuilt on each run, so the only state kept is the
 * token that the destructor needs to remove the pass.
 */
#include "engine/render/passes/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>

#include "engine/content/Project.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine
{
namespace
{
// Half extents of each unit primitive (see PrimitiveMesh).
Vector3 HalfExtent(PrimitiveMesh mesh)
{
    switch (mesh)
    {
    case PrimitiveMesh::Box: return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Sphere: return {0.5f, 0.5f, 0.5f};
    case PrimitiveMesh::Capsule:
    case PrimitiveMesh::Cylinder: return {0.5f, 1.0f, 0.5f};
    // Flat, so the eight corners built from it fall together in pairs.
    case PrimitiveMesh::Plane: return {5.0f, 0.0f, 5.0f};
    }
    return {0.5f, 0.5f, 0.5f};
}

struct Bounds
{
    // The limits start inverted, so the first point added sets both min and max.
    Vector3 min{std::numeric_limits<float>::max()};
    Vector3 max{std::numeric_limits<float>::lowest()};
    bool empty = true;
    void Add(const Vector3& p)
    {
        min = glm::min(min, p);
        max = glm::max(max, p);
        empty = false;
    }
};

void AddMeshes(const SceneObject& object, Bounds& bounds)
{
    // Stops the whole branch, since children of an inactive object are inactive too.
    if (!object.IsActiveInTree()) return;
    for (MeshRenderer* r : object.GetComponents<MeshRenderer>())
    {
        if (!r->IsDrawn()) continue;
        const Matrix4& world = r->GetTransform().LocalToWorldMatrix();
        for (const MeshPart& part : r->GetMesh().parts)
        {
            Matrix4 m = world * part.LocalMatrix();
            Vector3 h = HalfExtent(part.primitive);
            for (int corner = 0; corner < 8; ++corner)
            {
                // The three bits of corner pick the signs: 5 is binary 101 and gives (+x, -y, +z).
                Vector3 local((corner & 1) ? h.x : -h.x, (corner & 2) ? h.y : -h.y, (corner & 4) ? h.z : -h.z);
                bounds.Add(Vector3(m * Vector4(local, 1)));
            }
        }
    }
    for (Transform* child : object.GetTransform().Children())
    {
        // A body falling on its own under this object (a loose dart picked up again, for the
        // frames until it is thrown) is not part of its outline.
        if (const RigidBody* body = child->Owner().GetComponent<RigidBody>(); body && !body->IsKinematic()) continue;
        AddMeshes(child->Owner(), bounds);
    }
}

bool HasBodyAbove(const SceneObject& object)
{
    // Starts at the parent, so the object's own body does not count.
    for (Transform* t = object.GetTransform().Parent(); t; t = t->Parent())
        if (t->Owner().GetComponent<RigidBody>()) return true;
    return false;
}
} // namespace

ShadowPass::ShadowPass(App& app) : m_app(app)
{
    m_token = app.Service<Renderer>().AddOverlayPass(
        [this](RenderBackend& backend) {
            // Leaves before Collect, which would walk the whole object list for nothing.
            if (!backend.NeedsPlacement()) return;
            for (const Shadow& s : Collect()) backend.DrawShadow(s.center, s.radius, OPACITY);
        },
        -1000);
}

ShadowPass::~ShadowPass()
{
    // Looked up again because the renderer may already be gone; the pass holds this, so it must
    // not outlive it.
    if (Renderer* r = m_app.FindService<Renderer>()) r->RemoveOverlayPass(m_token);
}

bool ShadowPass::IsCaster(const SceneObject& object)
{
    return IsCaster(object, Project::Instance().NameToLayer("Player"));
}

bool ShadowPass::IsCaster(const SceneObject& object, int playerLayer)
{
    // Tested before the exclusions below, so a wall on the player layer still casts.
    if (object.HasTag("Enemy") || object.HasTag("Crate")) return true;
    if (playerLayer >= 0 && object.Layer() == playerLayer) return true;
    // A dart is too thin to shade the ground, and its shadow would float at its height.
    if (object.HasTag("Wall") || object.HasTag("Floor") || object.HasTag("Dart")) return false;
    return object.GetComponent<RigidBody>() && !HasBodyAbove(object);
}

std::vector<ShadowPass::Shadow> ShadowPass::Collect() const
{
    // The full set comes first because a child may be listed before the parent that makes it an
    // inner caster.
    std::unordered_set<const SceneObject*> casters;
    const int playerLayer = Project::Instance().NameToLayer("Player");
    for (auto& o : m_app.Objects())
        if (o && !o->IsBeingDestroyed() && o->IsActiveInTree() && IsCaster(*o, playerLayer)) casters.insert(o.get());
    std::vector<Shadow> out;
    for (auto& o : m_app.Objects())
    {
        if (!o || !casters.count(o.get())) continue;
        bool inner = false;
        for (Transform* t = o->GetTransform().Parent(); t && !inner; t = t->Parent()) inner = casters.count(&t->Owner());
        if (inner) continue;
        Bounds bounds;
        AddMeshes(*o, bounds);
        if (bounds.empty) continue;
        // A footprint 1 unit wide gives 0.5 * 1 * 1.4 + 0.1 = 0.8. The limit below applies to this
        // radius, so it drops footprints wider than about 4.14.
        float radius = 0.5f * std::max(bounds.max.x - bounds.min.x, bounds.max.z - bounds.min.z) * SPREAD + MARGIN;
        if (radius <= 0 || radius > MAX_RADIUS) continue;
        Vector3 centre((bounds.min.x + bounds.max.x) / 2, bounds.min.y, (bounds.min.z + bounds.max.z) / 2);
        out.push_back({centre, radius});
    }
    return out;
}
} // namespace engine
