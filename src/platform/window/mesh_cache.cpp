#include "platform/window/mesh_cache.h"

#include <cstddef>

namespace engine::window {

GpuBuffers::GpuBuffers() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto attribute = [](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(SceneVertex),
                              reinterpret_cast<void*>(offset));
    };
    attribute(0, 3, offsetof(SceneVertex, position));
    attribute(1, 3, offsetof(SceneVertex, normal));
    attribute(2, 2, offsetof(SceneVertex, uv));
    glBindVertexArray(0);
}

GpuBuffers::~GpuBuffers() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuBuffers::upload(const std::vector<SceneVertex>& vertices,
                        const std::vector<std::uint32_t>& indexes) {
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexes.size() * sizeof(std::uint32_t)), indexes.data(),
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(indexes.size());
    if (vertices.empty()) return;
    Vec3 low = vertices.front().position, high = low;
    for (const SceneVertex& v : vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    center_ = (low + high) * 0.5f;
}

void GpuBuffers::draw() const {
    if (count_ == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

const GpuBuffers& MeshCache::buffers(const MeshPtr& mesh) {
    Entry& entry = entries_[mesh.get()];
    // The same address may now belong to a new mesh.
    bool same = entry.mesh.lock() == mesh && entry.buffers;
    if (same && entry.checkedFrame == frame_) return *entry.buffers;
    if (!same || !sameData(entry.uploaded, *mesh)) {
        entry.mesh = mesh;
        upload(entry, *mesh);
    }
    entry.checkedFrame = frame_;
    return *entry.buffers;
}

void MeshCache::collect() {
    ++frame_;
    std::erase_if(entries_, [](const auto& item) { return item.second.mesh.expired(); });
}

bool MeshCache::sameData(const Mesh& a, const Mesh& b) {
    return a.vertices == b.vertices && a.normals == b.normals && a.uvs == b.uvs &&
           a.triangles == b.triangles;
}

void MeshCache::upload(Entry& entry, const Mesh& mesh) {
    entry.uploaded = mesh;
    Mesh lit = mesh;
    if (lit.normals.size() != lit.vertices.size()) lit.recalculateNormals();
    std::vector<SceneVertex> vertices(lit.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {lit.vertices[i], lit.normals[i], i < lit.uvs.size() ? lit.uvs[i] : Vec2(0)};
    if (!entry.buffers) entry.buffers = std::make_unique<GpuBuffers>();
    // A mesh with an index out of range draws nothing rather than reading past its vertices.
    entry.buffers->upload(vertices, mesh.valid() ? mesh.triangles : std::vector<std::uint32_t>{});
}

}  // namespace engine::window
