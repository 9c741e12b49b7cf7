// Vectors, quaternions and the rotation helpers the games use.
//
// Coordinates: +x right, +y up, +z forward. Angles are in degrees. Euler angles follow one
// convention everywhere: a rotation (x, y, z) turns about z first, then x, then y, each about
// the fixed world axes (q = qy * qx * qz). Read back, each angle lies in (-180, 180].
#pragma once

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
};

namespace math {

constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};

Quat identity();
Quat angleAxis(float degrees, Vec3 axis);
// Rotation from Euler angles in degrees (z, then x, then y).
Quat euler(Vec3 degrees);
// Euler angles of a rotation, each in (-180, 180].
Vec3 toEuler(const Quat& q);
// The rotation whose forward is `forward` and whose up is as close to `up` as possible.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
// The shortest rotation that turns direction `from` into direction `to`.
Quat fromToRotation(Vec3 from, Vec3 to);
// Round half to even, as the board indexers expect.
int roundToEven(double v);
float clamp01(float v);
bool approx(float a, float b, float eps = 1e-4f);
bool approx(Vec3 a, Vec3 b, float eps = 1e-4f);

}  // namespace math
}  // namespace engine
