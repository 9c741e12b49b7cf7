// The four-seat score rule of a room of four: the players of the first two eliminated seats lose
// a point and the two others win one; a surrender decides by the result; a draw is worth nothing.
// Each computer seat gets the opposite of the local user's result.
#pragma once

#include <optional>
#include <vector>

namespace games::chinese_chess::four_seat {

struct V4PScoreReport {
    int change = 0;
    int win = 0;
    int lose = 0;
    int draw = 0;

    bool operator==(const V4PScoreReport&) const = default;
};

struct V4PScore {
    V4PScoreReport local;
    V4PScoreReport computer;

    bool operator==(const V4PScore&) const = default;
};

// Nothing when fewer than two seats were eliminated in a game that was neither drawn nor
// surrendered; `pawnDeadOrders` lists the eliminated seats in order.
std::optional<V4PScore> fourSeatScore(bool win, bool draw, bool surrender, const std::vector<int>& pawnDeadOrders,
                                      int myPawnID);

}  // namespace games::chinese_chess::four_seat
