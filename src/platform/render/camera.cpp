/*
 * Picks the camera in use and converts between world space, clip space and screen pixels. View
 * matrix and point conversions use the transform's position and rotation but not its scale.
 */
#include "platform/render/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/world.h"

namespace engine {

Camera* Camera::main(World& world) {
    Camera* first = nullptr;
    for (Camera* c : world.findObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        // A tagged camera wins even after untagged ones; an inactive one was already passed over.
        if (c->gameObject().tag() == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

Vec2 Camera::screenSize() const {
    Screen& s = world().screen();
    return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Mat4 Camera::viewMatrix() const {
    Mat4 placement =
        glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(placement);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 p) const {
    Vec2 size = screenSize();
    // Pixel y grows downward, hence the flip: on an 800x600 screen (400, 0) becomes (0, 1), top
    // centre.
    float ndcX = 2 * p.x / size.x - 1, ndcY = 1 - 2 * p.y / size.y;
    float t = std::tan(glm::radians(fieldOfView) / 2);
    Vec3 local(ndcX * t * size.x / size.y, ndcY * t, 1);
    return {transform().position(), glm::normalize(transform().rotation() * local)};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    Vec2 size = screenSize();
    Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    float t = std::tan(glm::radians(fieldOfView) / 2);
    // Avoids dividing by zero for points level with the camera; the returned depth stays
    // unclamped.
    float z = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    float ndcX = local.x / (z * t * size.x / size.y), ndcY = local.y / (z * t);
    return {(ndcX + 1) / 2 * size.x, (1 - ndcY) / 2 * size.y, local.z};
}

Vec3 Camera::screenToWorldPoint(Vec2 p, float depth) const {
    Ray r = screenPointToRay(p);
    Vec3 localDir = glm::inverse(transform().rotation()) * r.direction;
    // Depth runs along the view axis, not the ray: with localDir.z 0.8, depth 4 lies 5 along it.
    return r.at(depth / localDir.z);
}

}  // namespace engine
