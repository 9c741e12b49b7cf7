// Renders ImGui's draw lists with one small shader: the project's own glue between ImGui and
// OpenGL, so no backend source from a package is needed.
#pragma once

#include <epoxy/gl.h>
#include <imgui.h>

#include "platform/window/gl_program.h"

namespace engine::window {

class DrawListRenderer {
public:
    DrawListRenderer();
    ~DrawListRenderer();
    DrawListRenderer(const DrawListRenderer&) = delete;
    DrawListRenderer& operator=(const DrawListRenderer&) = delete;

    bool ready() const { return ready_; }
    // Draws over what is already on the screen, clipped by each command's rectangle.
    void render(const ImDrawData& data, int framebufferHeight);

private:
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    bool ready_ = false;
};

}  // namespace engine::window
