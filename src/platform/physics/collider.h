// Colliders that camera rays hit: boxes and triangle meshes, following their object's transform.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"

namespace engine {

class Collider : public Component {
public:
    // Distance along a world ray to this collider, or nothing.
    virtual std::optional<float> intersect(const Ray& ray) const = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};
    std::optional<float> intersect(const Ray& ray) const override;
};

class MeshCollider : public Collider {
public:
    MeshPtr mesh;
    std::optional<float> intersect(const Ray& ray) const override;
};

struct RaycastHit {
    GameObject* object = nullptr;
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
};

using HitFilter = std::function<bool(const GameObject&)>;

namespace physics {

// The nearest hit of an active, enabled collider that passes the filter. Distances are in world
// units along the ray, whose direction need not be of unit length.
std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance = 1e30f,
                                  const HitFilter& filter = {});
// Every hit, nearest first.
std::vector<RaycastHit> raycastAll(World& world, const Ray& ray, float maxDistance = 1e30f,
                                   const HitFilter& filter = {});
// The nearest hit of the main camera's ray through the pointer; nothing without a camera.
std::optional<RaycastHit> raycastFromPointer(World& world, float maxDistance = 1e30f,
                                             const HitFilter& filter = {});
// Every hit of that ray, nearest first; none without a camera.
std::vector<RaycastHit> raycastAllFromPointer(World& world, float maxDistance = 1e30f,
                                              const HitFilter& filter = {});
HitFilter withTag(std::string tag);
HitFilter nameContains(std::string fragment);

}  // namespace physics
}  // namespace engine
