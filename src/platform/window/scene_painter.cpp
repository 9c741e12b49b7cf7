#include "platform/window/scene_painter.h"

#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/window/glyph_atlas.h"

namespace engine::window {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform int uShading;
uniform vec3 uLightDirection;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 c = uColor;
    if (uShading == 0) {
        vec3 n = dot(vNormal, vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
        if (!gl_FrontFacing) n = -n;
        c.rgb *= 0.55 + 0.45 * max(dot(n, -uLightDirection), 0.0);
    } else if (uShading == 2) {
        c.a *= texture(uGlyphs, vUv).r;
    }
    fragColor = c;
}
)";

// Light falls from above, a little from the left and from behind the default camera.
const Vec3 kLightDirection = glm::normalize(Vec3(0.3f, -1.0f, 0.5f));
const Color kNoCameraBackground{0.1f, 0.1f, 0.12f, 1};

float viewDepth(const Mat4& view, Vec3 world) {
    return (view * Vec4(world, 1)).z;
}

void addQuad(std::vector<SceneVertex>& out, const Mat4& model, std::array<Vec3, 4> corners,
             std::array<Vec2, 4> uvs = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)}) {
    for (int i = 0; i < 4; ++i) out.push_back({Vec3(model * Vec4(corners[i], 1)), Vec3(0), uvs[i]});
}

// The glyph quads of a text in its object's XY plane, centred on the object, lines downwards.
std::vector<SceneVertex> textQuads(const TextLabel3D& label, const ImFont& font) {
    std::vector<SceneVertex> out;
    const Mat4 model = label.transform().localToWorldMatrix();
    const float s = label.size / font.FontSize;
    std::vector<std::string_view> lines;
    for (size_t from = 0; from <= label.text.size();) {
        size_t to = std::min(label.text.find('\n', from), label.text.size());
        lines.push_back(std::string_view(label.text).substr(from, to - from));
        from = to + 1;
    }
    float top = label.size * static_cast<float>(lines.size()) / 2;
    for (std::string_view line : lines) {
        float pen =
            -font.CalcTextSizeA(font.FontSize, FLT_MAX, 0, line.data(), line.data() + line.size())
                 .x *
            s / 2;
        for (const char* c = line.data(); c < line.data() + line.size();) {
            unsigned int code = 0;
            int used = ImTextCharFromUtf8(&code, c, line.data() + line.size());
            if (used <= 0) break;
            c += used;
            const ImFontGlyph* g = font.FindGlyph(static_cast<ImWchar>(code));
            if (!g) continue;
            float x0 = pen + g->X0 * s, x1 = pen + g->X1 * s, y0 = top - g->Y0 * s,
                  y1 = top - g->Y1 * s;
            addQuad(
                out, model, {Vec3(x0, y1, 0), Vec3(x0, y0, 0), Vec3(x1, y0, 0), Vec3(x1, y1, 0)},
                {Vec2(g->U0, g->V1), Vec2(g->U0, g->V0), Vec2(g->U1, g->V0), Vec2(g->U1, g->V1)});
            pen += g->AdvanceX * s;
        }
        top -= label.size;
    }
    return out;
}

// A line as a strip of its width, each end turned towards the camera.
std::vector<SceneVertex> lineQuad(const LineRenderer& line, Vec3 cameraPosition) {
    auto [a, b] = line.worldPositions();
    auto side = [&](Vec3 end) {
        Vec3 across = glm::cross(b - a, cameraPosition - end);
        return glm::length(across) < 1e-6f ? Vec3(0) : glm::normalize(across) * (line.width / 2);
    };
    Vec3 sa = side(a), sb = side(b);
    if (sa == Vec3(0) || sb == Vec3(0)) return {};
    std::vector<SceneVertex> out;
    addQuad(out, Mat4(1), {a - sa, a + sa, b + sb, b - sb});
    return out;
}

std::vector<SceneVertex> spriteQuad(const SpriteRenderer& sprite) {
    Vec2 h = sprite.size * 0.5f;
    std::vector<SceneVertex> out;
    addQuad(out, sprite.transform().localToWorldMatrix(),
            {Vec3(-h.x, -h.y, 0), Vec3(-h.x, h.y, 0), Vec3(h.x, h.y, 0), Vec3(h.x, -h.y, 0)});
    return out;
}

