/*
 * Two pure functions on plain values: one gives the fixed table of seat owners, the other turns
 * elimination flags and counts into a verdict.
 */
#include "games/international_chess/four_seat/four_seat_end_rule.h"

#include <algorithm>

namespace games::international_chess::four_seat {

std::optional<std::vector<int>> fixedSeatOwners(int players) {
    if (players == 1) return std::vector<int>{0, 0, 0, 0};
    if (players == 2) return std::vector<int>{0, 1, 0, 1};
    return std::nullopt;
}

FourSeatEndDecision decideEnd(int players, const std::vector<bool>& dead, int deadOfOtherClient, int deadOfLocalClient,
                              int myPawnID) {
    int seats = static_cast<int>(dead.size());
    int eliminated = static_cast<int>(std::count(dead.begin(), dead.end(), true));
    if (players == 1 || players == 4) {
        // With flags {true, false, true, true} eliminated is 3 of 4, so the search stops at index
        // 1 and seat 1 wins.
        if (eliminated == seats - 1) {
            auto alive = std::find(dead.begin(), dead.end(), false);
            return {FourSeatEnd::Win, static_cast<int>(alive - dead.begin())};
        }
        if (eliminated == seats) return {FourSeatEnd::Draw, -1};
        return {};
    }
    if (players == 2) {
        // Only the two counts decide here, and the seat reported is the local one for a win and a
        // loss.
        if (deadOfOtherClient == 2) return {FourSeatEnd::Win, myPawnID};
        if (deadOfLocalClient == 2) return {FourSeatEnd::Lose, myPawnID};
    }
    return {};
}

}  // namespace games::international_chess::four_seat
