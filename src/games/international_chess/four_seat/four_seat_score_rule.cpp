/*
 * Picks a pair of constant reports, one for the local player and one for the computer seats, from
 * how the game ended.
 */
#include "games/international_chess/four_seat/four_seat_score_rule.h"

namespace games::international_chess::four_seat {
namespace {

constexpr ScoreReport kWin{1, 1, 0, 0};
constexpr ScoreReport kLoss{-1, 0, 1, 0};
constexpr ScoreReport kDraw{0, 0, 0, 1};

FourSeatScore result(bool localWon) { return localWon ? FourSeatScore{kWin, kLoss} : FourSeatScore{kLoss, kWin}; }

}  // namespace

std::optional<FourSeatScore> fourSeatScore(bool win, bool draw, bool surrender, const std::vector<int>& pawnDeadOrders,
                                           int myPawnID) {
    if (draw) return FourSeatScore{kDraw, kDraw};
    if (surrender) return result(win);
    if (pawnDeadOrders.size() < 2) return std::nullopt;
    // With the order {2, 0, 3} seats 2 and 0 lose while 1 and 3 win; entries after the second
    // change nothing.
    return result(pawnDeadOrders[0] != myPawnID && pawnDeadOrders[1] != myPawnID);
}

}  // namespace games::international_chess::four_seat
