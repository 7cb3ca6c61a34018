#pragma once

namespace engine
{
class Collider;
class RigidBody;

// What a Bullet collision object stands for; kept in its user pointer. A body's own object has
// only `body` (its solid colliders are found by child index); a static collider's object has
// only `collider`; a trigger that belongs to a body has both.
struct PhysicsHandle
{
    RigidBody* body = nullptr;
    Collider* collider = nullptr;
};
} // namespace engine
