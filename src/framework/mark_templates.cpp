/*
 * Registers two flat, see-through marks, each as a builder that adds a mesh renderer to the object
 * it is given.
 */
#include "framework/mark_templates.h"

#include "framework/last_step_mark.h"
#include "framework/model_manager_base.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/render/renderers.h"

namespace framework {
namespace {

void addMark(engine::Templates& templates, const char* name, engine::MeshPtr mesh,
             engine::Color color) {
    // A template the scene registered earlier wins, so a scene's own look must be added before
    // this call.
    if (templates.has(name)) return;
    // Mesh and colour are captured by value because the builder can run after addMark has
    // returned.
    templates.add(name, [mesh, color](engine::GameObject& root) {
        auto* r = root.addComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->material.color = color;
        r->material.transparent = true;
    });
}

}  // namespace

void AddMarkTemplates(engine::Templates& templates, float highlightRadius, engine::Vec2 markSize) {
    addMark(templates, ModelManagerBase::kHighLightTemplate,
            engine::meshes::cylinder(highlightRadius, 0.02f), {0.2f, 0.9f, 0.3f, 0.7f});
    addMark(templates, LastStepMark::kTemplate, engine::meshes::plane(markSize.x, markSize.y),
            {0.1f, 0.4f, 1, 0.5f});
}

}  // namespace framework
