// Turns SDL's events into the World's Input: pointer, buttons, wheel, touches with their
// phases, typing, backspace and enter. Window coordinates are scaled to drawable pixels, the
// unit of screen points.
#pragma once

#include <SDL.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace engine::window {

class InputFeed {
public:
    explicit InputFeed(Input& input) : input_(input) {}

    // `pixelsPerPoint` maps window coordinates to drawable pixels; `drawable` is the pixel size.
    void handle(const SDL_Event& event, Vec2 pixelsPerPoint, Vec2 drawable);
    // Hands the touches of this frame to Input and ages them for the next one.
    void endOfEvents();

private:
    struct Finger {
        SDL_FingerID id;
        Touch touch;
        bool liftPending =
            false;  // lifted in the frame it touched down: reported as ended next frame
    };
    void fingerDown(const SDL_TouchFingerEvent& e, Vec2 at);
    void fingerMoved(const SDL_TouchFingerEvent& e, Vec2 at);
    void fingerUp(const SDL_TouchFingerEvent& e, Vec2 at);
    Finger* finger(SDL_FingerID id);
    int freeFingerId() const;

    Input& input_;
    std::vector<Finger> fingers_;
    bool touchesChanged_ = false;
};

}  // namespace engine::window
