/*
 * Runs one independent pass for each colour, then fills in what those passes left over. A pass
 * groups the colour's stones into chains, collects the empty regions no opposing stone touches,
 * and prunes both lists against each other until they stop changing. Regions and results name
 * chains by their index, so the chain list must keep its order for the whole pass. CalculateResult
 * tracks every cell already awarded in one set, and the later steps for remaining stones and
 * remaining empty regions skip those cells.
 */
#include "games/go/scoring/go_calculator.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "framework/chess_grid_base.h"
#include "games/go/stones/go_move.h"

namespace games::go::scoring {

using framework::GridBWState;
using Cell = GoCalculator::Cell;

namespace {

bool isEmpty(const Cell* c) {
    return c->State() == GridBWState::Null;
}

// Breadth-first over orthogonal neighbours that `follow` accepts, from start (already accepted);
// `visit` sees every cell reached, start first.
template <typename Follow, typename Visit>
void flood(Cell* start, const GetNeighbors& getNeighbors, GoCalculator::CellSet& visited,
           Follow follow, Visit visit) {
    std::deque<Cell*> queue{start};
    // Cells are marked when queued, not when taken out, so none is visited twice. The set belongs
    // to the caller, and sharing it between calls keeps later starts out of areas already flooded.
    visited.insert(start);
    while (!queue.empty()) {
        Cell* c = queue.front();
        queue.pop_front();
        visit(c);
        for (Cell* n : getNeighbors(c)) {
            if (!visited.count(n) && follow(n)) {
                visited.insert(n);
                queue.push_back(n);
            }
        }
    }
}

bool chainAlive(const std::vector<std::size_t>& alive, std::size_t chain) {
    return std::find(alive.begin(), alive.end(), chain) != alive.end();
}

}  // namespace

std::vector<GoCalculator::Chain> GoCalculator::BuildChains(const std::vector<Cell*>& allGrids,
                                                           const GetNeighbors& getNeighbors,
                                                           GridBWState color) {
    std::vector<Chain> chains;
    CellSet visited;
    for (Cell* start : allGrids) {
        if (start->State() != color || visited.count(start)) continue;
        Chain chain;
        chain.Color = color;
        flood(
            start, getNeighbors, visited, [color](Cell* n) { return n->State() == color; },
            [&](Cell* c) {
                chain.Stones.insert(c);
                for (Cell* n : getNeighbors(c)) {
                    // Liberties is a set, so an empty point beside several stones of the chain
                    // counts once.
                    if (isEmpty(n)) chain.Liberties.insert(n);
                }
            });
        chains.push_back(std::move(chain));
    }
    return chains;
}

std::vector<GoCalculator::Region> GoCalculator::BuildEnclosedRegions(
    const std::vector<Cell*>& allGrids, const GetNeighbors& getNeighbors, GridBWState color,
    GridBWState opponent, const std::vector<Chain>& chains) {
    std::unordered_map<const Cell*, std::size_t> chainOf;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        for (Cell* s : chains[i].Stones) chainOf[s] = i;
    }
    std::vector<Region> regions;
    CellSet visited;
    for (Cell* start : allGrids) {
        if (!isEmpty(start) || visited.count(start)) continue;
        Region region;
        bool open = false;
        flood(start, getNeighbors, visited, isEmpty, [&](Cell* c) {
            region.Points.insert(c);
            for (Cell* n : getNeighbors(c)) {
                // The flood goes on after an opponent is met, so the whole region is marked
                // visited and cannot come up again, in part, from a later start.
                if (n->State() == opponent) open = true;
                auto chain = chainOf.find(n);
                if (n->State() == color && chain != chainOf.end())
                    region.BorderingChains.insert(chain->second);
            }
        });
        if (!open) regions.push_back(std::move(region));
    }
    return regions;
}

// Every point of the region must be a liberty of the chain: if a three-point region has one point
// the chain does not touch, it is not vital to it.
bool GoCalculator::IsVital(const Region& region, const Chain& chain) {
    return std::all_of(region.Points.begin(), region.Points.end(),
                       [&](Cell* p) { return chain.Liberties.count(p) > 0; });
}

