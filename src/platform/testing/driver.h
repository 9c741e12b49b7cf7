// Drives a World as a person would, for tests and scripts: frames, time, clicks on widgets by
// name or shown text, typing, clicks on screen points and on board points.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class World;
class Widget;
}  // namespace engine

namespace engine::testing {

class Driver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit Driver(World& world) : world_(world) {}
    // A driver whose every frame is `step`, for worlds that are stepped together (a server and
    // its clients on one clock): step runs a frame of this world and of the others.
    Driver(World& world, std::function<void()> step) : world_(world), step_(std::move(step)) {}

    // Runs frames; on a manual clock each frame advances it by 1/60 s, on a real clock frames are
    // paced at 60 per second.
    void frames(int count);
    void runFor(double seconds);

    // The first visible widget whose object name or shown text matches.
    Widget* findWidget(std::string_view nameOrText) const;
    // Press and release over the widget (two frames), as a mouse would.
    bool click(std::string_view nameOrText);
    bool type(std::string_view name, std::string_view text);
    bool setToggle(std::string_view name, bool on);
    void clickScreen(Vec2 point);
    // Clicks the screen point of a world position through the main camera; false without one.
    bool clickWorld(Vec3 position);
    // Clicks the board point of the loaded game; false when the game does not know the point.
    bool tap(const std::vector<int>& coordinates);
    std::optional<std::string> text(std::string_view name) const;
    // The loaded scene as one line of JSON.
    std::string dump() const;

private:
    void frame();

    World& world_;
    std::function<void()> step_;
};

}  // namespace engine::testing
