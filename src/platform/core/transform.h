// The placement of a game object: local position, rotation and scale relative to its parent.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) { localPosition_ = p; }
    void setLocalRotation(Quat q) { localRotation_ = glm::normalize(q); }
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
    void setLocalEulerAngles(Vec3 d) { localRotation_ = math::euler(d); }

    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(Vec3 d) { setRotation(math::euler(d)); }
    // The product of the scales up the hierarchy (exact only without skew).
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 up() const { return rotation() * math::kUp; }
    Vec3 right() const { return rotation() * math::kRight; }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    // Turns the object about a world point around a world axis, moving and rotating it.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    // Rotates about its own axes (local) by Euler angles.
    void rotate(Vec3 eulerDegrees);
    void lookAt(Vec3 target, Vec3 up = math::kUp);
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    Transform* parent() const { return parent_; }
    // Re-parents; with keepWorld the object stays where it is in the world.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    // The first direct child with that name, or nullptr.
    Transform* find(std::string_view name) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    const std::vector<Transform*>& children() const { return children_; }
    bool isChildOf(const Transform& ancestor) const;

private:
    friend class GameObject;
    friend class World;
    void detach();

    GameObject& owner_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
