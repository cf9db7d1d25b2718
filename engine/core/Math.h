// Small value types for positions, rotations and colours: Vector2, Vector3, Quaternion, Color,
// Matrix4x4, and the scalar helpers in Mathf. Rotations are unit quaternions; Euler angles are
// in degrees and applied Z, then X, then Y (roll, pitch, yaw), with +Y up, +Z forward and a
// left-handed convention, as the game's authored scenes assume.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1e-6f;

    // Needs lo <= hi. The upper bound is applied last, so with the bounds swapped the result is hi
    // whatever v is.
    static float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
    static int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
    static float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    // t is held to 0..1, so the result stays between the ends: Lerp(10, 20, 1.5) is 20, where
    // LerpUnclamped gives 25.
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger value but does not fall below 1e-6: around 1000 it
        // is about 0.001, and near zero it is absolute.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
    }
    // The shortest signed difference between two angles in degrees, in [-180, 180].
    static float DeltaAngle(float current, float target) {
        // fmod keeps the sign of the difference, leaving a value between -360 and 360, so one
        // correction is enough. From 350 to 10 the difference is -340, which becomes 20.
        float d = std::fmod(target - current, 360.0f);
        if (d > 180.0f) d -= 360.0f;
        if (d < -180.0f) d += 360.0f;
        return d;
    }
};

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // Avoids the square root; enough for comparing lengths, provided the limit is squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // A vector of length 1e-5 or less yields zero instead of a division by almost nothing. Callers
    // can't assume a unit result: Quaternion::LookRotation tests for the zero.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Zero();
    }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both inputs, and zero when they are parallel. Order sets the sign:
    // Cross(Up, Forward) is Right, and Cross(Forward, Up) is its negative.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return a + (b - a) * t;
    }
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Returns the target itself on the last step, so it is not overshot and callers can
        // compare with ==. With maxDelta 3 and a target at x = 10, x goes 0, 3, 6, 9, 10. The
        // second test keeps a tiny m out of the division below.
        if (m <= maxDelta || m < 1e-6f) return target;
        return current + d / m * maxDelta;
    }
};

inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}

// A rotation that starts as the identity. The constructor stores its values as given; the rotation
// of a vector and Inverse count on unit length, so call Normalized() on values from elsewhere or
// after long chains of products, where rounding adds up.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    // Not commutative: a * b rotates by b first, then by a.
    constexpr Quaternion operator*(Quaternion b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
                w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    Vector3 operator*(Vector3 v) const {
        // v' = q v q^-1, written out.
        Vector3 u{x, y, z};
        // Equals q v q^-1 only for a unit quaternion, and needs just two cross products. Any other
        // length would distort the result.
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    Quaternion Normalized() const {
        float m = std::sqrt(Dot(*this, *this));
        // A quaternion of almost no length has no direction to keep, so it becomes the identity.
        if (m < 1e-8f) return Identity();
        return {x / m, y / m, z / m, w / m};
    }
    // The conjugate, which is the inverse only at unit length; there is no division by the squared
    // length.
    static constexpr Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }

    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.Normalized();
        // A quaternion holds the sine and cosine of half the angle: 90 degrees about Y is about
        // (0, 0.707, 0, 0.707). The axis may have any length above the limit in
        // Vector3::Normalized; a shorter one turns to zero and leaves only w.
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    // Rotation by z degrees about Z, then x about X, then y about Y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg) {
        // The rightmost factor acts first, so the Z rotation comes last in the product.
        // EulerAngles relies on this order.
        return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) *
               AngleAxis(zDeg, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
    // Euler angles in degrees, each in [0, 360), such that Euler(EulerAngles()) == *this.
    Vector3 EulerAngles() const;

    // The angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b) {
        // fabs treats q and -q as the same rotation, and min keeps rounding from taking acos out
        // of its domain.
        float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
        // acos gives half the angle, hence the 2. This close to 1 it mostly measures rounding, so
        // rotations less than about 0.16 degrees apart count as equal.
        return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::Rad2Deg;
    }
    // Spherical interpolation along the shorter arc.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return SlerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // The rotation whose forward axis points along `forward`, with its up axis as close to `up`.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
};

// Four float channels, opaque white by default. Nothing here limits them to 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Color Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    // Alpha is blended like the other channels. A t outside 0..1 extrapolates: from White to Black
    // at 1.5, red is -0.5.
    static constexpr Color LerpUnclamped(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
    }
};

// Column-major 4x4 matrix: m[column * 4 + row]. Used for world placement and drawing.
struct Matrix4x4 {
    // Starts as the identity, which Identity() relies on. The four values of a column lie side by
    // side, so the first row is m[0], m[4], m[8], m[12].
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
};

}  // namespace engine
