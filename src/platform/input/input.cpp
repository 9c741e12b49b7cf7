/*
 * Collects pointer, touch and text input fed during a frame and clears the one-frame part in an
 * end-of-frame pump. Feeding must therefore come before that phase to be seen in the same frame.
 * Held buttons and the pointer position carry over.
 */
#include "platform/input/input.h"

#include <cstdlib>

#include "platform/core/world.h"

namespace engine {

namespace {

std::string languageFromEnvironment() {
    // The first variable that is set and not empty wins, and its value is returned unaltered.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) return v;
    }
    return "en_US";
}

}  // namespace

Input::Input(World& world) : language_(languageFromEnvironment()) {
    world.addFramePump(FramePhase::EndOfFrame, [this] { endFrame(); });
}

float Input::getAxis(std::string_view name) const {
    if (name == "Mouse X") return pointerDelta_.x * 0.1f;
    // Screen y grows downwards, so moving 30 pixels down gives -3.
    if (name == "Mouse Y") return -pointerDelta_.y * 0.1f;
    if (name == "Mouse ScrollWheel") return wheel_;
    return 0;
}

void Input::movePointer(Vec2 position) {
    // Adds up, so several moves in one frame report their total.
    pointerDelta_ += position - pointer_;
    pointer_ = position;
}

void Input::pressMouse(int button) {
    if (!valid(button)) return;
    down_[button] = true;
    held_[button] = true;
}

void Input::releaseMouse(int button) {
    if (!valid(button)) return;
    // A press and release within one frame leave both edges set and held false.
    up_[button] = true;
    held_[button] = false;
}

void Input::scroll(float notches) {
    wheel_ += notches * 0.1f;
}

void Input::setTouches(std::vector<Touch> touches) {
    bool had = !touches_.empty();
    touches_ = std::move(touches);
    if (touches_.empty()) {
        if (had) releaseMouse(0);
        return;
    }
    const Touch& first = touches_.front();
    // Moves first, so a press is seen at the touch's own position.
    movePointer(first.position);
    if (first.phase == TouchPhase::Began) pressMouse(0);
    if (first.phase == TouchPhase::Ended || first.phase == TouchPhase::Canceled) releaseMouse(0);
}

void Input::endFrame() {
    down_ = {};
    up_ = {};
    pointerDelta_ = {0, 0};
    wheel_ = 0;
    typed_.clear();
    backspaces_ = 0;
    enter_ = false;
    // Ended touches last one frame; the others carry on as stationary until fed again.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

}  // namespace engine
