// How a four-seat game ends once the eliminations of a move are applied: with one or four players
// the last seat standing wins and four eliminated seats are a draw; with two players the player
// whose two seats are both eliminated loses. Three-player rooms are not offered and never end here.
#pragma once

#include <vector>

namespace games::chinese_chess::four_seat {

enum class V4PEnd { None, Win, Lose, Draw };

struct V4PEndDecision {
    V4PEnd end = V4PEnd::None;
    int seat = -1;  // the winning seat, or the local seat that loses

    bool operator==(const V4PEndDecision&) const = default;
};

// `dead` is the elimination flag of each seat; the two counts are the eliminated seats of the
// room's other client and of the local client (two-player rooms).
V4PEndDecision decideEnd(int players, const std::vector<bool>& dead, int deadOfOtherClient, int deadOfLocalClient,
                         int myPawnID);

}  // namespace games::chinese_chess::four_seat
