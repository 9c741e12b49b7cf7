/*
 * Maps the outcome of a game to a pair of reports: a draw for both sides, or a win for one and a
 * loss for the other.
 */
#include "games/chinese_chess/four_seat/v4p_score_rule.h"

namespace games::chinese_chess::four_seat {
namespace {

constexpr V4PScoreReport kWin{1, 1, 0, 0};
constexpr V4PScoreReport kLoss{-1, 0, 1, 0};
constexpr V4PScoreReport kDraw{0, 0, 0, 1};

V4PScore result(bool localWon) { return localWon ? V4PScore{kWin, kLoss} : V4PScore{kLoss, kWin}; }

}  // namespace

std::optional<V4PScore> fourSeatScore(bool win, bool draw, bool surrender, const std::vector<int>& pawnDeadOrders,
                                      int myPawnID) {
    if (draw) return V4PScore{kDraw, kDraw};
    if (surrender) return result(win);
    if (pawnDeadOrders.size() < 2) return std::nullopt;
    // With the order {2, 0, 3} and myPawnID 0 the local seat is among the first two and loses. The
    // size test above makes both reads valid.
    bool firstTwo = pawnDeadOrders[0] == myPawnID || pawnDeadOrders[1] == myPawnID;
    return result(!firstTwo);
}

}  // namespace games::chinese_chess::four_seat
