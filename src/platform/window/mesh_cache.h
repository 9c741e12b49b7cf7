// GPU copies of the run-time meshes. A mesh is uploaded when first drawn and again whenever its
// data changes (meshes are rebuilt at run time), and dropped once nothing holds the mesh. Meshes
// with the same data share one copy, so the many equal stones or cells of a board are drawn as
// instances of one shape.
#pragma once

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <vector>

#include "platform/render/mesh.h"

namespace engine::window {

// One vertex as the scene shader reads it: position, normal, texture coordinate.
struct SceneVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// What the scene shader reads once per drawn instance: its placement, how its normals turn,
// and its colour.
struct SceneInstance {
    Mat4 model{1};
    glm::mat3 normalMatrix{1};
    Color color;
};

// A vertex array with its buffers, in the scene vertex layout. Built over an instance buffer,
// it reads a SceneInstance per instance from it; without one, the instance attributes keep the
// constant values set with setConstantInstance.
class GpuBuffers {
public:
    explicit GpuBuffers(GLuint instanceBuffer = 0);
    ~GpuBuffers();
    GpuBuffers(const GpuBuffers&) = delete;
    GpuBuffers& operator=(const GpuBuffers&) = delete;

    void upload(const std::vector<SceneVertex>& vertices,
                const std::vector<std::uint32_t>& indexes);
    void draw(GLsizei instances = 1) const;
    // The middle of the vertices' bounding box, for sorting blended meshes by distance.
    Vec3 center() const { return center_; }

    // The instance attributes of a draw through buffers made without an instance buffer.
    static void setConstantInstance(const SceneInstance& instance);

private:
    Vec3 center_{0};
    bool instanced_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};

// The buffer that the instances of one draw call are uploaded to.
class InstanceBuffer {
public:
    InstanceBuffer();
    ~InstanceBuffer();
    InstanceBuffer(const InstanceBuffer&) = delete;
    InstanceBuffer& operator=(const InstanceBuffer&) = delete;

    GLuint name() const { return buffer_; }
    void upload(const std::vector<SceneInstance>& instances) const;

private:
    GLuint buffer_ = 0;
};

class MeshCache {
public:
    // `instanceBuffer` is the buffer every shape's instances are read from.
    explicit MeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}

    // The buffers of `mesh`, up to date with its data as of the first look this frame; meshes of
    // equal data get the same buffers.
    const GpuBuffers& buffers(const MeshPtr& mesh);
    // Ends the frame: drops the buffers of meshes that no longer exist.
    void collect();

private:
    // Uploaded data, shared by every mesh that holds the same.
    struct Shape {
        Mesh data;
        std::unique_ptr<GpuBuffers> buffers;
    };
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        std::shared_ptr<Shape> shape;
        std::uint64_t checkedFrame = 0;  // many renderers share a mesh; compare it once a frame
    };
    static bool sameData(const Mesh& a, const Mesh& b);
    static std::size_t dataHash(const Mesh& mesh);
    std::shared_ptr<Shape> shapeOf(const Mesh& mesh);
    std::unique_ptr<GpuBuffers> upload(const Mesh& mesh) const;

    GLuint instanceBuffer_;
    std::map<const Mesh*, Entry> entries_;
    std::multimap<std::size_t, std::weak_ptr<Shape>> shapes_;
    std::uint64_t frame_ = 1;
};

}  // namespace engine::window
