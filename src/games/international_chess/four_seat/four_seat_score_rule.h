// The score rule of a four-player room: a draw is worth nothing; after a surrender the result
// decides; otherwise, once two seats are eliminated, the players of the first two eliminated seats
// lose a point and the two others win one. Each computer seat gets the opposite of the local
// player's change. No level terms and no level limit.
#pragma once

#include <optional>
#include <vector>

namespace games::international_chess::four_seat {

struct ScoreReport {
    int change = 0;
    int win = 0;
    int lose = 0;
    int draw = 0;

    bool operator==(const ScoreReport&) const = default;
};

struct FourSeatScore {
    ScoreReport local;
    ScoreReport computer;

    bool operator==(const FourSeatScore&) const = default;
};

// Nothing when the game was neither drawn nor surrendered and fewer than two seats were
// eliminated; `pawnDeadOrders` lists the eliminated seats in order.
std::optional<FourSeatScore> fourSeatScore(bool win, bool draw, bool surrender, const std::vector<int>& pawnDeadOrders,
                                           int myPawnID);

}  // namespace games::international_chess::four_seat
