/*
 * Shows or hides an object by enabling its renderers, and marks the objects this applies to by
 * walking a tree from its root.
 */
#include "games/lattice/board/highlight.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/renderers.h"

namespace games::lattice {
namespace {

template <typename R>
void setRenderer(engine::GameObject& object, bool on) {
    // An object may have only one of the renderer kinds, so a missing one is skipped.
    if (R* r = object.getComponent<R>()) r->setEnabled(on);
}

bool hasRenderer(const engine::GameObject& object) {
    return object.getComponent<engine::MeshRenderer>() ||
           object.getComponent<engine::LineRenderer>() ||
           object.getComponent<engine::SpriteRenderer>();
}

}  // namespace

void Highlight::Set(bool on) {
    setRenderer<engine::MeshRenderer>(gameObject(), on);
    setRenderer<engine::LineRenderer>(gameObject(), on);
    setRenderer<engine::SpriteRenderer>(gameObject(), on);
}

void AddHighlights(engine::GameObject& root) {
    // The check for an existing Highlight lets the walk run again over the same tree without
    // adding a second one.
    if (hasRenderer(root) && !root.getComponent<Highlight>()) root.addComponent<Highlight>();
    for (engine::Transform* child : root.transform().children()) AddHighlights(child->gameObject());
}

}  // namespace games::lattice
