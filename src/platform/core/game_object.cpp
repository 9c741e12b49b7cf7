/*
 * Keeps an object's place in the tree and its components, and reports changes to the world. A root
 * is listed in its scene's roots and a child in its parent's transform, so reparent() must move it
 * between these lists and carry the whole subtree to the new scene.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/world.h"

namespace engine {

GameObject::GameObject(World& world, std::string name, Scene* scene)
    : world_(world), scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->gameObject().active_) return false;
    return true;
}

void GameObject::setActive(bool active) {
    if (active == active_) return;
    // Read before the flag flips, so the world can compare old and new state; under an inactive
    // parent both are false.
    bool was = activeInHierarchy();
    active_ = active;
    world_.activeChanged(this, was);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // The owner comes first, because the component reaches its world and transform through it.
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    world_.componentAdded(raw);
}

void GameObject::reparent(GameObject* parent) {
    world_.hierarchyChanged();
    // Must run before the parent link and scene_ change, since both tell which list holds the
    // object now.
    if (!transform_.parent_) {
        auto& roots = scene_->roots;
        roots.erase(std::find(roots.begin(), roots.end(), this));
    }
    transform_.detach();
    if (parent) {
        transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&transform_);
        moveToScene(parent->scene_);
    } else {
        // Without a parent the object becomes the last root of the scene it is already in.
        scene_->roots.push_back(this);
    }
}

void GameObject::moveToScene(Scene* scene) {
    scene_ = scene;
    for (Transform* child : transform_.children()) child->gameObject().moveToScene(scene);
}

int GameObject::rootIndex() const {
    if (!scene_) return 0;
    auto& roots = scene_->roots;
    // For an object that is not a root this gives the number of roots.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

GameObject* GameObject::findDescendant(std::string_view name) {
    for (Transform* child : transform_.children()) {
        // A child is tested before its own subtree, and that subtree before the next sibling.
        if (child->gameObject().name() == name) return &child->gameObject();
        if (GameObject* g = child->gameObject().findDescendant(name)) return g;
    }
    return nullptr;
}

}  // namespace engine
