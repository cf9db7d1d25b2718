/*
 * Converts rotations to Euler angles, blends them, builds them from a viewing direction, and
 * composes and applies 4x4 matrices. The quaternion functions normalise their inputs and results
 * where length matters, while TRS uses its rotation as given. TRS fills the column layout that the
 * product and the Multiply functions read, with the translation in m[12] to m[14].
 */
#include "engine/core/Math.h"

namespace engine {

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz. Read the angles off the rotation matrix.
    Quaternion q = Normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinX = Mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
             Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
             Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    // Brings atan2 and asin results into the positive range: -90 becomes 270.
    auto wrap = [](float a) {
        a = std::fmod(a, 360.0f);
        return a < 0 ? a + 360.0f : a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    a = a.Normalized();
    b = b.Normalized();
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(theta) is close to zero and the division below loses
    // precision, so a straight blend is normalised instead.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    // The weights run from (1, 0) at t = 0 to (0, 1) at t = 1. With d = 0 and t = 0.5 both are
    // about 0.707.
    float wa = std::sin((1 - t) * theta) / s;
    float wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                      a.w * wa + b.w * wb}
        .Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-10f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // up is parallel to f, or zero, so another axis stands in; Right serves when f also lies along
    // Z.
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::Forward(), f);
    if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
    r = r.Normalized();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f, converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch solves first for a component that is large enough to divide by, s being four
    // times it. Facing -Z with +Y up gives the diagonal -1, 1, -1: the trace is -1, the third
    // branch has s = 4, and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
    Matrix4x4 out;
    // The columns are the scaled axes after rotation, so a point is scaled, then rotated, then
    // moved. With t (5, 0, 0), 90 degrees about Y and scale (2, 1, 1), the point (1, 0, 0) lands
    // at (5, 0, -2).
    Vector3 cx = r * Vector3{s.x, 0, 0};
    Vector3 cy = r * Vector3{0, s.y, 0};
    Vector3 cz = r * Vector3{0, 0, s.z};
    float v[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
    std::copy(v, v + 16, out.m);
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) {
            float sum = 0;
            // Row r of this matrix times column c of o: the product applies o first, then this.
            for (int k = 0; k < 4; ++k) sum += m[k * 4 + r] * o.m[c * 4 + k];
            out.m[c * 4 + r] = sum;
        }
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    // Takes the bottom row as 0, 0, 0, 1, as TRS builds it; there is no divide by w.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    // Leaves out the translation, as a direction has no position, but keeps scale, so a unit
    // vector may come back longer or shorter.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace engine
