#include "platform/core/math.h"

#include <cmath>

namespace engine::math {

Quat identity() {
    return Quat(1, 0, 0, 0);
}

Quat angleAxis(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat euler(Vec3 d) {
    return angleAxis(d.y, kUp) * angleAxis(d.x, kRight) * angleAxis(d.z, kForward);
}

namespace {

float wrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a <= -180.0f) a += 360.0f;
    if (a > 180.0f) a -= 360.0f;
    return a;
}

}  // namespace

Vec3 toEuler(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz from the rotation matrix.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; R(1,2) is row 1, column 2. The pitch comes from atan2 rather than asin, which
    // loses precision near the vertical, and the vertical itself is told by its cosine.
    float sinX = -m[2][1];
    float cosX = std::hypot(m[2][0], m[2][2]);
    float x = std::atan2(sinX, cosX);
    float y, z;
    if (cosX > 1e-5f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)),
            wrapDegrees(glm::degrees(z))};
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    if (glm::length(forward) < 1e-6f) return identity();
    Vec3 f = glm::normalize(forward);
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up is parallel to forward: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.9f ? kUp : kRight, f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
    Vec3 a = glm::normalize(from), b = glm::normalize(to);
    float d = glm::dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        Vec3 axis = glm::cross(kRight, a);
        if (glm::length(axis) < 1e-6f) axis = glm::cross(kUp, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    Vec3 axis = glm::cross(a, b);
    return glm::normalize(Quat(1 + d, axis.x, axis.y, axis.z));
}

int roundToEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

bool approx(float a, float b, float eps) {
    return std::fabs(a - b) <= eps;
}

bool approx(Vec3 a, Vec3 b, float eps) {
    return approx(a.x, b.x, eps) && approx(a.y, b.y, eps) && approx(a.z, b.z, eps);
}

}  // namespace engine::math
