/*
 * Keeps the transform hierarchy and derives world matrices lazily from local position, rotation
 * and scale. Setters store local values and call Touch, which marks the transform and its
 * descendants stale; the next world read runs Refresh, which brings the ancestors up to date
 * first. World-space setters convert through the parent into local values, so the local ones
 * remain the source of truth. The caches are changed inside const reads.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/loop/App.h"
#include "engine/scene/SceneObject.h"

namespace engine
{
namespace
{
uint64_t s_versionCounter = 1;
}

void Transform::Touch()
{
    // The counter is shared by all transforms, so a new version is higher than any given out
    // before.
    m_version = ++s_versionCounter;
    MarkStale();
}

void Transform::MarkStale()
{
    // A stale transform has only stale descendants, because Refresh updates parents before
    // children. That lets the walk stop here, and repeated setters on one object stay cheap.
    if (m_stale) return;
    m_stale = true;
    for (Transform* child : m_children) child->MarkStale();
}

void Transform::Refresh() const
{
    if (!m_stale) return;
    // Applied right to left: scale, then rotation, then translation.
    const Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                          glm::scale(Matrix4(1.0f), m_localScale);
    if (m_parent)
    {
        m_parent->Refresh();
        m_world = m_parent->m_world * local;
        // Normalized so rounding errors do not build up down a deep chain.
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        // The maximum makes a change in any ancestor visible here: with own version 5 and a parent
        // moved at 9, this reads 9.
        m_worldVersion = std::max(m_version, m_parent->m_worldVersion);
    }
    else
    {
        m_world = local;
        m_worldRotation = m_localRotation;
        m_worldVersion = m_version;
    }
    // The inverse is costly, so it is only marked here and computed when WorldToLocalMatrix asks
    // for it.
    m_inverseStale = true;
    m_stale = false;
}

uint64_t Transform::Version() const
{
    Refresh();
    return m_worldVersion;
}

Vector3 Transform::LocalEulerAngles() const { return engine::EulerAngles(m_localRotation); }
void Transform::SetLocalPosition(const Vector3& p)
{
    m_localPosition = p;
    Touch();
}
void Transform::SetLocalRotation(const Quaternion& q)
{
    m_localRotation = glm::normalize(q);
    Touch();
}
void Transform::SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
void Transform::SetLocalScale(const Vector3& s)
{
    m_localScale = s;
    Touch();
}

const Matrix4& Transform::LocalToWorldMatrix() const
{
    Refresh();
    return m_world;
}
const Matrix4& Transform::WorldToLocalMatrix() const
{
    Refresh();
    if (m_inverseStale)
    {
        m_worldInverse = glm::inverse(m_world);
        m_inverseStale = false;
    }
    return m_worldInverse;
}

Vector3 Transform::Position() const
{
    // The local position is already in the parent's space, so only the parent's matrix is needed.
    return m_parent ? m_parent->LocalToWorldPoint(m_localPosition) : m_localPosition;
}
Quaternion Transform::Rotation() const
{
    Refresh();
    return m_worldRotation;
}
Vector3 Transform::EulerAngles() const { return engine::EulerAngles(Rotation()); }
// Multiplies scales axis by axis and ignores rotation, so it is not the exact world scale under a
// rotated parent with uneven scale.
Vector3 Transform::WorldScale() const { return m_parent ? m_parent->WorldScale() * m_localScale : m_localScale; }

void Transform::SetPosition(const Vector3& p)
{
    m_localPosition = m_parent ? m_parent->WorldToLocalPoint(p) : p;
    Touch();
}
void Transform::SetRotation(const Quaternion& q)
{
    // World rotation is parent * local, so local is inverse(parent) * world.
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->Rotation()) * q : q);
    Touch();
}
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& up)
{
    Vector3 d = worldPoint - Position();
    // A target at the transform's own position gives no direction, and the rotation is kept.
    if (SqrMagnitude(d) > 0) SetRotation(LookRotation(d, up));
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace)
{
    SetPosition(Position() + (inWorldSpace ? delta : LocalToWorldDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace)
{
    Quaternion q = Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (inWorldSpace) SetRotation(q * Rotation());
    else SetLocalRotation(m_localRotation * q);
}

Vector3 Transform::LocalToWorldPoint(const Vector3& p) const
{
    return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::WorldToLocalPoint(const Vector3& p) const
{
    return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::LocalToWorldDirection(const Vector3& d) const { return Rotation() * d; }
Vector3 Transform::WorldToLocalDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return; // would make a cycle
    // The world pose must be read before the links change, as it depends on the old parent.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    Vector3 worldScale = WorldScale();
    Scene* scene = m_owner->GetScene();
    if (m_parent)
    {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    else m_owner->m_scene = scene; // a new root stays in the scene it was in
    if (worldPositionStays)
    {
        m_localPosition = parent ? parent->WorldToLocalPoint(worldPos) : worldPos;
        m_localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * worldRot : worldRot);
        Vector3 ps = parent ? parent->WorldScale() : Vector3(1);
        // World scale 2 under a parent scale of 4 becomes 0.5 locally. An axis where the parent's
        // scale is 0 keeps the world value, which avoids a division by zero.
        m_localScale = Vector3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                               ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                               ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
    }
    Touch();
    // Whether the object is active in the tree depends on its ancestors, so a new parent can
    // switch it on or off.
    if (App::HasCurrent()) App::Current().SyncActivation(*m_owner);
}

Transform* Transform::Find(const std::string& path) const
{
    const Transform* current = this;
    size_t start = 0;
    // Each turn resolves one name among direct children: "A/B" finds A, then B below it. The first
    // match in sibling order wins, with no return to a later sibling of the same name. The <= lets
    // an empty last part be looked up as a name too.
    while (start <= path.size())
    {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children)
            if (child->m_owner->Name() == part && !child->m_owner->IsBeingDestroyed())
            {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const
{
    if (!m_parent) return 0;
    auto& s = m_parent->m_children;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index)
{
    if (!m_parent) return;
    auto& s = m_parent->m_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts positions among the other siblings: with
    // three children, 3 becomes 2, the end. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
    Touch();
}

void Transform::SetAsLastSibling()
{
    if (m_parent) SetSiblingIndex(int(m_parent->m_children.size()));
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // Starts at this, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}
} // namespace engine
