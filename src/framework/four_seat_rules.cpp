/*
 * Decides seat ownership, the end of the game and the score from plain values, keeping no state of
 * its own. The end is judged from the elimination flags or the two per-client counts, and the
 * score from the order of elimination, unless a draw or a surrender settles it first.
 */
#include "framework/four_seat_rules.h"

#include <algorithm>

namespace framework {
namespace {

constexpr FourSeatScoreReport kWin{1, 1, 0, 0};
constexpr FourSeatScoreReport kLoss{-1, 0, 1, 0};
constexpr FourSeatScoreReport kDraw{0, 0, 0, 1};

FourSeatScore result(bool localWon) {
    return localWon ? FourSeatScore{kWin, kLoss} : FourSeatScore{kLoss, kWin};
}

}  // namespace

std::optional<std::vector<int>> fixedSeatOwners(int players) {
    if (players == 1) return std::vector<int>{0, 0, 0, 0};
    if (players == 2) return std::vector<int>{0, 1, 0, 1};
    return std::nullopt;
}

FourSeatEndDecision decideFourSeatEnd(int players, const std::vector<bool>& dead,
                                      int deadOfOtherClient, int deadOfLocalClient, int myPawnID) {
    int seats = static_cast<int>(dead.size());
    int eliminated = static_cast<int>(std::count(dead.begin(), dead.end(), true));
    if (players == 1 || players == 4) {
        if (eliminated == seats) return {FourSeatEnd::Draw, -1};
        // With flags {true, false, true, true}, three of four seats are out, so the search below
        // finds seat 1 as the winner.
        if (eliminated != seats - 1) return {};
        auto alive = std::find(dead.begin(), dead.end(), false);
        return {FourSeatEnd::Win, static_cast<int>(alive - dead.begin())};
    }
    if (players == 2) {
        // The other client's pair is tested first, so if both pairs are out the local player wins.
        if (deadOfOtherClient == 2) return {FourSeatEnd::Win, myPawnID};
        if (deadOfLocalClient == 2) return {FourSeatEnd::Lose, myPawnID};
    }
    return {};
}

std::optional<FourSeatScore> fourSeatScore(bool win, bool draw, bool surrender,
                                           const std::vector<int>& pawnDeadOrders, int myPawnID) {
    if (draw) return FourSeatScore{kDraw, kDraw};
    if (surrender) return result(win);
    if (pawnDeadOrders.size() < 2) return std::nullopt;
    return result(pawnDeadOrders[0] != myPawnID && pawnDeadOrders[1] != myPawnID);
}

}  // namespace framework
