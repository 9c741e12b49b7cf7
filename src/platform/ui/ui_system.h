// Routes the pointer to widgets each frame: press, drag, release, focus and typing.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace engine {

class GameObject;
class Widget;
class World;

class UiSystem {
public:
    explicit UiSystem(World& world);

    // The visible widgets in drawing order (later ones lie on top).
    std::vector<Widget*> widgetsInDrawOrder() const;
    // The topmost visible widget that takes the pointer at a screen point.
    Widget* widgetAt(Vec2 point) const;
    // Is the pointer over any widget that takes it?
    bool isPointerOverUI() const;
    // Is the pointer over a widget inside `panel` (false when there is no panel)?
    bool isPointerOver(const GameObject* panel) const;

private:
    void route();
    bool alive(const Widget* w) const;

    World& world_;
    Widget* pressed_ = nullptr;
};

}  // namespace engine
