// The camera: a perspective view along the object's forward (+z), up +y, right +x.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction;  // unit length
    Vec3 at(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000;
    Color background{0.18f, 0.2f, 0.24f, 1};

    // The camera tagged "MainCamera", else the first active camera; nullptr without one.
    static Camera* main(World& world);

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    // A ray from the camera through a screen point (pixels, origin top-left).
    Ray screenPointToRay(Vec2 screenPoint) const;
    // Screen pixels of a world point, and its depth along the view (negative: behind).
    Vec3 worldToScreenPoint(Vec3 world) const;
    Vec3 screenToWorldPoint(Vec2 screenPoint, float depth) const;

private:
    Vec2 screenSize() const;
};

}  // namespace engine
