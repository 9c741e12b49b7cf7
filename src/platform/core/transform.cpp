/*
 * Derives world placement from the local position, rotation and scale by walking up the parent
 * chain on each call. Nothing is cached, so a change to a parent shows in its descendants at once.
 * The world setters go the other way and store the local value that yields the requested world
 * one. setSiblingIndex() also tells the world that the hierarchy changed.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace engine {

Mat4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotation, then the move, so an object's own scale does
    // not stretch its offset.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::transformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1));
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1));
}

Vec3 Transform::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
}

Quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::setRotation(Quat q) {
    q = glm::normalize(q);
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = math::angleAxis(degrees, axis);
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::rotate(Vec3 eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; rotateAround() multiplies on the
    // left for world axes.
    localRotation_ = glm::normalize(localRotation_ * math::euler(eulerDegrees));
}

void Transform::lookAt(Vec3 target, Vec3 up) {
    setRotation(math::lookRotation(target - position(), up));
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    assert(parent != this && (!parent || !parent->isChildOf(*this)));
    // Read before the re-parenting, since all three values depend on the parent chain.
    Vec3 p = position();
    Quat r = rotation();
    Vec3 s = lossyScale();
    owner_.reparent(parent ? &parent->owner_ : nullptr);
    if (keepWorld) {
        setPosition(p);
        setRotation(r);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        localScale_ = s / ps;
    }
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* c : children_)
        if (c->owner_.name() == name) return c;
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_) return owner_.rootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    // Clamped after the removal, so a large index means last: among three children, 9 becomes 2.
    index = std::clamp(index, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + index, this);
    owner_.world().hierarchyChanged();
}

bool Transform::isChildOf(const Transform& ancestor) const {
    // The walk starts at this, so a transform counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

void Transform::detach() {
    if (!parent_) return;
    auto& v = parent_->children_;
    v.erase(std::find(v.begin(), v.end(), this));
    parent_ = nullptr;
}

}  // namespace engine
