/*
 * Draws Dear ImGui draw data with OpenGL. The constructor builds the shader program and records
 * the vertex layout once; render then uploads each draw list into the same two buffers and issues
 * one clipped draw call per command. The OpenGL context must be current for construction,
 * rendering and destruction. render leaves blending on and depth test and culling off, so later
 * drawing has to set what it needs.
 */
#include "platform/window/draw_list_renderer.h"

#include <cstddef>
#include <cstdint>

namespace engine::window {

namespace {

// The locations 0 to 2 must match the attribute numbers used in the constructor.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// The atlas holds coverage only (one channel); every vertex brings its colour.
const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

}  // namespace

DrawListRenderer::DrawListRenderer() {
    // If the build fails, the buffers are still created, but render returns without drawing.
    ready_ = program_.build("widgets", kVertexShader, kFragmentShader);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this has to come
    // before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, so render does not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    auto at = [](size_t offset) { return reinterpret_cast<void*>(offset); };
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, uv)));
    // Colours are four packed bytes; GL_TRUE maps 0..255 to 0..1 for the shader.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          at(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);
}

DrawListRenderer::~DrawListRenderer() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void DrawListRenderer::render(const ImDrawData& data, int framebufferHeight) {
    // An empty display would also mean a division by zero in the projection.
    if (!ready_ || data.DisplaySize.x <= 0 || data.DisplaySize.y <= 0) return;
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);

    // Screen pixels, top-left origin, onto clip space.
    float l = data.DisplayPos.x, r = l + data.DisplaySize.x, t = data.DisplayPos.y,
          b = t + data.DisplaySize.y;
    // Written column by column, the last group being the translation. For a 1280x720 display at
    // 0,0, x = 0 maps to -1 and 1280 to 1, while y = 0 maps to 1 and 720 to -1, which puts the top
    // row at the top.
    const Mat4 projection{{2 / (r - l), 0, 0, 0},
                          {0, 2 / (t - b), 0, 0},
                          {0, 0, -1, 0},
                          {(r + l) / (l - r), (t + b) / (b - t), 0, 1}};
    program_.use();
    program_.set("uProjection", projection);
    program_.set("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);  // not part of the vertex array's state

    constexpr GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each upload replaces the previous list's data, so a list has to be drawn before the next
        // one is loaded.
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                     list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) continue;  // nothing here registers callbacks
            ImVec2 lo{cmd.ClipRect.x - l, cmd.ClipRect.y - t},
                hi{cmd.ClipRect.z - l, cmd.ClipRect.w - t};
            // An empty clip shows nothing, and glScissor rejects negative sizes.
            if (hi.x <= lo.x || hi.y <= lo.y) continue;
            // OpenGL counts scissor rows from the bottom. With a framebuffer 720 high, a clip from
            // y 40 to 100 starts at 720 - 100 = 620 and is 60 high.
            glScissor(static_cast<GLint>(lo.x), static_cast<GLint>(framebufferHeight - hi.y),
                      static_cast<GLsizei>(hi.x - lo.x), static_cast<GLsizei>(hi.y - lo.y));
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<std::intptr_t>(cmd.GetTexID())));
            // IdxOffset counts indices and is turned into bytes: 300 two-byte indices make 600.
            // VtxOffset is added to every index, which lets 16-bit indices reach vertices beyond
            // 65535.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)),
                                     static_cast<GLint>(cmd.VtxOffset));
        }
    }
    glBindVertexArray(0);
    // Left on, the last clip rectangle would also cut later draws and clears.
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine::window
