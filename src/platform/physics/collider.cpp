/*
 * Finds which colliders a ray hits and how far away. Each intersect moves the world ray into the
 * collider's local space and tests it there against an axis-aligned box or mesh triangles; the ray
 * parameter survives that move, so results need no conversion back. raycastAll alone walks the
 * world, filters, measures and sorts, and the other casts build on it. It normalizes the direction
 * first, which makes the parameter a world distance.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace engine {
namespace {

// The ray in the collider's local space (the parameter t is the same in both spaces), or
// nothing when a zero scale squashes the collider flat and its transform has no inverse.
std::optional<Ray> toLocal(const Transform& t, const Ray& ray) {
    Mat4 m = t.localToWorldMatrix();
    if (std::fabs(glm::determinant(m)) < 1e-12f) return std::nullopt;
    Mat4 inv = glm::inverse(m);
    Vec3 o = Vec3(inv * Vec4(ray.origin, 1));
    // The w of 0 keeps translation out of the direction. Its length is left as it comes, since
    // normalizing would change t: under a uniform scale of 2 a unit direction becomes 0.5 long, so
    // a local gap of 3 is crossed at t = 6, the world distance.
    Vec3 d = Vec3(inv * Vec4(ray.direction, 0));
    return Ray{o, d};
}

// How far outside a triangle, in its own barycentric units, a hit still counts: rounding puts a
// ray aimed at an edge a hair outside both triangles that share it, and such a ray must hit one.
constexpr float kEdgeTolerance = 1e-5f;

// Möller–Trumbore test: u and v are the hit's weights for b and c. The sign of det is not tested,
// so both faces count. For a (0,0,0), b (0,1,0), c (1,0,0) and a ray from (0.25,0.25,-2) along +z,
// det is 1, u and v are 0.25 and t is 2.
std::optional<float> intersectTriangle(const Ray& r, Vec3 a, Vec3 b, Vec3 c) {
    Vec3 e1 = b - a, e2 = c - a;
    Vec3 p = glm::cross(r.direction, e2);
    float det = glm::dot(e1, p);
    // The ray runs parallel to the triangle's plane, or the triangle has no area.
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float inv = 1 / det;
    Vec3 s = r.origin - a;
    float u = glm::dot(s, p) * inv;
    if (u < -kEdgeTolerance || u > 1 + kEdgeTolerance) return std::nullopt;
    Vec3 q = glm::cross(s, e1);
    float v = glm::dot(r.direction, q) * inv;
    if (v < -kEdgeTolerance || u + v > 1 + kEdgeTolerance) return std::nullopt;
    float t = glm::dot(e2, q) * inv;
    if (t < 0) return std::nullopt;
    return t;
}

}  // namespace

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    std::optional<Ray> local = toLocal(transform(), ray);
    if (!local) return std::nullopt;
    const Ray& r = *local;
    Vec3 lo = center - size * 0.5f, hi = center + size * 0.5f;
    // Starting at 0 rejects boxes behind the origin and makes a ray that starts inside hit at
    // distance 0.
    float tMin = 0, tMax = 1e30f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so its origin alone decides,
        // without a division by nearly zero.
        if (std::fabs(r.direction[i]) < 1e-12f) {
            if (r.origin[i] < lo[i] || r.origin[i] > hi[i]) return std::nullopt;
            continue;
        }
        float t1 = (lo[i] - r.origin[i]) / r.direction[i];
        float t2 = (hi[i] - r.origin[i]) / r.direction[i];
        // A negative direction meets the high face first. For the default box and a ray from z = 3
        // along -z, t1 is 3.5 and t2 is 2.5; swapped, the entry is 2.5.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

std::optional<float> MeshCollider::intersect(const Ray& ray) const {
    std::optional<Ray> local = mesh ? toLocal(transform(), ray) : std::nullopt;
    if (!local) return std::nullopt;
    const Ray& r = *local;
    std::optional<float> best;
    const auto& v = mesh->vertices;
    const auto& tri = mesh->triangles;
    // An incomplete triple at the end is ignored, and triangles with an index past the vertices
    // are skipped.
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        if (tri[i] >= v.size() || tri[i + 1] >= v.size() || tri[i + 2] >= v.size()) continue;
        auto t = intersectTriangle(r, v[tri[i]], v[tri[i + 1]], v[tri[i + 2]]);
        if (t && (!best || *t < *best)) best = t;
    }
    return best;
}

namespace physics {

std::vector<RaycastHit> raycastAll(World& world, const Ray& given, float maxDistance,
                                   const HitFilter& filter) {
    std::vector<RaycastHit> hits;
    // Distances are world units whatever the length of the given direction.
    float length = glm::length(given.direction);
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(length > 0)) return hits;
    const Ray ray{given.origin, given.direction / length};
    for (Collider* c : world.findObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled()) continue;
        // A filtered object is passed over entirely, so it does not hide what lies behind it.
        if (filter && !filter(c->gameObject())) continue;
        auto t = c->intersect(ray);
        if (!t || *t > maxDistance) continue;
        hits.push_back({&c->gameObject(), c, ray.at(*t), *t});
    }
    // Stable, so hits at equal distance keep the order in which the world listed them.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

std::optional<RaycastHit> raycast(World& world, const Ray& ray, float maxDistance,
                                  const HitFilter& filter) {
    auto hits = raycastAll(world, ray, maxDistance, filter);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> raycastAllFromPointer(World& world, float maxDistance,
                                              const HitFilter& filter) {
    Camera* cam = Camera::main(world);
    if (!cam) return {};
    // The ray starts at the camera's position, not at its near plane, so distances count from the
    // camera.
    return raycastAll(world, cam->screenPointToRay(world.service<Input>().mousePosition()),
                      maxDistance, filter);
}

std::optional<RaycastHit> raycastFromPointer(World& world, float maxDistance,
                                             const HitFilter& filter) {
    auto hits = raycastAllFromPointer(world, maxDistance, filter);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

HitFilter withTag(std::string tag) {
    return [tag = std::move(tag)](const GameObject& g) { return g.tag() == tag; };
}

HitFilter nameContains(std::string fragment) {
    return [f = std::move(fragment)](const GameObject& g) {
        return g.name().find(f) != std::string::npos;
    };
}

}  // namespace physics
}  // namespace engine