std::vector<std::uint32_t> quadIndexes(size_t vertexCount) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t base = 0; base + 3 < vertexCount; base += 4)
        out.insert(out.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return out;
}

template <typename T>
std::vector<T*> shown(World& world) {
    std::vector<T*> out = world.findObjectsOfType<T>();
    std::erase_if(out, [](T* c) { return !c->enabled(); });
    return out;
}

}  // namespace

ScenePainter::ScenePainter(GlyphAtlas& glyphs) : glyphs_(glyphs) {
    ready_ = program_.build("scene", kVertexShader, kFragmentShader);
}

void ScenePainter::requireGlyphs(World& world) const {
    for (TextLabel3D* label : shown<TextLabel3D>(world)) glyphs_.require(label->text);
}

void ScenePainter::draw(World& world, Vec2 size) {
    Camera* camera = Camera::main(world);
    Color bg = camera ? camera->background : kNoCameraBackground;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!camera || !ready_ || size.x <= 0 || size.y <= 0) return;

    view_ = camera->viewMatrix();
    program_.use();
    program_.set("uViewProjection", camera->projectionMatrix(size.x / size.y) * view_);
    program_.set("uLightDirection", kLightDirection);
    program_.set("uGlyphs", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphs_.texture());
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_SCISSOR_TEST);

    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (MeshRenderer* r : shown<MeshRenderer>(world))
        if (r->mesh && !r->material.transparent) drawMesh(*r, meshes_.buffers(r->mesh), false);

    std::vector<Blended> blended;
    collectBlended(world, *camera, blended);
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Blended& a, const Blended& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Blended& item : blended)
        item.mesh ? drawMesh(*item.mesh, *item.buffers, true) : drawQuads(item);

    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    meshes_.collect();
}

void ScenePainter::collectBlended(World& world, const Camera& camera, std::vector<Blended>& out) {
    Vec3 eye = camera.transform().position();
    for (MeshRenderer* r : shown<MeshRenderer>(world))
        if (r->mesh && r->material.transparent) {
            const GpuBuffers& buffers = meshes_.buffers(r->mesh);
            Vec3 center = Vec3(r->transform().localToWorldMatrix() * Vec4(buffers.center(), 1));
            out.push_back({viewDepth(view_, center), r, &buffers, {}, {}, Shading::Lit});
        }
    for (SpriteRenderer* s : shown<SpriteRenderer>(world))
        out.push_back({viewDepth(view_, s->transform().position()), nullptr, nullptr,
                       spriteQuad(*s), s->color, Shading::Flat});
    for (LineRenderer* l : shown<LineRenderer>(world)) {
        auto [a, b] = l->worldPositions();
        out.push_back({viewDepth(view_, (a + b) * 0.5f), nullptr, nullptr, lineQuad(*l, eye),
                       l->color, Shading::Flat});
    }
    for (TextLabel3D* t : shown<TextLabel3D>(world))
        out.push_back({viewDepth(view_, t->transform().position()), nullptr, nullptr,
                       textQuads(*t, *glyphs_.font()), t->color, Shading::Text});
}

void ScenePainter::drawMesh(const MeshRenderer& renderer, const GpuBuffers& buffers, bool blended) {
    Mat4 model = renderer.transform().localToWorldMatrix();
    glm::mat3 linear(model);
    float det = glm::determinant(linear);
    if (std::abs(det) < 1e-12f) return;  // squashed flat to nothing
    const Material& m = renderer.material;
    m.twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
    // Triangles are clockwise from the front; a mirroring transform turns that around.
    glFrontFace(det > 0 ? GL_CW : GL_CCW);
    program_.set("uModel", model);
    program_.set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
    program_.set("uColor", Color{m.color.r, m.color.g, m.color.b, blended ? m.color.a : 1.0f});
    program_.set("uShading", static_cast<int>(Shading::Lit));
    buffers.draw();
}

void ScenePainter::drawQuads(const Blended& item) {
    if (item.quads.empty()) return;
    glDisable(GL_CULL_FACE);
    if (item.shading == Shading::Text) {
        // Texts lie on the faces they label; pull them forward so the face does not cover them.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -4);
    }
    program_.set("uModel", Mat4(1));
    program_.set("uNormalMatrix", glm::mat3(1));
    program_.set("uColor", item.color);
    program_.set("uShading", static_cast<int>(item.shading));
    stream_.upload(item.quads, quadIndexes(item.quads.size()));
    stream_.draw();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine::window
