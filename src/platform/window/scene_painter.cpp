/*
 * Draws the meshes, sprites, lines and 3D texts of a world with one shader in two passes. collect
 * turns each shown object into an Item that holds either shared mesh buffers with an instance or
 * its own quads in world space. Opaque items are grouped freely and write depth; blended ones are
 * sorted from far to near and merged only with neighbours. Both passes end in drawBatch, which
 * issues one draw call per group. Texts need requireGlyphs and then an update of the atlas before
 * draw, because their quads are built from the font as last baked.
 */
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

// The locations must match those set up in GpuBuffers. Meshes get the model, normal matrix and
// colour per instance; quads get them as constants, with an identity model because their corners
// are already in world space.
const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// The numbers tested here are the values of Shading that drawBatch sends, so the two must agree: 0
// is lit, 2 takes its alpha from the glyph texture, and others show the plain colour. Lit
// brightness runs from 0.55 facing away to 1.0 facing the light; a dot product of 0.5 gives 0.775.
// A zero normal is not normalized, which would divide by zero, and gets 0.55.
const char* kFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uShading;
uniform vec3 uLightDirection;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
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

// draw sorts by this value in descending order, so a larger one counts as farther away.
float viewDepth(const Mat4& view, Vec3 world) {
    return (view * Vec4(world, 1)).z;
}

// Corners run bottom left, top left, top right, bottom right, which quadIndexes relies on. They
// are transformed here rather than in the shader so that quads of different objects can share a
// draw call.
void addQuad(std::vector<SceneVertex>& out, const Mat4& model, std::array<Vec3, 4> corners,
             std::array<Vec2, 4> uvs = {Vec2(0, 1), Vec2(0, 0), Vec2(1, 0), Vec2(1, 1)}) {
    for (int i = 0; i < 4; ++i) out.push_back({Vec3(model * Vec4(corners[i], 1)), Vec3(0), uvs[i]});
}

