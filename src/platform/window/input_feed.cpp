/*
 * Translates SDL events into calls on Input. Mouse, wheel and key events pass straight through
 * handle, while finger events only change fingers_, which endOfEvents hands over as one list. Call
 * endOfEvents once per frame after the last event, because it also removes finished touches and
 * resets the others for the next frame.
 */
#include "platform/window/input_feed.h"

#include <algorithm>

namespace engine::window {

namespace {

// SDL numbers buttons left 1, middle 2, right 3; Input counts left 0, right 1, middle 2.
int buttonIndex(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        // Other buttons have no index; handle drops their events on seeing -1.
        default:
            return -1;
    }
}

}  // namespace

// Mouse positions come in window coordinates and finger positions as fractions of the window. With
// 2 pixels per point and a drawable 800 wide, a mouse x of 100 and a finger x of 0.25 both become
// 200.
void InputFeed::handle(const SDL_Event& e, Vec2 pixelsPerPoint, Vec2 drawable) {
    auto point = [&](int x, int y) {
        return Vec2(static_cast<float>(x), static_cast<float>(y)) * pixelsPerPoint;
    };
    auto fingerAt = [&](const SDL_TouchFingerEvent& f) { return Vec2(f.x, f.y) * drawable; };
    switch (e.type) {
        // Touches arrive as finger events; SDL's mouse copies of them would press twice.
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input_.movePointer(point(e.motion.x, e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || buttonIndex(e.button.button) < 0) break;
            // The pointer moves first, so the press or release happens at the event's own position
            // even when no motion event came before it.
            input_.movePointer(point(e.button.x, e.button.y));
            e.type == SDL_MOUSEBUTTONDOWN ? input_.pressMouse(buttonIndex(e.button.button))
                                          : input_.releaseMouse(buttonIndex(e.button.button));
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID)
                input_.scroll(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY
                                                                          : e.wheel.preciseY);
            break;
        case SDL_FINGERDOWN:
            fingerDown(e.tfinger, fingerAt(e.tfinger));
            break;
        case SDL_FINGERMOTION:
            fingerMoved(e.tfinger, fingerAt(e.tfinger));
            break;
        case SDL_FINGERUP:
            fingerUp(e.tfinger, fingerAt(e.tfinger));
            break;
        case SDL_TEXTINPUT:
            input_.typeText(e.text.text);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_BACKSPACE) input_.pressBackspace();
            if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                input_.pressEnter();
            break;
        default:
            break;
    }
}

void InputFeed::endOfEvents() {
    // Resting fingers send no events but are still reported every frame, so the list is skipped
    // only when it is empty and unchanged.
    if (!touchesChanged_ && fingers_.empty()) return;
    std::vector<Touch> touches;
    for (const Finger& f : fingers_) touches.push_back(f.touch);
    input_.setTouches(std::move(touches));
    touchesChanged_ = false;
    // Finished touches go only after the hand-over, so Input gets to see their last phase.
    std::erase_if(fingers_, [](const Finger& f) {
        return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
    });
    // A tap that starts and ends within one frame is reported as Began now, becomes Ended here, is
    // reported so next frame and is then erased.
    for (Finger& f : fingers_) {
        f.touch.phase = f.liftPending ? TouchPhase::Ended : TouchPhase::Stationary;
        f.touch.deltaPosition = {0, 0};
        f.liftPending = false;
    }
}

void InputFeed::fingerDown(const SDL_TouchFingerEvent& e, Vec2 at) {
    // A repeated down event for a finger already held is ignored, so one finger never has two
    // entries.
    if (finger(e.fingerId)) return;
    fingers_.push_back({e.fingerId, {freeFingerId(), at, {0, 0}, TouchPhase::Began}});
    touchesChanged_ = true;
}

void InputFeed::fingerMoved(const SDL_TouchFingerEvent& e, Vec2 at) {
    Finger* f = finger(e.fingerId);
    if (!f) return;
    // Several motions in one frame add up: from 10 to 13 to 18 gives 3 + 5 = 8.
    f->touch.deltaPosition += at - f->touch.position;
    f->touch.position = at;
    // A touch that began in this frame keeps Began, so its start is not lost; the movement still
    // shows in the delta.
    if (f->touch.phase == TouchPhase::Stationary) f->touch.phase = TouchPhase::Moved;
    touchesChanged_ = true;
}

void InputFeed::fingerUp(const SDL_TouchFingerEvent& e, Vec2 at) {
    Finger* f = finger(e.fingerId);
    if (!f) return;
    f->touch.deltaPosition += at - f->touch.position;
    f->touch.position = at;
    // Began here means that the touch has not been reported yet, so the lift has to wait a frame.
    if (f->touch.phase == TouchPhase::Began)
        f->liftPending = true;
    else
        f->touch.phase = TouchPhase::Ended;
    touchesChanged_ = true;
}

// The pointer leads into fingers_ and holds only until an element is added or erased.
InputFeed::Finger* InputFeed::finger(SDL_FingerID id) {
    auto it =
        std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; });
    return it == fingers_.end() ? nullptr : &*it;
}

// Finger ids are small numbers, reused once a finger lifts.
int InputFeed::freeFingerId() const {
    // Takes the lowest id not in use: with 0 and 2 held, the next finger gets 1. A lifted finger
    // keeps its id until endOfEvents erases it.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(),
                         [&](const Finger& f) { return f.touch.fingerId == id; }))
            return id;
}

}  // namespace engine::window
