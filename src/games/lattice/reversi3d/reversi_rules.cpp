/*
 * Finds the legal Reversi moves in two steps. First it gathers the empty points beside opponent
 * stones, since no other point can turn anything; then it pairs each stone of the mover with each
 * of those points and keeps the pairs joined by an unbroken opponent run. Runs that end at the
 * same point are merged into one move.
 */
#include "games/lattice/reversi3d/reversi_rules.h"

#include <cstdlib>

namespace games::lattice::reversi3d {

using framework::GridBWState;

namespace {

// The empty neighbours of the other colour's stones, in the order met.
std::vector<LatticeCoord> candidates(const LatticeStones& stones, GridBWState other) {
    const LatticeShape& shape = stones.shape();
    std::vector<LatticeCoord> out;
    // A point often touches several opponent stones; the flag keeps it from being listed twice.
    std::vector<bool> seen(static_cast<std::size_t>(shape.count()), false);
    for (int i = 0; i < shape.count(); ++i) {
        LatticeCoord s = shape.at(static_cast<std::size_t>(i));
        if (stones.at(s) != other) continue;
        for (LatticeCoord d : AllOffsets()) {
            LatticeCoord p = s + d;
            // Valid has to come first, because the other two tests read at p.
            if (!stones.Valid(p) || stones.at(p) != GridBWState::Null || seen[shape.index(p)])
                continue;
            seen[shape.index(p)] = true;
            out.push_back(p);
        }
    }
    return out;
}

// The run from s towards p when p lies on one of the 26 lines through s, at least two steps away,
// and every point between holds the other colour.
bool closedRun(const LatticeStones& stones, LatticeCoord s, LatticeCoord p, GridBWState other,
               std::vector<LatticeCoord>& run) {
    LatticeCoord e = p - s;
    // The first non-zero component gives the distance. For e = (3, -3, 0) that is 3 and the step u
    // is (1, -1, 0); for (2, 1, 0) the 1 is neither 0 nor 2 in size, so the points share no line.
    int o = std::abs(e.x != 0 ? e.x : e.y != 0 ? e.y : e.z);
    auto onLine = [o](int v) { return v == 0 || v == o || v == -o; };
    if (!onLine(e.x) || !onLine(e.y) || !onLine(e.z) || o <= 1) return false;
    LatticeCoord u = e / o;
    run.clear();
    for (int k = 1; k < o; ++k) {
        // A failed walk leaves a partial run behind, so callers may read it only after true.
        if (stones.at(s + k * u) != other) return false;
        run.push_back(s + k * u);
    }
    return true;
}

}  // namespace

ReversiMoves FindAvaliableGrid(const LatticeStones& stones, GridBWState c) {
    const GridBWState other = c == GridBWState::Black ? GridBWState::White : GridBWState::Black;
    const LatticeShape& shape = stones.shape();
    const std::vector<LatticeCoord> points = candidates(stones, other);
    ReversiMoves moves;
    // Maps a point's lattice index to its place in moves, with -1 for none yet.
    std::vector<int> keyOf(static_cast<std::size_t>(shape.count()), -1);
    std::vector<LatticeCoord> run;
    for (int i = 0; i < shape.count(); ++i) {
        LatticeCoord s = shape.at(static_cast<std::size_t>(i));
        if (stones.at(s) != c) continue;
        for (LatticeCoord p : points) {
            if (!closedRun(stones, s, p, other, run)) continue;
            int& key = keyOf[shape.index(p)];
            if (key < 0) {
                key = static_cast<int>(moves.size());
                moves.emplace_back(p, std::vector<LatticeCoord>{});
            }
            // Runs closed from different stones reach p from different directions, so no stone is
            // added twice.
            auto& turned = moves[static_cast<std::size_t>(key)].second;
            turned.insert(turned.end(), run.begin(), run.end());
        }
    }
    return moves;
}

}  // namespace games::lattice::reversi3d
