/*
 * Uploads mesh data into vertex arrays and hands out one set of buffers for equal data.
 * MeshCache::buffers looks a mesh up by address, compares its data once a frame and, if it is new
 * or changed, asks shapeOf for a matching shape or a fresh upload. Entries own their shapes while
 * shapes_ only observes them, so a shape dies with its last entry. collect has to run once per
 * frame after drawing, since it advances the frame number that makes buffers compare again.
 * Construction, drawing and destruction all need a current GL context.
 */
#include "platform/window/mesh_cache.h"

#include <cstddef>
#include <cstring>
#include <functional>
#include <string_view>

namespace engine::window {

namespace {

// Attribute locations of the scene shader: vertex data first, then the instance's.
constexpr GLuint kModelColumns = 3, kNormalColumns = 7, kColorAttribute = 10;

// Hashes the raw bytes. Equal values with different bytes, such as 0.0 and -0.0, hash apart, which
// costs no more than a second copy.
template <typename T>
std::size_t bytesHash(const std::vector<T>& v) {
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T)));
}

}  // namespace

GpuBuffers::GpuBuffers(GLuint instanceBuffer) : instanced_(instanceBuffer != 0) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the index buffer and, for each attribute, the buffer bound when its
    // pointer is set. That is why vbo_ is bound for the vertex attributes and instanceBuffer later
    // for the others.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    auto attribute = [](GLuint index, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset));
        // Divisor 0 steps the attribute once per vertex, 1 once per instance.
        glVertexAttribDivisor(index, divisor);
    };
    attribute(0, 3, sizeof(SceneVertex), offsetof(SceneVertex, position), 0);
    attribute(1, 3, sizeof(SceneVertex), offsetof(SceneVertex, normal), 0);
    attribute(2, 2, sizeof(SceneVertex), offsetof(SceneVertex, uv), 0);
    // Without an instance buffer, locations 3 to 10 stay disabled and the shader reads the
    // constants from setConstantInstance.
    if (instanced_) {
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = sizeof(SceneInstance);
        // A matrix takes one location per column: the model uses 3 to 6, the normal matrix 7 to 9,
        // and the colour follows at 10.
        for (GLuint i = 0; i < 4; ++i)
            attribute(kModelColumns + i, 4, stride,
                      offsetof(SceneInstance, model) + i * sizeof(Vec4), 1);
        for (GLuint i = 0; i < 3; ++i)
            attribute(kNormalColumns + i, 3, stride,
                      offsetof(SceneInstance, normalMatrix) + i * sizeof(Vec3), 1);
        attribute(kColorAttribute, 4, stride, offsetof(SceneInstance, color), 1);
    }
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
    // The array buffer binding is not part of the vertex array and must be made again; the index
    // buffer comes back with vao_.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indexes.size() * sizeof(std::uint32_t)), indexes.data(),
                 GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(indexes.size());
    // There is no first vertex to start the box from, so center_ keeps its former value.
    if (vertices.empty()) return;
    Vec3 low = vertices.front().position, high = low;
    for (const SceneVertex& v : vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    // A box from (0, 0, 0) to (2, 4, 0) has its centre at (1, 2, 0), in the mesh's own space.
    center_ = (low + high) * 0.5f;
}

void GpuBuffers::draw(GLsizei instances) const {
    if (count_ == 0 || instances <= 0) return;
    glBindVertexArray(vao_);
    if (instanced_)
        glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, instances);
    else
        glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

// These values are state of the context, not of a vertex array, so they must be set before each
// draw that relies on them.
void GpuBuffers::setConstantInstance(const SceneInstance& instance) {
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttrib4fv(kModelColumns + i, &instance.model[static_cast<int>(i)][0]);
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttrib3fv(kNormalColumns + i, &instance.normalMatrix[static_cast<int>(i)][0]);
    const Color& c = instance.color;
    glVertexAttrib4f(kColorAttribute, c.r, c.g, c.b, c.a);
}

InstanceBuffer::InstanceBuffer() {
    glGenBuffers(1, &buffer_);
}

InstanceBuffer::~InstanceBuffer() {
    glDeleteBuffers(1, &buffer_);
}

// Replaces the whole content. Vertex arrays refer to the buffer by name, so they read the new
// instances without being set up again.
void InstanceBuffer::upload(const std::vector<SceneInstance>& instances) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(SceneInstance)),
                 instances.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

const GpuBuffers& MeshCache::buffers(const MeshPtr& mesh) {
    // A mesh not seen before gets an empty entry here, whose null shape makes the test below fail.
    Entry& entry = entries_[mesh.get()];
    // The same address may now belong to a new mesh.
    bool same = entry.mesh.lock() == mesh && entry.shape;
    // Data changed after the first look of a frame is therefore picked up in the next one.
    if (same && entry.checkedFrame == frame_) return *entry.shape->buffers;
    // The order matters: entry.shape may be null when same is false, and then its data must not be
    // read.
    if (!same || !sameData(entry.shape->data, *mesh)) {
        entry.mesh = mesh;
        entry.shape = shapeOf(*mesh);
    }
    entry.checkedFrame = frame_;
    return *entry.shape->buffers;
}

void MeshCache::collect() {
    ++frame_;
    // Entries go first: erasing one can release the last owner of a shape, whose weak pointer then
    // counts as expired in the next step.
    std::erase_if(entries_, [](const auto& item) { return item.second.mesh.expired(); });
    std::erase_if(shapes_, [](const auto& item) { return item.second.expired(); });
}

bool MeshCache::sameData(const Mesh& a, const Mesh& b) {
    return a.vertices == b.vertices && a.normals == b.normals && a.uvs == b.uvs &&
           a.triangles == b.triangles;
}

std::size_t MeshCache::dataHash(const Mesh& mesh) {
    std::size_t h = bytesHash(mesh.vertices);
    for (std::size_t part :
         {bytesHash(mesh.normals), bytesHash(mesh.uvs), bytesHash(mesh.triangles)})
        h = h * 31 + part;
    return h;
}

// The shape already uploaded with this data, or a new upload of it.
std::shared_ptr<MeshCache::Shape> MeshCache::shapeOf(const Mesh& mesh) {
    std::size_t hash = dataHash(mesh);
    // Different data can share a hash, so a candidate has to be alive and equal in full before it
    // is reused.
    auto [from, to] = shapes_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (auto shape = it->second.lock(); shape && sameData(shape->data, mesh)) return shape;
    // The shape keeps its own copy of the data; later edits of the mesh are found by comparing
    // with it.
    auto shape = std::make_shared<Shape>(Shape{mesh, upload(mesh)});
    shapes_.emplace(hash, shape);
    return shape;
}

std::unique_ptr<GpuBuffers> MeshCache::upload(const Mesh& mesh) const {
    // Missing normals are computed on a copy, which leaves the caller's mesh and the data used for
    // comparison as they were.
    Mesh lit = mesh;
    if (lit.normals.size() != lit.vertices.size()) lit.recalculateNormals();
    std::vector<SceneVertex> vertices(lit.vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {lit.vertices[i], lit.normals[i], i < lit.uvs.size() ? lit.uvs[i] : Vec2(0)};
    auto buffers = std::make_unique<GpuBuffers>(instanceBuffer_);
    // A mesh with an index out of range draws nothing rather than reading past its vertices.
    buffers->upload(vertices, mesh.valid() ? mesh.triangles : std::vector<std::uint32_t>{});
    return buffers;
}

}  // namespace engine::window
