/*
 * Scores by repeated clustering on a map from cell to recorded state. Each sweep splits the cells
 * into strings and empty regions, labels the regions, and then clears the strings judged dead in
 * the map. Clearing a string can merge regions and change their owners, so every sweep clusters
 * again from scratch and region indexes are valid only within their own sweep. Once a sweep clears
 * nothing, one more clustering supplies the areas.
 */
#include "games/go/scoring/go12_result_manager.h"

#include <deque>
#include <set>

#include "framework/chess_grid_base.h"

namespace games::go::scoring {

using framework::GridBWState;

namespace {

// A cell missing from the copy reads as empty, though the component search will not join it to a
// region.
GridBWState recorded(const Go12_ResultManager::WorkingCopy& copy, Go12_ResultManager::Cell* c) {
    auto it = copy.find(c);
    return it == copy.end() ? GridBWState::Null : it->second;
}

GridBWState otherColour(GridBWState c) {
    return c == GridBWState::Black ? GridBWState::White : GridBWState::Black;
}

struct Sweep {
    std::vector<Go12_ResultManager::Cluster> strings;
    std::vector<Go12_ResultManager::Cluster> regions;
};

Sweep takeClusters(const std::vector<Go12_ResultManager::Cell*>& allGrids,
                   const Go12_ResultManager::WorkingCopy& copy, const GetNeighbors& getNeighbors,
                   const GetNeighbors& getBiasNeighbors) {
    Sweep sweep;
    Go12_ResultManager::CellSet visited;
    for (Go12_ResultManager::Cell* c : allGrids) {
        // The visited set is shared by all searches of this sweep, which puts each cell in exactly
        // one cluster.
        if (visited.count(c)) continue;
        GridBWState s = recorded(copy, c);
        Go12_ResultManager::Cluster cluster(
            s, Go12_ResultManager::GetConnectedComponent(c, copy, getNeighbors, visited));
        if (s == GridBWState::Null) {
            Go12_ResultManager::AnalyzeRegionOwner(cluster, copy, getNeighbors, getBiasNeighbors);
            sweep.regions.push_back(std::move(cluster));
        } else {
            sweep.strings.push_back(std::move(cluster));
        }
    }
    return sweep;
}

// Takes this sweep's dead strings off the copy; true when any died.
bool removeDead(const Sweep& sweep, Go12_ResultManager::WorkingCopy& copy,
                const GetNeighbors& getNeighbors) {
    std::unordered_map<Go12_ResultManager::Cell*, std::size_t> regionOf;
    for (std::size_t i = 0; i < sweep.regions.size(); ++i)
        for (Go12_ResultManager::Cell* c : sweep.regions[i].members) regionOf.emplace(c, i);
    bool died = false;
    for (const Go12_ResultManager::Cluster& string : sweep.strings) {
        if (!Go12_ResultManager::IsDead(string, sweep.regions, regionOf, copy, getNeighbors))
            continue;
        for (Go12_ResultManager::Cell* c : string.members) copy[c] = GridBWState::Null;
        died = true;
    }
    return died;
}

}  // namespace

std::vector<Go12_ResultManager::Cell*> Go12_ResultManager::GetConnectedComponent(
    Cell* start, const WorkingCopy& copy, const GetNeighbors& getNeighbors, CellSet& visited) {
    const GridBWState c = recorded(copy, start);
    std::vector<Cell*> members{start};
    visited.insert(start);
    std::deque<Cell*> queue{start};
    while (!queue.empty()) {
        Cell* cell = queue.front();
        queue.pop_front();
        for (Cell* n : getNeighbors(cell)) {
            auto it = copy.find(n);
            // The insert both tests and marks the cell, so a cell reachable by several paths is
            // queued once.
            if (it == copy.end() || it->second != c || !visited.insert(n).second) continue;
            members.push_back(n);
            queue.push_back(n);
        }
    }
    return members;
}

void Go12_ResultManager::AnalyzeRegionOwner(Cluster& region, const WorkingCopy& copy,
                                            const GetNeighbors& getNeighbors,
                                            const GetNeighbors& getBiasNeighbors) {
    bool black = false, white = false;
    for (Cell* m : region.members) {
        for (Cell* n : getNeighbors(m)) {
            GridBWState s = recorded(copy, n);
            black = black || s == GridBWState::Black;
            white = white || s == GridBWState::White;
        }
    }
    region.owner = black && !white   ? GridBWState::Black
                   : white && !black ? GridBWState::White
                                     : GridBWState::Null;
    // Larger regions and unowned points keep isFalseEye at false. The early return also ensures
    // otherColour gets a real colour, as it would turn Null into Black.
    if (region.members.size() != 1 || region.owner == GridBWState::Null) return;
    Cell* point = region.members.front();
    int k = 0;
    for (Cell* d : getBiasNeighbors(point))
        if (recorded(copy, d) == otherColour(region.owner)) ++k;
    // A point with four sides tolerates one foreign diagonal; any other point none.
    bool fourSided = getNeighbors(point).size() == 4;
    region.isFalseEye = fourSided ? k >= 2 : k >= 1;
}

bool Go12_ResultManager::IsDead(const Cluster& string, const std::vector<Cluster>& regions,
                                const std::unordered_map<Cell*, std::size_t>& regionOf,
                                const WorkingCopy& copy, const GetNeighbors& getNeighbors) {
    // A set, so that a region touched by many stones of the string adds its points once.
    std::set<std::size_t> touched;
    for (Cell* m : string.members) {
        for (Cell* n : getNeighbors(m)) {
            if (recorded(copy, n) != GridBWState::Null) continue;
            auto it = regionOf.find(n);
            // Points of a string cleared earlier in the same pass are empty in the copy but belong
            // to no region. Skipping them keeps the verdict independent of the order in which
            // strings are judged.
            if (it == regionOf.end()) continue;
            // One contact with an unowned region spares the string at once, whatever its eye
            // space.
            if (regions[it->second].owner == GridBWState::Null) return false;
            touched.insert(it->second);
        }
    }
    // Points are summed, not eyes: one region of two points gives 2 and is enough, as are two real
    // one-point eyes, while one real and one false eye give 1. A string with no empty neighbour
    // gets 0 and is dead.
    std::size_t eyeSpace = 0;
    for (std::size_t i : touched) {
        const Cluster& r = regions[i];
        if (r.owner == string.type && !r.isFalseEye) eyeSpace += r.members.size();
    }
    return eyeSpace < 2;
}

void Go12_ResultManager::CalculateResult(const std::vector<Cell*>& allGrids,
                                         const GetNeighbors& getNeighbors,
                                         const GetNeighbors& getBiasNeighbors,
                                         CellSet& totalBlackArea, CellSet& totalWhiteArea) {
    totalBlackArea.clear();
    totalWhiteArea.clear();
    WorkingCopy copy;
    for (Cell* c : allGrids) copy.emplace(c, c->State());
    // Each sweep but the last takes at least one stone off, so the sweeps end.
    while (removeDead(takeClusters(allGrids, copy, getNeighbors, getBiasNeighbors), copy,
                      getNeighbors)) {
    }
    // The clusters of the last sweep were a temporary in the loop condition, so they are built
    // again from the settled copy.
    Sweep final = takeClusters(allGrids, copy, getNeighbors, getBiasNeighbors);
    for (const Cluster& s : final.strings)
        (s.type == GridBWState::White ? totalWhiteArea : totalBlackArea)
            .insert(s.members.begin(), s.members.end());
    for (const Cluster& r : final.regions) {
        // A region without an owner goes to neither area.
        if (r.owner == GridBWState::Black)
            totalBlackArea.insert(r.members.begin(), r.members.end());
        if (r.owner == GridBWState::White)
            totalWhiteArea.insert(r.members.begin(), r.members.end());
    }
}

}  // namespace games::go::scoring
