/*
 * Turns eliminations into an end decision: rooms of one or four players are judged by the flags of
 * all seats, rooms of two by the counts of the two clients.
 */
#include "games/chinese_chess/four_seat/v4p_end_rule.h"

#include <algorithm>

namespace games::chinese_chess::four_seat {

V4PEndDecision decideEnd(int players, const std::vector<bool>& dead, int deadOfOtherClient, int deadOfLocalClient,
                         int myPawnID) {
    int seats = static_cast<int>(dead.size());
    int eliminated = static_cast<int>(std::count(dead.begin(), dead.end(), true));
    if (players == 1 || players == 4) {
        if (eliminated == seats) return {V4PEnd::Draw, -1};
        if (eliminated != seats - 1) return {};
        // With the flags true, false, true, true three of four seats are out, so the search stops
        // at index 1 and seat 1 wins.
        auto alive = std::find(dead.begin(), dead.end(), false);
        return {V4PEnd::Win, static_cast<int>(alive - dead.begin())};
    }
    if (players == 2) {
        if (deadOfOtherClient == 2) return {V4PEnd::Win, myPawnID};
        if (deadOfLocalClient == 2) return {V4PEnd::Lose, myPawnID};
    }
    return {};
}

}  // namespace games::chinese_chess::four_seat
