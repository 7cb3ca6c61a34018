#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine
{
class SceneObject;

// Placement of a scene object: local position, rotation and scale relative to its parent.
class Transform
{
public:
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    SceneObject& Owner() const { return *m_owner; }

    const Vector3& LocalPosition() const { return m_localPosition; }
    const Quaternion& LocalRotation() const { return m_localRotation; }
    const Vector3& LocalScale() const { return m_localScale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalEulerAngles(const Vector3& degrees);
    void SetLocalScale(const Vector3& s);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const;
    Vector3 WorldScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& degrees);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    // Each axis is the world rotation applied to a unit vector, so an unrotated object faces +z
    // with +y up and +x to its right.
    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));
    void Translate(const Vector3& delta, bool inWorldSpace = false);
    void Rotate(const Vector3& eulerDegrees, bool inWorldSpace = false);

    const Matrix4& LocalToWorldMatrix() const;
    const Matrix4& WorldToLocalMatrix() const;
    Vector3 LocalToWorldPoint(const Vector3& p) const;
    Vector3 WorldToLocalPoint(const Vector3& p) const;
    Vector3 LocalToWorldDirection(const Vector3& d) const;
    Vector3 WorldToLocalDirection(const Vector3& d) const;

    Transform* Parent() const { return m_parent; }
    // worldPositionStays keeps the world placement; false keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // This is a reference to the member itself, so changing the child list while looping over it
    // can invalidate the loop.
    const std::vector<Transform*>& Children() const { return m_children; }
    int ChildCount() const { return int(m_children.size()); }
    // An index outside the list throws std::out_of_range; a negative one converts to a huge size_t
    // and is rejected the same way.
    Transform* GetChild(int index) const { return m_children.at(size_t(index)); }
    // Finds a descendant by a path of names separated by "/".
    Transform* Find(const std::string& path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Bumped on every change to this transform or an ancestor (cheap change detection for physics).
    uint64_t Version() const;

private:
    friend class SceneObject;
    friend class App;
    void Touch();
    // World placement is worked out when first asked for after a change here or above, and kept
    // until the next: a stale transform's children are always stale too.
    void MarkStale();
    void Refresh() const;
    SceneObject* m_owner;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    uint64_t m_version = 1;
    mutable bool m_stale = true;
    mutable bool m_inverseStale = true;
    mutable uint64_t m_worldVersion = 1;
    mutable Quaternion m_worldRotation{1, 0, 0, 0};
    mutable Matrix4 m_world{1.0f};
    mutable Matrix4 m_worldInverse{1.0f};
};
} // namespace engine
