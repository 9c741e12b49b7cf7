/*
 * Projects the probe's board points through the main camera and counts those a tap cannot reach.
 * UnreachablePoints builds on ShownPoints and moves the world's pointer to each point in turn,
 * leaving it at the last one.
 */
#include "support/shown_points.h"

#include "framework/utility.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/testing/game_probe.h"

namespace testgame {

std::vector<ShownPoint> ShownPoints(engine::World& world, int limit) {
    std::vector<ShownPoint> out;
    auto& probe = world.service<engine::testing::GameProbe>();
    engine::Camera* cam = engine::Camera::main(world);
    // Without a probe function or a main camera the list is empty, so UnreachablePoints then
    // returns 0.
    if (!probe.pointPosition || !cam) return out;
    const engine::Screen& screen = world.screen();
    for (int k = 0; k < limit; ++k) {
        for (int x = 0; x < limit; ++x) {
            for (int y = 0; y < limit; ++y) {
                auto at = probe.pointPosition({k, x, y});
                if (!at) continue;
                engine::World::Scope scope(world);
                engine::Vec3 p = cam->worldToScreenPoint(*at);
                // A point behind the camera can still project inside the window, so depth is
                // checked too.
                bool inside = p.z > 0 && p.x >= 0 && p.y >= 0 &&
                              p.x <= static_cast<float>(screen.width) &&
                              p.y <= static_cast<float>(screen.height);
                out.push_back({{k, x, y}, {p.x, p.y}, inside});
            }
        }
    }
    return out;
}

int UnreachablePoints(engine::World& world) {
    int unreachable = 0;
    for (const ShownPoint& p : ShownPoints(world)) {
        engine::World::Scope scope(world);
        world.service<engine::Input>().movePointer(p.screen);
        if (!p.onScreen || framework::Utility::IsPointerOnUI()) ++unreachable;
    }
    return unreachable;
}

}  // namespace testgame
