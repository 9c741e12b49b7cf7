/*
 * Supplies the neighbour offsets and layer counts of the lattice games. The offset tables are
 * built once, on first use, and shared by reference afterwards.
 */
#include "games/lattice/board/lattice_coord.h"

namespace games::lattice {
namespace {

// The offsets of the dx, dy, dz loops whose number of zero components is at most maxZeros.
template <std::size_t N>
std::array<LatticeCoord, N> loopOffsets(int maxZeros) {
    // N must equal the number of offsets that pass the test, since the array is filled without a
    // bounds check. Of 27 combinations, maxZeros 2 drops only (0, 0, 0) and leaves 26; maxZeros 1
    // also drops the six face neighbours and leaves 20.
    std::array<LatticeCoord, N> out{};
    std::size_t n = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dz = -1; dz <= 1; ++dz) {
                int zeros = (dx == 0) + (dy == 0) + (dz == 0);
                if (zeros <= maxZeros) out[n++] = {dx, dy, dz};
            }
    return out;
}

}  // namespace

const std::array<LatticeCoord, 6>& DirectOffsets() {
    static const std::array<LatticeCoord, 6> offsets{
        LatticeCoord{0, 1, 0}, {0, -1, 0}, {-1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
    return offsets;
}

const std::array<LatticeCoord, 20>& BiasOffsets() {
    static const std::array<LatticeCoord, 20> offsets = loopOffsets<20>(1);
    return offsets;
}

const std::array<LatticeCoord, 26>& AllOffsets() {
    static const std::array<LatticeCoord, 26> offsets = loopOffsets<26>(2);
    return offsets;
}

int LayersOf(online::ChessGameType type, bool isMini) {
    // isMini matters only for 3D Go.
    if (type == online::ChessGameType::Go_3D) return isMini ? 2 : 7;
    if (type == online::ChessGameType::BlackWhite_3D) return 4;
    return 7;
}

}  // namespace games::lattice
