/*
 * Converts quaternions to Euler angles, blends and builds them, and fills, applies and inverts 4x4
 * matrices. Everything takes values and returns a new one, so no state is shared. RotateTowards
 * feeds Slerp, which hands nearly equal rotations to Lerp, and the point and vector transforms go
 * through the Vector4 product. The matrix builders start from a default identity matrix and
 * overwrite only the elements that differ.
 */
#include "engine/core/math.h"

namespace engine {

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler(): R = Ry * Rx * Rz.
  Quaternion q = Normalized();
  // In matrix terms this is -m12, which for this rotation order equals the sine of the x angle.
  float sinx = 2 * (q.w * q.x - q.y * q.z);
  float ex, ey, ez;
  // Near x = 90 or -90 degrees, y and z turn about the same axis and the atan2 arguments of the
  // other branch approach zero. So z is fixed at 0 and the whole turn goes to y. The threshold
  // covers about 0.26 degrees around each pole and also keeps asin from seeing a value rounded
  // past 1.
  if (std::fabs(sinx) >= 0.99999f) {
    ex = std::copysign(kPi / 2, sinx);
    ey = std::atan2(-2 * (q.x * q.z - q.w * q.y), 1 - 2 * (q.y * q.y + q.z * q.z));
    ez = 0;
  } else {
    ex = std::asin(sinx);
    ey = std::atan2(2 * (q.x * q.z + q.w * q.y), 1 - 2 * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2 * (q.x * q.y + q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float r) {
    float d = r * kRad2Deg;
    d = std::fmod(d, 360.f);
    // fmod keeps the sign, so -90 becomes 270 here.
    if (d < 0) d += 360.f;
    // A tiny negative angle plus 360 can round to 360 itself; folding it to 0 keeps results in [0,
    // 360).
    if (d >= 359.9999f) d = 0;
    return d;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  // q and -q are the same rotation; flipping b on a negative dot product makes the blend take the
  // shorter way.
  if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
  return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
      .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  float d = Dot(a, b);
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // sin(th) shrinks towards 0 as the inputs meet, so the divisions below would break down. Leaving
  // here also keeps d inside the domain of acos.
  if (d > 0.9995f) return Lerp(a, b, t);
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb,
                    a.w * wa + b.w * wb}
      .Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-10f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // If up is zero or parallel to f, the cross product normalises to zero and world forward
  // replaces up. If f lies along that as well, the right axis is used, so r has unit length from
  // here on.
  if (r.SqrMagnitude() < 1e-10f) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
  if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z,
        m22 = f.z;
  float tr = m00 + m11 + m22;
  Quaternion q;
  // tr + 1 equals 4w², which makes s = 4w. When w is small, the other branches solve first for the
  // component with the largest diagonal entry, keeping the divisor away from 0. Facing (0, 0, -1)
  // with the default up gives the diagonal (-1, 1, -1): the m11 branch has s = 4 and yields (0, 1,
  // 0, 0).
  if (tr > 0) {
    float s = std::sqrt(tr + 1) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1 + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1 + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1 + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
  Vector3 a = from.Normalized(), b = to.Normalized();
  float d = Vector3::Dot(a, b);
  if (d > 0.999999f) return Identity();
  // Opposite vectors have no usable cross product, and any perpendicular axis serves for a half
  // turn. Crossing with right fails when a lies along x, hence the second try with up.
  if (d < -0.999999f) {
    Vector3 axis = Vector3::Cross(Vector3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::Up(), a);
    return AngleAxis(180.f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // The cross product has length sin(angle) and 1 + d is 2cos²(angle/2), so normalising gives the
  // half-angle form without trigonometry. Right to up gives (0, 0, 1, 1), then about (0, 0, 0.707,
  // 0.707).
  return Quaternion{c.x, c.y, c.z, 1 + d}.Normalized();
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float max_degrees) {
  float angle = Angle(from, to);
  // Guards the division below; Angle returns exactly 0 for rotations that nearly match.
  if (angle == 0) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. Slerp clamps a negative t to 0.
  return Slerp(from, to, std::min(1.f, max_degrees / angle));
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
  Matrix4x4 r;
  float x = q.x, y = q.y, z = q.z, w = q.w;
  // Listed column by column; the formula is a pure rotation only for a unit q, which is not
  // normalised here.
  float c[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  float sc[3] = {s.x, s.y, s.z};
  // Scaling whole columns means a point is scaled first, then rotated, then moved.
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) r.m[col * 4 + row] = c[col * 3 + row] * sc[col];
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rr, float b, float t, float n, float f) {
  Matrix4x4 r;
  r.at(0, 0) = 2 / (rr - l);
  r.at(1, 1) = 2 / (t - b);
  // Positive because view depth grows along +z: n maps to -1 and f to 1.
  r.at(2, 2) = 2 / (f - n);
  r.at(0, 3) = -(rr + l) / (rr - l);
  r.at(1, 3) = -(t + b) / (t - b);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float n, float f) {
  Matrix4x4 r;
  float ct = 1.f / std::tan(fov * kDeg2Rad / 2);
  r.at(0, 0) = ct / aspect;
  r.at(1, 1) = ct;
  // With w = z from the row below, depth n gives -n / n = -1 and depth f gives f / f = 1.
  r.at(2, 2) = (f + n) / (f - n);
  r.at(2, 3) = -2 * f * n / (f - n);
  r.at(3, 2) = 1;  // view space looks down +z
  r.at(3, 3) = 0;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      // Row by column, so the product applies `o` first and this matrix second.
      for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
      r.at(row, col) = s;
    }
  return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
  return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z + at(0, 3) * v.w,
          at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z + at(1, 3) * v.w,
          at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z + at(2, 3) * v.w,
          at(3, 0) * v.x + at(3, 1) * v.y + at(3, 2) * v.z + at(3, 3) * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  Vector4 v = *this * Vector4{p.x, p.y, p.z, 1};
  // Keeps a point on the w = 0 plane from dividing by zero.
  float w = std::fabs(v.w) > 1e-12f ? v.w : 1e-12f;
  return {v.x / w, v.y / w, v.z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  Vector4 v = *this * Vector4{p.x, p.y, p.z, 1};
  return {v.x, v.y, v.z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 p) const {
  // w = 0 cancels the translation column; rotation and scale still apply.
  Vector4 v = *this * Vector4{p.x, p.y, p.z, 0};
  return {v.x, v.y, v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  const float* a = m;
  float inv[16];
  // inv collects the signed 3x3 minors already transposed, so dividing by the determinant gives
  // the inverse.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
           a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
            a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
           a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Reuses the four minors that pair with a[0] to a[3] instead of expanding the determinant
  // afresh.
  float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  Matrix4x4 r;
  // A singular matrix yields identity, with no other sign of failure to the caller.
  if (std::fabs(det) < 1e-20f) return r;
  det = 1.f / det;
  for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
  return r;
}

}  // namespace engine
