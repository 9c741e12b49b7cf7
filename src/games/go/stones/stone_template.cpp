/*
 * Registers a builder that assembles one stone-board piece from simple meshes and a sprite. Sizes
 * and heights are multiples of the radius, so the parts keep their proportions at any board scale.
 */
#include "games/go/stones/stone_template.h"

#include "games/go/stones/bw_piece.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/mesh.h"
#include "platform/render/renderers.h"

namespace games::go {
namespace {

// The lift is half the cylinder's second argument: at radius 0.45 they are 0.1125 and 0.225.
void stone(engine::GameObject& root, const char* name, float radius, engine::Color color) {
    engine::GameObject* s = root.world().createObject(name, &root);
    s->transform().setLocalPosition({0, radius * 0.25f, 0});
    auto* r = s->addComponent<engine::MeshRenderer>();
    r->mesh = engine::meshes::cylinder(radius, radius * 0.5f);
    r->material.color = color;
    s->setActive(false);
}

}  // namespace

void registerStoneTemplate(engine::Templates& templates, const std::string& path, float radius) {
    // The first registration of a path wins; a later call with another radius changes nothing.
    if (templates.has(path)) return;
    templates.add(path, [radius](engine::GameObject& root) {
        root.addComponent<BWPiece>();
        // Creation order fixes the child indices: black 0, white 1, cross 2.
        stone(root, "Black", radius, {0.08f, 0.08f, 0.08f, 1});
        stone(root, "White", radius, {0.95f, 0.95f, 0.92f, 1});
        engine::GameObject* cross = root.world().createObject("Cross", &root);
        cross->transform().setLocalPosition({0, radius * 0.6f, 0});
        cross->transform().setLocalEulerAngles({90, 45, 0});
        auto* sprite = cross->addComponent<engine::SpriteRenderer>();
        sprite->size = {radius * 0.8f, radius * 0.8f};
        sprite->sprite = "cross";
        cross->setActive(false);
    });
}

}  // namespace games::go
