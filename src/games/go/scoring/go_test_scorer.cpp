#include "games/go/scoring/go_test_scorer.h"

#include <algorithm>

#include "framework/chess_grid_base.h"
#include "games/go/scoring/go12_result_manager.h"

namespace games::go::scoring {

using framework::GridBWState;
using Cell = GOTest::Cell;
using CellSet = GOTest::CellSet;
// The board as the scorer sees it: a dead stone is recorded as an empty point.
using WorkingCopy = Go12_ResultManager::WorkingCopy;

namespace {

GridBWState recorded(const WorkingCopy& copy, Cell* c) {
    auto it = copy.find(c);
    return it == copy.end() ? GridBWState::Null : it->second;
}

struct Territories {
    CellSet black;
    CellSet white;
};

// The empty regions touched by living stones of one colour only.
Territories exclusiveTerritories(const std::vector<Cell*>& allGrids, const WorkingCopy& copy,
                                 const GetNeighbors& getNeighbors) {
    Territories t;
    CellSet visited;
    for (Cell* start : allGrids) {
        if (recorded(copy, start) != GridBWState::Null || visited.count(start)) continue;
        std::vector<Cell*> region =
            Go12_ResultManager::GetConnectedComponent(start, copy, getNeighbors, visited);
        bool black = false, white = false;
        for (Cell* m : region) {
            for (Cell* n : getNeighbors(m)) {
                black = black || recorded(copy, n) == GridBWState::Black;
                white = white || recorded(copy, n) == GridBWState::White;
            }
        }
        if (black != white) (black ? t.black : t.white).insert(region.begin(), region.end());
    }
    return t;
}

struct Group {
    GridBWState colour;
    std::vector<Cell*> stones;
    CellSet liberties;
};

std::vector<Group> livingGroups(const std::vector<Cell*>& allGrids, const WorkingCopy& copy,
                                const GetNeighbors& getNeighbors) {
    std::vector<Group> groups;
    CellSet visited;
    for (Cell* start : allGrids) {
        GridBWState colour = recorded(copy, start);
        if (colour == GridBWState::Null || visited.count(start)) continue;
        Group g{colour,
                Go12_ResultManager::GetConnectedComponent(start, copy, getNeighbors, visited),
                {}};
        for (Cell* s : g.stones) {
            for (Cell* n : getNeighbors(s)) {
                if (copy.count(n) && recorded(copy, n) == GridBWState::Null) g.liberties.insert(n);
            }
        }
        groups.push_back(std::move(g));
    }
    return groups;
}

// A group is dead when it has liberties and all of them lie in the other colour's territory; a
// group without any liberty is not judged by territory at all, so a filled board or a filled
// island keeps its stones.
bool isDead(const Group& g, const Territories& t) {
    const CellSet& enemy = g.colour == GridBWState::White ? t.black : t.white;
    return !g.liberties.empty() && std::all_of(g.liberties.begin(), g.liberties.end(),
                                               [&](Cell* l) { return enemy.count(l) > 0; });
}

// Sets aside every group found dead against the territories of this sweep; true when any was.
bool removeDead(const std::vector<Cell*>& allGrids, WorkingCopy& copy,
                const GetNeighbors& getNeighbors) {
    Territories t = exclusiveTerritories(allGrids, copy, getNeighbors);
    bool died = false;
    for (const Group& g : livingGroups(allGrids, copy, getNeighbors)) {
        if (!isDead(g, t)) continue;
        for (Cell* s : g.stones) copy[s] = GridBWState::Null;
        died = true;
    }
    return died;
}

}  // namespace

void GOTest::CalculateResult(const std::vector<Cell*>& allGrids, const GetNeighbors& getNeighbors,
                             CellSet& blackTerritory, CellSet& whiteTerritory) {
    WorkingCopy copy;
    for (Cell* c : allGrids) copy.emplace(c, c->State());
    // Each sweep but the last sets at least one stone aside, so the sweeps end.
    while (removeDead(allGrids, copy, getNeighbors)) {
    }
    Territories t = exclusiveTerritories(allGrids, copy, getNeighbors);
    blackTerritory = std::move(t.black);
    whiteTerritory = std::move(t.white);
    for (const auto& [cell, state] : copy) {
        if (state != GridBWState::Null)
            (state == GridBWState::Black ? blackTerritory : whiteTerritory).insert(cell);
    }
}

}  // namespace games::go::scoring
