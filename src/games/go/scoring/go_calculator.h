// The Benson area scorer of loop Go: strings with at least two vital regions whose bordering
// strings all live are unconditionally alive; each colour gets its alive strings and their
// regions, then every other stone by its colour, then the empty regions only it touches (a
// one-point region only when it is a real eye). Works on any board given by its cells and its
// orthogonal and diagonal neighbour functions, and changes nothing on it.
#pragma once

#include <set>
#include <unordered_set>
#include <vector>

#include "framework/grid_bw_state.h"
#include "games/go/stones/get_neighbors.h"

namespace games::go::scoring {

class GoCalculator {
public:
    using Cell = framework::ChessGridBase;
    using CellSet = std::unordered_set<Cell*>;

    struct Chain {
        framework::GridBWState Color = framework::GridBWState::Null;
        CellSet Stones;
        CellSet Liberties;
    };
    // An empty region touching no stone of the opponent; BorderingChains are indexes into the
    // chain list it was built from.
    struct Region {
        CellSet Points;
        std::set<std::size_t> BorderingChains;
    };
    struct BensonResult {
        std::vector<std::size_t> AliveChains;  // indexes into the chain list
        std::vector<Region> AliveRegions;
    };

    // Both areas; a cell may be in both (a region touching no stone counts for each colour).
    // getBiasNeighbors may be empty.
    static void CalculateResult(const std::vector<Cell*>& allGrids,
                                const GetNeighbors& getNeighbors,
                                const GetNeighbors& getBiasNeighbors, CellSet& totalBlackArea,
                                CellSet& totalWhiteArea);

    static std::vector<Chain> BuildChains(const std::vector<Cell*>& allGrids,
                                          const GetNeighbors& getNeighbors,
                                          framework::GridBWState color);
    static std::vector<Region> BuildEnclosedRegions(const std::vector<Cell*>& allGrids,
                                                    const GetNeighbors& getNeighbors,
                                                    framework::GridBWState color,
                                                    framework::GridBWState opponent,
                                                    const std::vector<Chain>& chains);
    static bool IsVital(const Region& region, const Chain& chain);
    static BensonResult RunBenson(const std::vector<Cell*>& allGrids,
                                  const GetNeighbors& getNeighbors, framework::GridBWState color,
                                  const std::vector<Chain>& chains);
    static bool IsRealEye(Cell* point, framework::GridBWState friendColor,
                          const GetNeighbors& getBiasNeighbors);
};

}  // namespace games::go::scoring
