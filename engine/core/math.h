/*
 * Provides plain value types whose small operations are inline, while the longer quaternion and
 * matrix ones are only declared. Quaternions rotate vectors directly or go into a matrix through
 * TRS, and points then pass through the matrix products. Quaternion rotation and inversion rely on
 * unit length, which the struct does not enforce. Normalising very short input gives a fixed value
 * instead of dividing by almost zero. The scalar helpers in mathf build on each other, with Clamp
 * and Repeat at the bottom.
 */
#pragma once
// Vector, quaternion, colour, rectangle and matrix maths. Left-handed world
// (x right, y up, z forward into the screen); angles in degrees where the
// API says Euler, radians nowhere in public calls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
// Multiply by this before calling the standard trigonometric functions, which take radians.
constexpr float kDeg2Rad = kPi / 180.f;
constexpr float kRad2Deg = 180.f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  // Exact comparison per component, so values that differ only by rounding are unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vector2 Normalized() const {
    float m = Magnitude();
    // Vectors of length 1e-5 or less become zero, so callers can detect a missing direction by
    // testing the result.
    return m > 1e-5f ? *this / m : Vector2{};
  }
  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // t is clamped, so the result stays between a and b.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  static Vector2 MoveTowards(Vector2 a, Vector2 b, float max_delta) {
    Vector2 d = b - a;
    float m = d.Magnitude();
    // Returning b itself avoids overshoot and makes arrival exact. The m == 0 test matters for a
    // negative max_delta, which would otherwise divide by zero; with a longer distance, a negative
    // step moves away from b.
    return (m <= max_delta || m == 0) ? b : a + d / m * max_delta;
  }
  static Vector2 Reflect(Vector2 dir, Vector2 normal) {
    // The normal must have unit length. Direction (1, -1) against normal (0, 1) has dot product -1
    // and becomes (1, 1).
    return dir - normal * (2 * Dot(dir, normal));
  }
  static constexpr Vector2 Zero() { return {0, 0}; }
  static constexpr Vector2 One() { return {1, 1}; }
  static constexpr Vector2 Up() { return {0, 1}; }
  static constexpr Vector2 Right() { return {1, 0}; }
};
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit both ways: going to 3D sets z to 0, and going back drops z silently, so a round trip
  // loses depth.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: as the Parts mix 2D and 3D
  constexpr operator Vector2() const { return {x, y}; }   // NOLINT
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float m = Magnitude();
    // Same cut-off as Vector2; Quaternion::LookRotation depends on the zero result to spot
    // parallel or missing axes.
    return m > 1e-5f ? *this / m : Vector3{};
  }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // Right cross up gives forward, and swapping the operands flips the sign. Parallel inputs give
    // zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
  }
  // t outside 0 to 1 extrapolates beyond a or b.
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  static Vector3 MoveTowards(Vector3 a, Vector3 b, float max_delta) {
    Vector3 d = b - a;
    float m = d.Magnitude();
    return (m <= max_delta || m == 0) ? b : a + d / m * max_delta;
  }
  static Vector3 Reflect(Vector3 dir, Vector3 n) { return dir - n * (2 * Dot(dir, n)); }
  static constexpr Vector3 Zero() { return {0, 0, 0}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Up() { return {0, 1, 0}; }
  static constexpr Vector3 Down() { return {0, -1, 0}; }
  static constexpr Vector3 Right() { return {1, 0, 0}; }
  static constexpr Vector3 Left() { return {-1, 0, 0}; }
  static constexpr Vector3 Forward() { return {0, 0, 1}; }
  static constexpr Vector3 Back() { return {0, 0, -1}; }
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const = default;
};

// Defaults to the identity rotation, not to all zeros. q and -q compare unequal here although they
// describe the same rotation, so use Angle to compare orientations.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr bool operator==(const Quaternion&) const = default;
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // The right-hand rotation applies first: (a * b) * v equals a * (b * v) for unit quaternions.
  constexpr Quaternion operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
  }
  constexpr Vector3 operator*(Vector3 v) const {
    // v' = q v q^-1
    float tx = 2 * (y * v.z - z * v.y), ty = 2 * (z * v.x - x * v.z), tz = 2 * (x * v.y - y * v.x);
    // Expanded as v + w * t + q × t with t = 2(q × v), which needs no second quaternion product
    // but holds only at unit length.
    return {v.x + w * tx + (y * tz - z * ty), v.y + w * ty + (z * tx - x * tz),
            v.z + w * tz + (x * ty - y * tx)};
  }
  // This is the conjugate, which equals the inverse only for a unit quaternion.
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }
  Quaternion Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Falls back to identity, so the result is a usable rotation even from all zeros.
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : Identity();
  }
  // The axis may have any length above the Vector3 normalising cut-off.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    // Quaternions store half the angle: 90 degrees about y gives about (0, 0.707, 0, 0.707).
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  // Rotation about z, then x, then y (the usual game-engine order).
  static Quaternion Euler(float x_deg, float y_deg, float z_deg) {
    // The product reads right to left, so z is applied first. EulerAngles assumes this exact
    // order; change both together.
    return AngleAxis(y_deg, Vector3::Up()) * AngleAxis(x_deg, Vector3::Right()) *
           AngleAxis(z_deg, Vector3::Forward());
  }
  static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }
  Vector3 EulerAngles() const;
  static float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // out of its domain.
    float d = std::min(std::fabs(Dot(a, b)), 1.f);
    // Differences below roughly 0.16 degrees read as exactly 0, which RotateTowards uses to finish
    // on its target.
    return d > 1.f - 1e-6f ? 0.f : std::acos(d) * 2.f * kRad2Deg;
  }
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  // Turns by at most max_degrees and never past `to`.
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float max_degrees);
};

