/*
 * Computes normals, checks indices and builds basic shapes as triangle meshes centred on the
 * origin. The flat-faced shapes and the cylinder give each face its own vertices and then call
 * recalculateNormals, which keeps edges sharp; the sphere shares grid vertices and takes normals
 * from positions. Normals come out facing outward only because triangles are wound clockwise, so
 * new shapes must keep that order.
 */
#include "platform/render/mesh.h"

#include <cmath>

namespace engine {

// Indices are used unchecked, so each must be below the vertex count. A cross product is as long
// as twice the triangle's area, so larger triangles weigh more at a shared vertex.
void Mesh::recalculateNormals() {
    normals.assign(vertices.size(), Vec3(0));
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        Vec3 a = vertices[triangles[i]], b = vertices[triangles[i + 1]],
             c = vertices[triangles[i + 2]];
        // Clockwise winding seen from the front, as the camera convention expects.
        Vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) normals[triangles[i + k]] += n;
    }
    // A vertex in no triangle keeps its zero normal, as normalizing it would give NaN.
    for (Vec3& n : normals)
        if (glm::length(n) > 1e-9f) n = glm::normalize(n);
}

bool Mesh::valid() const {
    if (triangles.size() % 3 != 0) return false;
    for (auto t : triangles)
        if (t >= vertices.size()) return false;
    return true;
}

namespace meshes {
namespace {

// Takes the corners clockwise from the front and splits along a to c. With 4 vertices already
// present, base is 4 and the indices are 4, 5, 6, 4, 6, 7.
void addQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.uvs.insert(m.uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

}  // namespace

MeshPtr box(Vec3 s) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = s * 0.5f;
    // Each face listed clockwise as seen from outside.
    addQuad(*m, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z});  // -z
    addQuad(*m, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z});      // +z
    addQuad(*m, {-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z});      // +y
    addQuad(*m, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z});  // -y
    addQuad(*m, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z});  // -x
    addQuad(*m, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z});      // +x
    m->recalculateNormals();
    return m;
}

MeshPtr plane(float w, float d) {
    auto m = std::make_shared<Mesh>();
    float x = w / 2, z = d / 2;
    addQuad(*m, {-x, 0, -z}, {-x, 0, z}, {x, 0, z}, {x, 0, -z});
    m->recalculateNormals();
    return m;
}

MeshPtr quad(float w, float h) {
    auto m = std::make_shared<Mesh>();
    float x = w / 2, y = h / 2;
    // Faces -z, towards a camera looking along +z.
    addQuad(*m, {-x, -y, 0}, {-x, y, 0}, {x, y, 0}, {x, -y, 0});
    m->recalculateNormals();
    return m;
}

MeshPtr cylinder(float r, float height, int segments) {
    auto m = std::make_shared<Mesh>();
    float y = height / 2;
    const float step = 2 * glm::pi<float>() / segments;
    auto rim = [&](int i, float yy) {
        return Vec3(r * std::cos(i * step), yy, r * std::sin(i * step));
    };
    // Each segment adds a wall quad and two cap triangles, 10 vertices in all, sharing none with
    // its neighbours.
    for (int i = 0; i < segments; ++i) {
        Vec3 a0 = rim(i, y), a1 = rim(i + 1, y), b0 = rim(i, -y), b1 = rim(i + 1, -y);
        addQuad(*m, b0, a0, a1, b1);
        auto base = static_cast<std::uint32_t>(m->vertices.size());
        // The top lists a1 before a0 and the bottom b0 before b1, because the caps are seen from
        // opposite sides.
        m->vertices.insert(m->vertices.end(), {Vec3(0, y, 0), a1, a0, Vec3(0, -y, 0), b0, b1});
        m->uvs.insert(m->uvs.end(), {{0.5f, 0.5f}, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        m->triangles.insert(m->triangles.end(),
                            {base, base + 1, base + 2, base + 3, base + 4, base + 5});
    }
    m->recalculateNormals();
    return m;
}

MeshPtr sphere(float radius, int rings, int segments) {
    auto m = std::make_shared<Mesh>();
    // Both counts are divisors and must be above zero. The inclusive inner loop repeats the first
    // column at u = 1, so a texture can wrap without running backwards.
    for (int i = 0; i <= rings; ++i) {
        float v = static_cast<float>(i) / rings, phi = v * glm::pi<float>();
        for (int j = 0; j <= segments; ++j) {
            float u = static_cast<float>(j) / segments, theta = u * 2 * glm::pi<float>();
            m->vertices.push_back(radius * Vec3(std::sin(phi) * std::cos(theta), std::cos(phi),
                                                std::sin(phi) * std::sin(theta)));
            m->uvs.push_back({u, v});
        }
    }
    // Rows hold segments + 1 vertices: with 4 segments, at(1, 2) is 7.
    auto at = [&](int i, int j) { return static_cast<std::uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j)
            m->triangles.insert(m->triangles.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j),
                                                     at(i, j), at(i, j + 1), at(i + 1, j + 1)});
    m->normals.clear();
    // Summed triangle normals would differ across the seam, where vertices are doubled; a zero
    // radius falls back to up.
    for (Vec3 p : m->vertices)
        m->normals.push_back(glm::length(p) > 0 ? glm::normalize(p) : Vec3(0, 1, 0));
    return m;
}

}  // namespace meshes
}  // namespace engine
