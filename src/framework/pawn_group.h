// The allied seats of one team in the four-seat games.
#pragma once

#include <vector>

namespace framework {

struct PawnGroup {
    std::vector<int> pawns;

    explicit PawnGroup(std::vector<int> seats) : pawns(std::move(seats)) {}
};

}  // namespace framework