// The glyph quads of a text in its object's XY plane, centred on the object, lines downwards.
std::vector<SceneVertex> textQuads(const TextLabel3D& label, const ImFont& font) {
    std::vector<SceneVertex> out;
    const Mat4 model = label.transform().localToWorldMatrix();
    // Scales font pixels to world units: a size of 2.4 with a 48 pixel font gives 0.05, so an
    // advance of 24 moves the pen by 1.2.
    const float s = label.size / font.FontSize;
    std::vector<std::string_view> lines;
    // The test includes the end of the text, so an empty text yields one empty line and "a\n"
    // yields "a" and an empty one. Without a further newline, from becomes size + 1 and the loop
    // ends.
    for (size_t from = 0; from <= label.text.size();) {
        size_t to = std::min(label.text.find('\n', from), label.text.size());
        lines.push_back(std::string_view(label.text).substr(from, to - from));
        from = to + 1;
    }
    // Two lines of size 1 start at 1 and 0 and reach down to -1, so the block is centred on the
    // object.
    float top = label.size * static_cast<float>(lines.size()) / 2;
    for (std::string_view line : lines) {
        // Starting half the line's width to the left centres each line by itself.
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
            // Glyph offsets grow downwards from the top of the line while the object's Y grows
            // upwards, hence the subtraction.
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
        // The cross product is perpendicular to both the line and the view towards this end, so
        // the strip shows its full width to the camera.
        Vec3 across = glm::cross(b - a, cameraPosition - end);
        // The product vanishes when the line has no length or points at the camera. Zero marks
        // that case, since normalizing would divide by zero.
        return glm::length(across) < 1e-6f ? Vec3(0) : glm::normalize(across) * (line.width / 2);
    };
    Vec3 sa = side(a), sb = side(b);
    // An item without corners is still collected; drawBatch adds nothing for it.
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
    // Two triangles per quad: 4 vertices give 0, 1, 2 and 0, 2, 3, and the next quad starts at 4.
    // Leftover vertices short of a full quad are ignored.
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

// meshes_ reads the buffer name from instances_, so instances_ must be declared before it in the
// class.
ScenePainter::ScenePainter(GlyphAtlas& glyphs) : glyphs_(glyphs), meshes_(instances_.name()) {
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
    // Leaving after the clear still shows a background without a camera or a working shader. The
    // size test also keeps the aspect ratio from dividing by zero.
    if (!camera || !ready_ || size.x <= 0 || size.y <= 0) return;

    // collect and meshItem measure depth with view_, so it has to be set before them.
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

    std::vector<Item> opaque, blended;
    collect(world, *camera, opaque, blended);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawInBatches(opaque);

    // A stable sort keeps items of equal depth in the order they were collected.
    std::stable_sort(blended.begin(), blended.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: 0.5 drawn over 1 gives 0.5
    // + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended items are still hidden by opaque ones but write no depth, so they cannot cut out
    // other blended items drawn after them.
    glDepthMask(GL_FALSE);
    drawRuns(blended);

    // Clearing the depth buffer obeys this mask, so left off it would keep the old depths in the
    // next frame.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // This comes last because the items point to buffers that it may free.
    meshes_.collect();
}

// Opaque meshes, and lines and sprites without transparency, need no order: they go to the
// first pass. Everything else is blended, in the order of its depth.
void ScenePainter::collect(World& world, const Camera& camera, std::vector<Item>& opaque,
                           std::vector<Item>& blended) {
    for (MeshRenderer* r : shown<MeshRenderer>(world)) {
        if (!r->mesh) continue;
        std::optional<Item> item = meshItem(*r);
        if (item) (r->material.transparent ? blended : opaque).push_back(std::move(*item));
    }
    // A null buffer pointer marks an item made of quads. Text is blended even at full alpha,
    // because its glyph edges are partly transparent.
    auto quads = [&](Vec3 at, std::vector<SceneVertex> corners, Color color, Shading shading) {
        Item item{viewDepth(view_, at), nullptr, false,  false, {},
                  std::move(corners),   color,   shading};
        (shading != Shading::Text && color.a >= 1 ? opaque : blended).push_back(std::move(item));
    };
    Vec3 eye = camera.transform().position();
    for (SpriteRenderer* s : shown<SpriteRenderer>(world))
        quads(s->transform().position(), spriteQuad(*s), s->color, Shading::Flat);
    for (LineRenderer* l : shown<LineRenderer>(world)) {
        auto [a, b] = l->worldPositions();
        quads((a + b) * 0.5f, lineQuad(*l, eye), l->color, Shading::Flat);
    }
    for (TextLabel3D* t : shown<TextLabel3D>(world))
        quads(t->transform().position(), textQuads(*t, *glyphs_.font()), t->color, Shading::Text);
}

std::optional<ScenePainter::Item> ScenePainter::meshItem(const MeshRenderer& renderer) {
    Mat4 model = renderer.transform().localToWorldMatrix();
    // The inverse transpose of this part keeps normals perpendicular to their faces under uneven
    // scale: stretching x by 2 scales a normal's x by 0.5.
    glm::mat3 linear(model);
    float det = glm::determinant(linear);
    // Such a matrix has no usable inverse for the normals either.
    if (std::abs(det) < 1e-12f) return std::nullopt;  // squashed flat to nothing
    const Material& m = renderer.material;
    const GpuBuffers& buffers = meshes_.buffers(renderer.mesh);
    Vec3 center = Vec3(model * Vec4(buffers.center(), 1));
    // The alpha of a material that is not transparent is ignored and sent as 1.
    Color color{m.color.r, m.color.g, m.color.b, m.transparent ? m.color.a : 1.0f};
    // Triangles are clockwise from the front; a mirroring transform turns that around.
    return Item{viewDepth(view_, center),
                &buffers,
                m.twoSided,
                det < 0,
                {model, glm::transpose(glm::inverse(linear)), color},
                {},
                color,
                Shading::Lit};
}

// Items that can share one draw call: instances of one shape with the same faces drawn, or
// quads of one colour and shading.
bool ScenePainter::Item::drawsWith(const Item& o) const {
    // Mesh colours are not compared, as each instance carries its own. A mesh and a quad item
    // never match, since only one of them has buffers.
    if (buffers || o.buffers)
        return buffers == o.buffers && twoSided == o.twoSided && mirrored == o.mirrored;
    return shading == o.shading && color == o.color;
}

// Without an order to keep, every item joins the first one it can share a draw call with.
void ScenePainter::drawInBatches(std::vector<Item>& items) {
    // The batches point into items, which must not grow or be reordered until they are drawn.
    std::vector<std::vector<Item*>> batches;
    for (Item& item : items) {
        auto batch = std::find_if(batches.begin(), batches.end(),
                                  [&](const auto& b) { return b.front()->drawsWith(item); });
        if (batch == batches.end())
            batches.push_back({&item});
        else
            batch->push_back(&item);
    }
    for (const auto& batch : batches) drawBatch(batch);
}

// In the order given, neighbours that can share a draw call share it.
void ScenePainter::drawRuns(std::vector<Item>& items) {
    std::vector<Item*> run;
    for (Item& item : items) {
        // Items A, A, B, A make three draw calls; moving the last A forward would break the order
        // from far to near.
        if (!run.empty() && !run.front()->drawsWith(item)) {
            drawBatch(run);
            run.clear();
        }
        run.push_back(&item);
    }
    if (!run.empty()) drawBatch(run);
}

void ScenePainter::drawBatch(const std::vector<Item*>& batch) {
    const Item& first = *batch.front();
    program_.set("uShading", static_cast<int>(first.shading));
    if (first.buffers) {
        first.twoSided ? glDisable(GL_CULL_FACE) : glEnable(GL_CULL_FACE);
        glFrontFace(first.mirrored ? GL_CCW : GL_CW);
        std::vector<SceneInstance> instances;
        instances.reserve(batch.size());
        for (const Item* item : batch) instances.push_back(item->instance);
        // All mesh vertex arrays read this one buffer, so each batch has to be uploaded and drawn
        // before the next replaces it.
        instances_.upload(instances);
        first.buffers->draw(static_cast<GLsizei>(instances.size()));
        return;
    }
    std::vector<SceneVertex> quads;
    for (const Item* item : batch)
        quads.insert(quads.end(), item->quads.begin(), item->quads.end());
    // Happens when the batch holds only texts without glyphs or lines seen end on.
    if (quads.empty()) return;
    glDisable(GL_CULL_FACE);
    if (first.shading == Shading::Text) {
        // Texts lie on the faces they label; pull them forward so the face does not cover them.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -4);
    }
    // Quads share a single colour here, which is why drawsWith compares it for them.
    GpuBuffers::setConstantInstance({Mat4(1), glm::mat3(1), first.color});
    stream_.upload(quads, quadIndexes(quads.size()));
    stream_.draw();
    // Turned off whatever the shading, so the offset never reaches the next batch.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

}  // namespace engine::window
