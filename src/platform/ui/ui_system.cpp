/*
 * Hands each frame's pointer and keyboard input to the widgets. The constructor hooks route in
 * before the update phase; route finds the widget under a press and keeps it in pressed_, so that
 * drags and the release go to that widget wherever the pointer is by then. Routing and the public
 * queries share takesPointerAt, so they agree on what a widget covers.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace engine {

namespace {

// Does the widget take the pointer at `point`? Not where a scroll view around it hides it.
bool takesPointerAt(const Widget& w, Vec2 point) {
    if (!w.blocksPointer() || !w.screenRect().contains(point)) return false;
    // The walk goes up to the root because scroll views can nest: the point has to lie inside each
    // active one.
    for (const Transform* t = w.transform().parent(); t; t = t->parent()) {
        auto* view = t->gameObject().getComponent<ScrollView>();
        if (view && view->isActiveAndEnabled() && !view->screenRect().contains(point)) return false;
    }
    return true;
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world) {
    world.service<Input>();
    // The callback captures this, so the object must stay in place for as long as the world runs
    // the pump.
    world.addFramePump(FramePhase::BeforeUpdate, [this] { route(); });
}

std::vector<Widget*> UiSystem::widgetsInDrawOrder() const {
    std::vector<Widget*> out;
    for (Widget* w : world_.findObjectsOfType<Widget>())
        if (w->visible()) out.push_back(w);
    return out;
}

Widget* UiSystem::widgetAt(Vec2 point) const {
    auto widgets = widgetsInDrawOrder();
    // Backwards, because the widget drawn last lies on top.
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it)
        if (takesPointerAt(**it, point)) return *it;
    return nullptr;
}

bool UiSystem::isPointerOverUI() const {
    return widgetAt(world_.service<Input>().mousePosition()) != nullptr;
}

bool UiSystem::isPointerOver(const GameObject* panel) const {
    if (!panel) return false;
    Vec2 p = world_.service<Input>().mousePosition();
    for (Widget* w : widgetsInDrawOrder())
        if (w->transform().isChildOf(panel->transform()) && takesPointerAt(*w, p)) return true;
    return false;
}

// Compares addresses without reading through w, so it can be asked about a widget that has been
// destroyed.
bool UiSystem::alive(const Widget* w) const {
    auto widgets = world_.findObjectsOfType<Widget>(true);
    return std::find(widgets.begin(), widgets.end(), w) != widgets.end();
}

void UiSystem::route() {
    Input& input = world_.service<Input>();
    Vec2 p = input.mousePosition();
    if (pressed_ && !alive(pressed_)) pressed_ = nullptr;
    if (input.getMouseButtonDown(0)) {
        Widget* hit = widgetAt(p);
        // A press elsewhere takes the focus away without raising onEndEdit.
        for (InputField* f : world_.findObjectsOfType<InputField>())
            if (f != hit) f->focused = false;
        pressed_ = hit;
        if (hit) hit->pointerDown(p);
    } else if (pressed_ && input.getMouseButton(0)) {
        pressed_->pointerDrag(p);
    }
    if (input.getMouseButtonUp(0) && pressed_) {
        Widget* w = pressed_;
        // Cleared before the handler runs, so no press is still pending while it does. A release
        // counts as over only if the same widget is topmost at that point.
        pressed_ = nullptr;
        w->pointerUp(p, widgetAt(p) == w);
    }
    // Comes last, so text typed in the same frame as a press goes to the field that press focused.
    if (!input.typedText().empty() || input.backspaces() > 0 || input.enterPressed())
        for (InputField* f : world_.findObjectsOfType<InputField>())
            if (f->focused) f->edit(input.typedText(), input.backspaces(), input.enterPressed());
}

}  // namespace engine
