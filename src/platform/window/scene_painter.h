// Draws the 3D part of a World through its main camera: meshes in their material colours with
// one directional light, tinted sprites, lines as camera-facing strips and 3D texts. Opaque
// things go first, in as few draw calls as their shapes and colours allow; everything blended
// follows from back to front, neighbours of one kind sharing a call.
#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/window/gl_program.h"
#include "platform/window/mesh_cache.h"

namespace engine {
class Camera;
class MeshRenderer;
class World;
}  // namespace engine

namespace engine::window {

class GlyphAtlas;

class ScenePainter {
public:
    explicit ScenePainter(GlyphAtlas& glyphs);
    bool ready() const { return ready_; }
    // Notes the characters of the 3D texts so the atlas holds them before drawing.
    void requireGlyphs(World& world) const;
    // Clears to the camera's background and draws the scene onto a screen of `size` pixels.
    void draw(World& world, Vec2 size);

private:
    enum class Shading { Lit = 0, Flat = 1, Text = 2 };
    // One thing to draw: an instance of an uploaded mesh, or quads built this frame.
    struct Item {
        float depth = 0;
        const GpuBuffers* buffers = nullptr;
        bool twoSided = false;
        bool mirrored = false;
        SceneInstance instance;
        std::vector<SceneVertex> quads;
        Color color;
        Shading shading = Shading::Flat;

        bool drawsWith(const Item& other) const;
    };

    void collect(World& world, const Camera& camera, std::vector<Item>& opaque,
                 std::vector<Item>& blended);
    std::optional<Item> meshItem(const MeshRenderer& renderer);
    void drawInBatches(std::vector<Item>& items);
    void drawRuns(std::vector<Item>& items);
    void drawBatch(const std::vector<Item*>& batch);

    GlyphAtlas& glyphs_;
    GlProgram program_;
    InstanceBuffer instances_;
    MeshCache meshes_;
    GpuBuffers stream_;
    Mat4 view_{1};
    bool ready_ = false;
};

}  // namespace engine::window
