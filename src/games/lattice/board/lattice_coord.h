// Integer points of the cubic lattice, (x, layer, z) with layer 0 at the bottom, the shape of a
// lattice and the neighbour offsets every lattice game walks.
#pragma once

#include <array>
#include <cstddef>
#include <glm/vec3.hpp>

#include "online/chess_game_type.h"

namespace games::lattice {

using LatticeCoord = glm::ivec3;

// d points per row and column of a layer, `layers` layers.
struct LatticeShape {
    int d = 7;
    int layers = 7;

    bool Valid(LatticeCoord c) const {
        return c.x >= 0 && c.x < d && c.y >= 0 && c.y < layers && c.z >= 0 && c.z < d;
    }
    int count() const { return d * layers * d; }
    // The place of a point in [x, y, z] order (z innermost).
    std::size_t index(LatticeCoord c) const {
        return static_cast<std::size_t>((c.x * layers + c.y) * d + c.z);
    }
    LatticeCoord at(std::size_t i) const {
        int n = static_cast<int>(i);
        return {n / (layers * d), (n / d) % layers, n % d};
    }
};

// The six face neighbours' offsets: up, down, -x, +x, +z, -z.
const std::array<LatticeCoord, 6>& DirectOffsets();
// The twelve edge and eight corner offsets in dx, dy, dz loop order.
const std::array<LatticeCoord, 20>& BiasOffsets();
// All 26 offsets in dx, dy, dz loop order.
const std::array<LatticeCoord, 26>& AllOffsets();

// Layers of a lattice mode: 3D Go has 2 on a small board and 7 otherwise, 3D Reversi 4,
// 3D Gomoku 7.
int LayersOf(online::ChessGameType type, bool isMini);

}  // namespace games::lattice
