// For every point of the ring, the stepping pieces (horses, elephants, advisors, generals and
// soldiers) whose move list reads it: a target, or the leg or eye of a step. Kept by the
// search's own moves, it names at once the stepping pieces whose lists a move can change.
#pragma once

#include <array>

#include "games/chinese_chess/loop/piece_set.h"
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace games::chinese_chess::loop {

class StepWatchers {
public:
    void clear();
    // The piece of a kind standing on `square` starts or stops reading the points of its steps;
    // a chariot or cannon reads none of them this way.
    void watch(ChinesePieceType kind, int square, int id);
    void unwatch(ChinesePieceType kind, int square, int id);
    const PieceSet& at(int square) const { return watchers_[square]; }

private:
    std::array<PieceSet, kSquares> watchers_{};
};

}  // namespace games::chinese_chess::loop
