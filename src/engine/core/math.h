/*
 * Gives small value types for points and colours, with component-wise operators that return new
 * values and mostly work in constant expressions. Numbers are stored as given, with no clamping.
 * SmoothDamp works on Vec2 and keeps its state in the caller's velocity.
 */
#pragma once

#include <cmath>

namespace qm {

struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float ax, float ay) : x(ax), y(ay) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // A zero divisor is not caught here; SmoothDamp, for one, puts a floor under its own.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  // Compares floats exactly, so points reached by different arithmetic may be unequal although
  // they look the same.
  constexpr bool operator==(const Vec2&) const = default;
  // Enough for comparing lengths without a square root, as SmoothDamp does by squaring its limit.
  [[nodiscard]] constexpr float SqrMagnitude() const { return x * x + y * y; }
  [[nodiscard]] float Magnitude() const { return std::sqrt(SqrMagnitude()); }
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vec3() = default;
  constexpr Vec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vec3&) const = default;
};

// Channels run from 0 to 1, and the default is opaque white. It is an aggregate, so the braces in
// Rgb and WithAlpha rely on the field order r, g, b, a.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr bool operator==(const Color&) const = default;
  // Scales 0..255 to 0..1: Rgb(255, 51, 0) gives 1, 0.2, 0 with alpha 1.
  static constexpr Color Rgb(int r8, int g8, int b8, int a8 = 255) {
    return {static_cast<float>(r8) / 255.0f, static_cast<float>(g8) / 255.0f, static_cast<float>(b8) / 255.0f,
            static_cast<float>(a8) / 255.0f};
  }
  [[nodiscard]] constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// Critically damped spring toward `target`; the classic game-engine smoothing step.
// `velocity` carries between calls; `maxSpeed` bounds the distance covered per second.
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float deltaTime);

}  // namespace qm