// Components are not clamped, so sums and products can leave the 0 to 1 range.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Scales alpha along with the colour; follow with WithAlpha to keep the opacity.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  // 0xRRGGBB or 0xRRGGBBAA with has_alpha.
  static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
    // Only the low 24 bits are read and opacity comes from the separate argument: 0xFF8000 gives
    // about (1, 0.502, 0) with alpha 1.
    return {((rgb >> 16) & 255) / 255.f, ((rgb >> 8) & 255) / 255.f, (rgb & 255) / 255.f, alpha};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// Width and height are expected to be non-negative; with a negative size Contains matches no
// point.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // x, y: the minimum corner
  constexpr bool operator==(const Rect&) const = default;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr bool Contains(Vector2 p) const {
    // All four edges count as inside, so a point on a shared edge belongs to both neighbours.
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  constexpr bool Overlaps(const Rect& o) const {
    // Strict comparisons: rectangles that merely touch do not overlap, such as x from 0 to 10
    // beside x from 10 to 20.
    return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax();
  }
};

// Column-major 4x4 matrix; m[col*4+row].
struct Matrix4x4 {
  // The identity default matters, since TRS, Ortho and Perspective leave the elements they don't
  // set as they are here.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Translation sits in column 3: at(0, 3) is m[12].
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  static Matrix4x4 Identity() { return {}; }
  static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float near, float far);
  static Matrix4x4 Perspective(float fov_deg, float aspect, float near, float far);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  // Use this for projections. MultiplyPoint3x4 skips the divide and suits matrices whose last row
  // is (0, 0, 0, 1), such as those from TRS.
  Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
};

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
  // d is a distance only while direction has unit length, which the struct does not enforce.
  constexpr Vector3 GetPoint(float d) const { return origin + direction * d; }
};

// Stored as centre and half size: centre 5 with extent 2 spans 3 to 7 on that axis, both ends
// included in Contains.
struct Bounds {
  Vector3 center;
  Vector3 extents;  // half size
  constexpr Vector3 min() const { return center - extents; }
  constexpr Vector3 max() const { return center + extents; }
  constexpr Vector3 size() const { return extents * 2; }
  constexpr bool Contains(Vector3 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x &&
           p.y >= center.y - extents.y && p.y <= center.y + extents.y &&
           p.z >= center.z - extents.z && p.z <= center.z + extents.z;
  }
};

namespace mathf {
// Expects lo <= hi. NaN fails both comparisons and passes through unchanged.
constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
constexpr float InverseLerp(float a, float b, float v) {
  // An empty range returns 0 instead of dividing by zero. A reversed range works: from 10 to 0,
  // the value 2.5 gives 0.75.
  return a == b ? 0.f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float a, float b, float d) {
  // Lands exactly on b once it is within d, so repeated calls settle without oscillating.
  return std::fabs(b - a) <= d ? b : a + (b > a ? d : -d);
}
// floor rounds down, so negative input wraps upwards: -30 with length 360 gives 330. The clamp
// absorbs rounding at the ends; len must be positive.
inline float Repeat(float t, float len) { return Clamp(t - std::floor(t / len) * len, 0.f, len); }
inline float PingPong(float t, float len) {
  // Folds a period of twice len into a triangle wave: for len 3, t = 4 gives 3 - |4 - 3| = 2.
  t = Repeat(t, len * 2);
  return len - std::fabs(t - len);
}
inline float DeltaAngle(float a, float b) {
  // Gives the signed shorter turn from a to b: 350 to 10 wraps -340 to 20, while 10 to 350 wraps
  // to 340 and becomes -20.
  float d = Repeat(b - a, 360.f);
  return d > 180.f ? d - 360.f : d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float SmoothStep(float a, float b, float t) {
  t = Clamp01(t);
  // The curve is flat at both ends; t = 0.25 becomes 0.0625 * 2.5, about 0.156.
  t = t * t * (3 - 2 * t);
  return a + (b - a) * t;
}
// a + b held at the ends of the int range instead of wrapping: for amounts
// that are stored or earned (coins, scores, counters), which must never wrap.
constexpr int AddSaturated(int a, int b) {
  // Widening before the addition matters, because signed int overflow is undefined; the largest
  // int plus 1 is then seen and capped.
  long long sum = static_cast<long long>(a) + b;
  return sum > std::numeric_limits<int>::max()   ? std::numeric_limits<int>::max()
         : sum < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                                 : static_cast<int>(sum);
}
// Round half to even, as the platform's rounding of shown numbers does.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline float Round(float v) { return std::nearbyint(v); }
inline bool Approximately(float a, float b) {
  // The tolerance is 8e-6 up to magnitude 8 and grows in proportion beyond it, reaching about
  // 0.001 at 1000.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Zero counts as positive, so the result is never 0.
inline float Sign(float v) { return v >= 0 ? 1.f : -1.f; }
}  // namespace mathf

}  // namespace engine
