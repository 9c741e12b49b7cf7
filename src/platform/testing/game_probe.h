// What the loaded game tells the driver: where a board point lies in the world, and the
// board and the seat to move for `dump`. A game fills these when its scene starts.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace engine::testing {

struct GameProbe {
    // World position of the board point with these coordinates, or nothing.
    std::function<std::optional<Vec3>(const std::vector<int>&)> pointPosition;
    // The occupied points of the logical board, each an object with "at" and "seat"/"kind" or
    // "state".
    std::function<nlohmann::ordered_json()> board;
    // The name of the seat to move.
    std::function<std::string()> turn;

    void clear() { *this = GameProbe{}; }
};

}  // namespace engine::testing
