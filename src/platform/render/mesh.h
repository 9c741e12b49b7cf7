// A run-time mesh: vertices, normals, optional per-vertex texture coordinates, and triangles.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace engine {

struct Mesh {
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> triangles;  // three indexes per triangle

    // Flat-ish normals averaged per vertex from the triangles.
    void recalculateNormals();
    bool valid() const;
};

using MeshPtr = std::shared_ptr<Mesh>;

namespace meshes {

MeshPtr box(Vec3 size = {1, 1, 1});
// A flat rectangle in the XZ plane, facing +y.
MeshPtr plane(float width, float depth);
// A flat rectangle in the XY plane, facing -z (seen by a camera looking along +z).
MeshPtr quad(float width, float height);
// A disc-shaped cylinder along y, centred at the origin.
MeshPtr cylinder(float radius, float height, int segments = 32);
MeshPtr sphere(float radius, int rings = 12, int segments = 24);

}  // namespace meshes
}  // namespace engine
