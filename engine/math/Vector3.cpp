/*
 * Scalar, vector and quaternion maths, with angles taken and returned in degrees. Clamped blends
 * limit t to 0..1, while the unclamped ones extrapolate. Normalized turns a vector too short to
 * have a direction into zero, and the rotation builders test for that and return identity instead
 * of dividing by nothing.
 */
#include "engine/math/Vector3.h"

#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>

namespace engine
{
float Magnitude(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
float SqrMagnitude(const Vector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; }
float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector3 Cross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Normalized(const Vector3& v)
{
    float m = Magnitude(v);
    return m > 1e-5f ? v / m : Vector3(0, 0, 0);
}

float Angle(const Vector3& from, const Vector3& to)
{
    // Doubles keep the product of two squared lengths from overflowing or vanishing as a float
    // could.
    double denominator = std::sqrt(double(SqrMagnitude(from)) * double(SqrMagnitude(to)));
    if (denominator < 1e-15) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    double d = std::clamp(double(Dot(from, to)) / denominator, -1.0, 1.0);
    return float(std::acos(d) * 57.29577951308232);
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    float unsignedAngle = Angle(from, to);
    // From +X to +Y the cross product is +Z, so axis +Z gives 90 and axis -Z gives -90.
    return Dot(axis, Cross(from, to)) < 0.0f ? -unsignedAngle : unsignedAngle;
}

float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpPastEnds(float a, float b, float t) { return a + (b - a) * t; }
// Also works with a above b: 7 between 10 and 0 gives 0.3.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }
float MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) return target;
    // Reached with a negative maxDelta too, which moves away from the target.
    return current + (target > current ? maxDelta : -maxDelta);
}
// Floor wraps negatives upwards: -30 with length 360 gives 330. The clamp absorbs rounding at the
// ends; length must be positive.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 folds back to 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}
float SmoothStep(float from, float to, float t)
{
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
float DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // Picks the shorter way round, in -180 (excluded) to 180: from 10 to 350 is 340, so -20.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}
bool Approximately(float a, float b)
{
    // The tolerance is relative for large values, with a small absolute floor so that numbers near
    // zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f);
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return LerpPastEnds(a, b, Clamp01(t)); }
Vector3 LerpPastEnds(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta)
{
    Vector3 d = target - current;
    float sq = SqrMagnitude(d);
    // The zero test prevents a division by zero below. The sign test matters because squaring
    // would hide a negative step, which should move away from the target.
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
}
Vector3 Project(const Vector3& v, const Vector3& onNormal)
{
    float sq = SqrMagnitude(onNormal);
    if (sq < 1.1920929e-7f) return {0, 0, 0};
    // Dividing by the squared length means onNormal need not be unit length.
    return onNormal * (Dot(v, onNormal) / sq);
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }
Vector3 Reflect(const Vector3& direction, const Vector3& normal)
{
    // The normal must be unit length: (1, -1, 0) off (0, 1, 0) gives (1, 1, 0).
    return direction - 2.0f * Dot(normal, direction) * normal;
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

Quaternion AngleAxis(float degrees, const Vector3& axis)
{
    Vector3 n = Normalized(axis);
    if (SqrMagnitude(n) == 0.0f) return Quat::Identity();
    return glm::angleAxis(degrees * Deg2Rad, n);
}

Quaternion Euler(const Vector3& d)
{
    // Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

static float Wrap360(float a)
{
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative plus 360 rounds to exactly 360 as a float, so this brings it back to 0.
    if (a >= 360.0f) a -= 360.0f;
    return a;
}

Vector3 EulerAngles(const Quaternion& qIn)
{
    Quaternion q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its entries.
    glm::mat3 m = glm::mat3_cast(q); // column-major: m[col][row]
    // This entry holds -sin(x), so x comes back within -90..90 before wrapping. Other inputs
    // return as an equivalent triple: (100, 0, 0) reads back as about (80, 180, 180).
    float sx = -m[2][1];             // row 1, col 2
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = ±90 the entries used here all shrink with cos(x), leaving atan2 only rounding
    // noise.
    if (std::fabs(sx) < 0.9999999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Gimbal lock: put everything into Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Rad2Deg), Wrap360(y * Rad2Deg), Wrap360(z * Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upwards)
{
    Vector3 forward = Normalized(forwardIn);
    if (SqrMagnitude(forward) == 0.0f) return Quat::Identity();
    Vector3 right = Cross(upwards, forward);
    if (SqrMagnitude(right) < 1e-12f)
    {
        // Up parallel to forward: pick any perpendicular right.
        return FromToRotation(Vec3::Forward(), forward);
    }
    right = Normalized(right);
    // Rebuilt from the other two axes so the matrix is orthonormal; upwards therefore only needs
    // to lean the right way.
    Vector3 up = Cross(forward, right);
    glm::mat3 m(right, up, forward); // columns
    return glm::normalize(glm::quat_cast(m));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to)
{
    Vector3 a = Normalized(from), b = Normalized(to);
    if (SqrMagnitude(a) == 0.0f || SqrMagnitude(b) == 0.0f) return Quat::Identity();
    return glm::rotation(a, b);
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t)
{
    return glm::normalize(glm::slerp(a, b, t));
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b)
{
    // q and -q are the same rotation, hence the absolute value.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    // Differences under about 0.16 degrees count as exactly 0, which RotateTowards relies on
    // before dividing.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90 degrees to go and a limit of 30, t is 1/3; the cap at 1 prevents overshooting.
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Inverse(const Quaternion& q) { return glm::inverse(q); }
} // namespace engine