GoCalculator::BensonResult GoCalculator::RunBenson(const std::vector<Cell*>& allGrids,
                                                   const GetNeighbors& getNeighbors,
                                                   GridBWState color,
                                                   const std::vector<Chain>& chains) {
    BensonResult result;
    result.AliveRegions =
        BuildEnclosedRegions(allGrids, getNeighbors, color, go::Opponent(color), chains);
    // All chains start as alive, and the loop below only takes chains and regions away, which is
    // why it must end.
    for (std::size_t i = 0; i < chains.size(); ++i) result.AliveChains.push_back(i);
    // Each removal can cause the next. Say chain A has vital regions r1 and r2, and B has only r2,
    // which both border. Pass 1 drops B and then r2; pass 2 finds A with one vital region and
    // drops A and r1; pass 3 changes nothing and returns.
    while (true) {
        std::vector<std::size_t> keep;
        for (std::size_t c : result.AliveChains) {
            int vital = 0;
            for (const Region& r : result.AliveRegions) {
                if (r.BorderingChains.count(c) && IsVital(r, chains[c])) ++vital;
            }
            if (vital >= 2) keep.push_back(c);
        }
        bool removedChains = keep.size() != result.AliveChains.size();
        result.AliveChains = std::move(keep);
        // A region falls with any one of its bordering chains. One that borders no chain, as on an
        // empty board, is never removed.
        auto lost = std::remove_if(
            result.AliveRegions.begin(), result.AliveRegions.end(), [&](const Region& r) {
                return std::any_of(
                    r.BorderingChains.begin(), r.BorderingChains.end(),
                    [&](std::size_t c) { return !chainAlive(result.AliveChains, c); });
            });
        bool removedRegions = lost != result.AliveRegions.end();
        result.AliveRegions.erase(lost, result.AliveRegions.end());
        if (!removedChains && !removedRegions) return result;
    }
}

bool GoCalculator::IsRealEye(Cell* point, GridBWState friendColor,
                             const GetNeighbors& getBiasNeighbors) {
    // Without diagonals to check, the point passes as an eye.
    if (!getBiasNeighbors) return true;
    std::vector<Cell*> diagonal = getBiasNeighbors(point);
    if (diagonal.empty()) return true;
    GridBWState other = go::Opponent(friendColor);
    auto k = std::count_if(diagonal.begin(), diagonal.end(),
                           [other](Cell* c) { return c->State() == other; });
    // With four diagonals one opposing stone is allowed and two spoil the eye; with three or
    // fewer, a single one does.
    return diagonal.size() > 3 ? k <= 1 : k == 0;
}

void GoCalculator::CalculateResult(const std::vector<Cell*>& allGrids,
                                   const GetNeighbors& getNeighbors,
                                   const GetNeighbors& getBiasNeighbors, CellSet& totalBlackArea,
                                   CellSet& totalWhiteArea) {
    totalBlackArea.clear();
    totalWhiteArea.clear();
    CellSet counted;
    // Neither call looks at what the other has counted, so on an empty board the whole board goes
    // into both areas.
    auto take = [&](GridBWState color, CellSet& area) {
        std::vector<Chain> chains = BuildChains(allGrids, getNeighbors, color);
        BensonResult alive = RunBenson(allGrids, getNeighbors, color, chains);
        for (std::size_t c : alive.AliveChains) {
            area.insert(chains[c].Stones.begin(), chains[c].Stones.end());
            counted.insert(chains[c].Stones.begin(), chains[c].Stones.end());
        }
        for (const Region& r : alive.AliveRegions) {
            area.insert(r.Points.begin(), r.Points.end());
            counted.insert(r.Points.begin(), r.Points.end());
        }
    };
    take(GridBWState::Black, totalBlackArea);
    take(GridBWState::White, totalWhiteArea);
    // Stones are never removed as dead: a string that is not unconditionally alive still counts.
    for (Cell* c : allGrids) {
        if (isEmpty(c) || counted.count(c)) continue;
        (c->State() == GridBWState::Black ? totalBlackArea : totalWhiteArea).insert(c);
        counted.insert(c);
    }
    CellSet visited;
    for (Cell* start : allGrids) {
        if (!isEmpty(start) || counted.count(start) || visited.count(start)) continue;
        std::vector<Cell*> region;
        bool black = false, white = false;
        flood(
            start, getNeighbors, visited, [&](Cell* n) { return isEmpty(n) && !counted.count(n); },
            [&](Cell* c) {
                region.push_back(c);
                for (Cell* n : getNeighbors(c)) {
                    black = black || n->State() == GridBWState::Black;
                    white = white || n->State() == GridBWState::White;
                }
            });
        // Regions that touch both colours go to nobody.
        if (black == white) continue;
        GridBWState owner = black ? GridBWState::Black : GridBWState::White;
        // Only one-point regions face the diagonal test; a false eye is left out of both areas,
        // while larger regions go to the owner untested.
        if (region.size() == 1 && !IsRealEye(region.front(), owner, getBiasNeighbors)) continue;
        CellSet& area = black ? totalBlackArea : totalWhiteArea;
        area.insert(region.begin(), region.end());
    }
}

}  // namespace games::go::scoring
