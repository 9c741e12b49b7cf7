// The cluster area scorer of the twelve-faced body and of the lattice: dead strings are taken
// off a working copy sweep by sweep by a two-point eye-space rule with a false-eye test, then
// each colour gets its stones and the empty regions only its stones touch. It knows a board only
// as its list of cells and its orthogonal and diagonal neighbour functions, and reads the
// cells' states without changing them.
#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/grid_bw_state.h"
#include "games/go/stones/go12_result_manager.h"

namespace games::go::scoring {

class Go12_ResultManager : public go::Go12_ResultManager {
public:
    using Cell = framework::ChessGridBase;
    using CellSet = std::unordered_set<Cell*>;
    using WorkingCopy = std::unordered_map<Cell*, framework::GridBWState>;

    // A connected set of cells of one recorded state: a string, or an empty region.
    struct Cluster {
        framework::GridBWState type = framework::GridBWState::Null;
        std::vector<Cell*> members;  // in the order the search reached them
        framework::GridBWState owner = framework::GridBWState::Null;
        bool isFalseEye = false;

        Cluster(framework::GridBWState t, std::vector<Cell*> m) : type(t), members(std::move(m)) {}
    };

    // Both areas of the position; every cell a neighbour function returns must be in allGrids.
    static void CalculateResult(const std::vector<Cell*>& allGrids,
                                const GetNeighbors& getNeighbors,
                                const GetNeighbors& getBiasNeighbors, CellSet& totalBlackArea,
                                CellSet& totalWhiteArea);

    // The cells of start's recorded state connected to it, breadth first; each joins visited.
    static std::vector<Cell*> GetConnectedComponent(Cell* start, const WorkingCopy& copy,
                                                    const GetNeighbors& getNeighbors,
                                                    CellSet& visited);
    // The one colour touching an empty region (Null for both or none), and whether a one-point
    // region is a false eye.
    static void AnalyzeRegionOwner(Cluster& region, const WorkingCopy& copy,
                                   const GetNeighbors& getNeighbors,
                                   const GetNeighbors& getBiasNeighbors);
    // A string is dead unless it touches a shared region or owns two points of true eye space;
    // regionOf maps each point of this sweep's regions to its region.
    static bool IsDead(const Cluster& string, const std::vector<Cluster>& regions,
                       const std::unordered_map<Cell*, std::size_t>& regionOf,
                       const WorkingCopy& copy, const GetNeighbors& getNeighbors);
};

}  // namespace games::go::scoring
