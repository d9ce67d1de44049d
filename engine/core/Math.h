// Vectors, quaternions, colours and matrices with the game's axes:
// Y is up, yaw 0 faces +Z, yaw 90 faces +X, angles in degrees.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// The trigonometric functions work in radians while the angles passed around here are degrees, so
// conversions go through the two factors below.
constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;
// Lengths at or below this count as zero when normalizing. Quat::Angle also uses it as its margin
// below a dot product of 1.
constexpr float kEpsilon = 1e-5f;

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  // Exact comparison of each component, with no tolerance; computed values are better compared
  // with Approximately.
  constexpr bool operator==(const Vec2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  static constexpr Vec2 Zero() { return {0, 0}; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  // Index 0 is x and 1 is y; every other index gives z, with no range check.
  constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  // A vector too short to have a usable direction becomes zero instead of being divided by almost
  // nothing, so the result has length 1 or 0.
  Vec3 Normalized() const {
    float m = Magnitude();
    return m > kEpsilon ? *this / m : Vec3{};
  }

  static constexpr Vec3 Zero() { return {0, 0, 0}; }
  static constexpr Vec3 One() { return {1, 1, 1}; }
  static constexpr Vec3 Up() { return {0, 1, 0}; }
  static constexpr Vec3 Down() { return {0, -1, 0}; }
  static constexpr Vec3 Forward() { return {0, 0, 1}; }
  static constexpr Vec3 Back() { return {0, 0, -1}; }
  static constexpr Vec3 Right() { return {1, 0, 0}; }
  static constexpr Vec3 Left() { return {-1, 0, 0}; }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // With these axes Cross(Up, Forward) is Right: (1*1 - 0*0, 0, 0) = (1, 0, 0). Swapping the
  // arguments flips the sign.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  // t is not clamped: 0 gives a, 1 gives b, and values outside that range continue along the line.
  static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  // Steps at most maxDelta along the straight line and never overshoots: from x = 0 towards x = 10
  // with maxDelta 3 it gives 3, and from x = 8 it gives 10.
  static Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float m = d.Magnitude();
    // Returning target itself makes the arrival exact, so callers can test for equality. The
    // second test keeps the division below away from a zero length.
    if (m <= maxDelta || m < kEpsilon) return target;
    return cur + d / m * maxDelta;
  }
  /// Unsigned angle in degrees between two directions.
  static float Angle(Vec3 a, Vec3 b) {
    float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    // A zero-length direction has no angle, so the result is 0 and not a division by zero.
    if (d < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos would return
    // NaN; the clamp prevents that.
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * kRad2Deg;
  }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

struct Color {
  // A default colour is opaque white, not transparent black.
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

// A rotation stored as (axis * sin(half angle), cos(half angle)); the default is no rotation. The
// rotating operators expect unit length. q and -q turn a vector the same way, yet operator== tells
// them apart.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr bool operator==(const Quat&) const = default;

  static constexpr Quat Identity() { return {0, 0, 0, 1}; }

  // Hamilton product: a * b applies b first and then a, so the order of the factors matters.
  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Rotates v without building a matrix. For yaw 90, u = (0, 0.707, 0) and w = 0.707: v = (0, 0,
  // 1) gives t = (1.414, 0, 0), and the sum (0, 0, 1) + (1, 0, 0) + (0, 0, -1) is (1, 0, 0), so +Z
  // turns to +X.
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }
  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    // A quaternion of almost no length falls back to no rotation.
    return m > kEpsilon ? Quat{x / m, y / m, z / m, w / m} : Identity();
  }
  // The conjugate equals the inverse only at unit length, so q must be normalized.
  static Quat Inverse(Quat q) { return q.Conjugate(); }

  // The axis may have any non-zero length, as it is normalized here. 90 degrees about Up gives a
  // half angle of 45 and the result (0, 0.707, 0, 0.707).
  static Quat AngleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.Normalized();
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
  }
  /// Rotation about Z, then X, then Y (the usual engine order for Euler angles).
  static Quat Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first, which gives the Z, X, Y order. EulerAngles depends on this
    // order, so the two must change together.
    return AngleAxis(yDeg, Vec3::Up()) * AngleAxis(xDeg, Vec3::Right()) *
           AngleAxis(zDeg, Vec3::Forward());
  }
  static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }

  /// Euler angles in degrees, each in [0, 360).
  Vec3 EulerAngles() const {
    // Matches the Z-X-Y composition of Euler(): pitch from the forward axis.
    Quat q = Normalized();
    // Sine of the pitch. For a pure pitch of 30 degrees, x = 0.259 and w = 0.966, so this is 0.5.
    // The clamp keeps rounding from taking asin out of its domain.
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // Within about 0.26 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. Pitch snaps to 90 or -90, roll is set to 0 and yaw takes up the whole
    // remaining turn.
    if (std::fabs(sinX) > 0.99999f) {
      ex = std::copysign(90.0f, sinX);
      ey = std::atan2(2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
           kRad2Deg * -1.0f;
      ez = 0;
    } else {
      ex = std::asin(sinX) * kRad2Deg;
      ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
           kRad2Deg;
      ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
           kRad2Deg;
    }
    // fmod keeps the sign, so -90 becomes 270. Values just under 360 become 0, so that rounding
    // noise around zero does not show as 359.9999.
    auto wrap = [](float a) {
      a = std::fmod(a, 360.0f);
      if (a < 0) a += 360.0f;
      if (a >= 359.9995f) a = 0;
      return a;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
  }

  static float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // The absolute value treats q and -q as one rotation, so the result lies in 0 to 180. Angles
  // under about half a degree come out as exactly 0.
  static float Angle(Quat a, Quat b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - kEpsilon ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
  }
  static Quat Slerp(Quat a, Quat b, float t) {
    float d = Dot(a, b);
    // Negating b keeps its rotation but picks the shorter way round.
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) approaches 0 and the weights below would divide by it, so
    // a normalized linear blend is used instead.
    if (d > 0.9995f) {
      return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                  a.w + (b.w - a.w) * t}.Normalized();
    }
    float th = std::acos(d);
    float s = std::sin(th);
    // The weights follow the arc at constant speed: with th = 90 degrees and t = 0.5 both are
    // 0.707.
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  }
  /// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
};

/// Column-major 4x4 matrix (m[col*4+row]), as OpenGL expects.
struct Mat4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // Arguments are row then column, the reverse of the storage order: at(0, 3) is m[12]. No range
  // check.
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  static Mat4 Identity() { return {}; }
  static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
  static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
  static Mat4 Orthographic(float halfHeight, float aspect, float nearZ, float farZ);
  Mat4 operator*(const Mat4& o) const;
  Vec3 MultiplyPoint(Vec3 p) const;   ///< with perspective divide
  Vec3 MultiplyVector(Vec3 v) const;  ///< no translation
  Vec4 Multiply(Vec4 v) const;
  Mat4 Inverse() const;
};

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
/// Shortest signed difference from `a` to `b` in degrees, in (-180, 180].
inline float DeltaAngle(float a, float b) {
  // fmod leaves a value between -360 and 360, and one correction brings it into range: from 350 to
  // 10 it gives -340, then 20. Exactly -180 becomes 180.
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}
// The tolerance is absolute, not relative: from 1024 up, neighbouring floats lie further apart
// than the default eps, so only equal values pass.
inline bool Approximately(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }

}  // namespace eng
