/*
 * Picks the computer's point by scoring each empty one as if a stone of either colour stood there.
 * A point's total is its value to the computer plus its value to the opponent, so blocking weighs
 * as much as attacking. The axis scores come from runs counted outwards on both sides.
 */
#include "games/lattice/gomoku3d/wuziqi_ai.h"

namespace games::lattice::gomoku3d {

using framework::GridBWState;

// One direction of each opposite pair is enough, because GetDirectionScore also walks along -d.
const std::array<LatticeCoord, 13> directions3D{LatticeCoord{1, 0, 0},
                                                {0, 1, 0},
                                                {0, 0, 1},
                                                {1, 1, 0},
                                                {1, -1, 0},
                                                {1, 0, 1},
                                                {1, 0, -1},
                                                {0, 1, 1},
                                                {0, 1, -1},
                                                {1, 1, 1},
                                                {1, 1, -1},
                                                {1, -1, 1},
                                                {-1, 1, 1}};

namespace {

// Without a five, 13 axes for two colours reach at most 26 x 100,000 = 2,600,000, so a single five
// outweighs everything else.
constexpr std::int64_t kFive = 10'000'000;
// Run scores are multiples of 10 and the random term is 0 to 9, so it decides only between equal
// points.
constexpr int kRandomSpan = 10;

// Scores by run length (1 to 4) and blocked ends (0 or 1); two blocked ends score 0.
constexpr std::int64_t kRunScores[5][2] = {
    {0, 0}, {10, 0}, {1'000, 100}, {10'000, 1'000}, {100'000, 10'000}};

}  // namespace

void CheckOneSide(LatticeCoord p, LatticeCoord d, GridBWState c, const LatticeStones& points,
                  int& count, int& blockCount) {
    for (LatticeCoord q = p + d;; q += d) {
        if (!points.Valid(q)) {
            ++blockCount;
            return;
        }
        GridBWState s = points.at(q);
        if (s == GridBWState::Null) return;
        if (s != c) {
            ++blockCount;
            return;
        }
        ++count;
    }
}

std::int64_t GetDirectionScore(LatticeCoord p, LatticeCoord d, GridBWState c,
                               const LatticeStones& points) {
    // The count starts at 1 for the stone imagined at p, which is still empty.
    int count = 1;
    int blockCount = 0;
    CheckOneSide(p, d, c, points, count, blockCount);
    CheckOneSide(p, -d, c, points, count, blockCount);
    // Five is tested before the blocked ends, so it counts even when closed on both sides. Past
    // both tests count is 1 to 4 and blockCount 0 or 1, which keeps the table index in range.
    if (count >= 5) return kFive;
    if (blockCount >= 2) return 0;
    return kRunScores[count][blockCount];
}

std::int64_t EvaluatePoint(LatticeCoord p, GridBWState c, const LatticeStones& points) {
    std::int64_t total = 0;
    for (LatticeCoord d : directions3D) total += GetDirectionScore(p, d, c, points);
    return total;
}

std::optional<LatticeCoord> AIWuZiQi(const LatticeStones& points, GridBWState computer,
                                     engine::RandomSource& random) {
    const GridBWState other =
        computer == GridBWState::Black ? GridBWState::White : GridBWState::Black;
    std::optional<LatticeCoord> best;
    // Totals are zero or more, so the first empty point replaces -1.
    std::int64_t bestScore = -1;
    for (int i = 0; i < points.shape().count(); ++i) {
        LatticeCoord p = points.shape().at(static_cast<std::size_t>(i));
        if (points.at(p) != GridBWState::Null) continue;
        std::int64_t total = EvaluatePoint(p, computer, points) + EvaluatePoint(p, other, points) +
                             random.range(0, kRandomSpan);
        if (total > bestScore) bestScore = total, best = p;
    }
    return best;
}

}  // namespace games::lattice::gomoku3d
