// Draws the 3D part of a World through its main camera: meshes in their material colours with
// one directional light, tinted sprites, lines as camera-facing strips and 3D texts. Opaque
// meshes go first; everything blended follows from back to front.
#pragma once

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
    // Something drawn in the blended pass: a transparent mesh or quads built this frame.
    struct Blended {
        float depth = 0;
        const MeshRenderer* mesh = nullptr;
        const GpuBuffers* buffers = nullptr;
        std::vector<SceneVertex> quads;
        Color color;
        Shading shading = Shading::Flat;
    };

    void drawMesh(const MeshRenderer& renderer, const GpuBuffers& buffers, bool blended);
    void drawQuads(const Blended& item);
    void collectBlended(World& world, const Camera& camera, std::vector<Blended>& out);

    GlyphAtlas& glyphs_;
    GlProgram program_;
    MeshCache meshes_;
    GpuBuffers stream_;
    Mat4 view_{1};
    bool ready_ = false;
};

}  // namespace engine::window
