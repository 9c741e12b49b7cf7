/*
 * Turns test actions into input and frames of a World. A lookup finds a widget or a world point,
 * clickScreen feeds the pointer there, and frame lets the world react before the caller gets its
 * answer. Clicks on widgets, toggles and world points all end in clickScreen. Typing writes to the
 * field directly, and text and dump only read, without running a frame.
 */
#include "platform/testing/driver.h"

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderers.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"

namespace engine::testing {

// A step function takes precedence over both clocks, so it has to run this world's frame itself.
void Driver::frame() {
    if (step_) {
        step_();
        return;
    }
    if (auto* manual = dynamic_cast<ManualClock*>(&world_.clock())) {
        manual->advance(kFrameSeconds);
        world_.runFrame();
        return;
    }
    // The deadline is taken before the frame runs, so the frame's own work counts towards its 1/60
    // s. A frame that overruns is followed by no sleep.
    auto next = std::chrono::steady_clock::now() + std::chrono::duration<double>(kFrameSeconds);
    world_.runFrame();
    std::this_thread::sleep_until(next);
}

void Driver::frames(int count) {
    for (int i = 0; i < count && !world_.quitRequested(); ++i) frame();
}

void Driver::runFor(double seconds) {
    // The 1e-9 in the loop absorbs rounding: six frames of 1/60 s may sum to a hair under 0.1, and
    // that must not cost a seventh.
    double end = world_.clock().nowSeconds() + seconds;
    while (world_.clock().nowSeconds() < end - 1e-9 && !world_.quitRequested()) frame();
}

Widget* Driver::findWidget(std::string_view key) const {
    Widget* byText = nullptr;
    for (Widget* w : world_.findObjectsOfType<Widget>()) {
        if (!w->visible()) continue;
        if (w->gameObject().name() == key) return w;
        // A text match is only a fallback: the search goes on, since a later widget may still
        // match by name.
        if (!byText && !w->shownText().empty() && w->shownText() == key) byText = w;
    }
    return byText;
}

void Driver::clickScreen(Vec2 point) {
    Input& input = world_.service<Input>();
    input.movePointer(point);
    input.pressMouse(0);
    frame();
    input.movePointer(point);
    input.releaseMouse(0);
    frame();
}

bool Driver::click(std::string_view key) {
    Widget* w = findWidget(key);
    if (!w) return false;
    // True means the widget was found, not that it reacted: one drawn above it may take the press.
    clickScreen(w->screenRect().center());
    return true;
}

bool Driver::type(std::string_view name, std::string_view text) {
    Widget* w = findWidget(name);
    auto* field = dynamic_cast<InputField*>(w);
    if (!field) return false;
    field->focused = true;
    field->setText(std::string(text));
    field->focused = false;
    // Raised by hand, as no enter key passes through InputField::edit here.
    field->onEndEdit.raise(field->text);
    frame();
    return true;
}

bool Driver::setToggle(std::string_view name, bool on) {
    auto* t = dynamic_cast<Toggle*>(findWidget(name));
    if (!t) return false;
    // A toggle already in the wanted state gets no click, which would flip it. The state is read
    // back afterwards, so a toggle that ignored the click gives false.
    if (t->isOn != on) clickScreen(t->screenRect().center());
    return t->isOn == on;
}

bool Driver::clickWorld(Vec3 position) {
    Camera* cam = Camera::main(world_);
    if (!cam) return false;
    Vec3 p = cam->worldToScreenPoint(position);
    if (p.z <= 0) return false;
    clickScreen({p.x, p.y});
    return true;
}

bool Driver::tap(const std::vector<int>& coordinates) {
    auto& probe = world_.service<GameProbe>();
    // Calling an empty std::function throws, so a scene whose game filled in no probe is answered
    // with false.
    if (!probe.pointPosition) return false;
    auto at = probe.pointPosition(coordinates);
    return at && clickWorld(*at);
}

std::optional<std::string> Driver::text(std::string_view name) const {
    GameObject* g = world_.find(name, true);
    if (!g) return std::nullopt;
    // A widget without text gives an empty string; nullopt is kept for a missing object or one
    // with neither component.
    if (auto* w = g->getComponent<Widget>()) return w->shownText();
    if (auto* t = g->getComponent<TextLabel3D>()) return t->text;
    return std::nullopt;
}

std::string Driver::dump() const {
    nlohmann::ordered_json out;
    const Scene& scene = world_.activeScene();
    out["scene"] = scene.name;
    auto objects = nlohmann::ordered_json::array();
    // A std::function, because the lambda calls itself. Each parent is listed before its children.
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        nlohmann::ordered_json o;
        o["name"] = g->name();
        o["active"] = g->activeInHierarchy();
        if (auto* w = g->getComponent<Widget>()) o["text"] = w->shownText();
        objects.push_back(o);
        for (Transform* c : g->transform().children()) visit(&c->gameObject());
    };
    world_.forEachRoot(visit);
    out["objects"] = objects;
    auto& probe = world_.service<GameProbe>();
    out["board"] = probe.board ? probe.board() : nlohmann::ordered_json::array();
    if (probe.turn) out["turn"] = probe.turn();
    // Indent -1 keeps the output on one line, and the replace handler swaps invalid UTF-8 for a
    // substitute character where the default would throw.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::testing
