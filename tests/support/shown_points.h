// Where the loaded game shows its board points: every point its probe knows as [k, x, y] (k a
// copy, tile or board), with the screen point of the main camera, so tests can tap each point as
// a person would, or ask what covers it.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace engine {
class World;
}

namespace testgame {

struct ShownPoint {
    std::vector<int> at;
    engine::Vec2 screen{0, 0};
    bool onScreen = false;  // in front of the camera and inside the window
};

// Every point [k, x, y] with k, x and y below `limit` that the probe places, in that order.
std::vector<ShownPoint> ShownPoints(engine::World& world, int limit = 20);
// How many of those points a tap cannot reach: off screen, or under the in-game panel.
int UnreachablePoints(engine::World& world);

}  // namespace testgame
