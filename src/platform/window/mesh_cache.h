// GPU copies of the run-time meshes. A mesh is uploaded when first drawn and again whenever its
// data changes (meshes are rebuilt at run time), and dropped once nothing holds the mesh.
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

// A vertex array with its buffers, in the scene vertex layout.
class GpuBuffers {
public:
    GpuBuffers();
    ~GpuBuffers();
    GpuBuffers(const GpuBuffers&) = delete;
    GpuBuffers& operator=(const GpuBuffers&) = delete;

    void upload(const std::vector<SceneVertex>& vertices,
                const std::vector<std::uint32_t>& indexes);
    void draw() const;
    // The middle of the vertices' bounding box, for sorting blended meshes by distance.
    Vec3 center() const { return center_; }

private:
    Vec3 center_{0};
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
};

class MeshCache {
public:
    // The buffers of `mesh`, up to date with its data as of the first look this frame.
    const GpuBuffers& buffers(const MeshPtr& mesh);
    // Ends the frame: drops the buffers of meshes that no longer exist.
    void collect();

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        Mesh uploaded;  // what the buffers hold, to notice changes
        std::unique_ptr<GpuBuffers> buffers;
        std::uint64_t checkedFrame = 0;  // many renderers share a mesh; compare it once a frame
    };
    static bool sameData(const Mesh& a, const Mesh& b);
    static void upload(Entry& entry, const Mesh& mesh);

    std::map<const Mesh*, Entry> entries_;
    std::uint64_t frame_ = 1;
};

}  // namespace engine::window
