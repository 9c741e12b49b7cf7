// Who owns the four seats and how a four-seat game ends. One player owns all four seats; in a
// two-player room seats 0 and 2 belong to room slot 0 and seats 1 and 3 to room slot 1, each
// player holding both halves of one board as an allied pair; four players are seated by the
// framework's draw. With one or four players the last seat standing wins and four eliminated seats
// are a draw; with two players the player whose two seats are both eliminated loses.
#pragma once

#include <optional>
#include <vector>

namespace games::international_chess::four_seat {

// The room slot of each seat, or nothing when the framework's draw seats the players.
std::optional<std::vector<int>> fixedSeatOwners(int players);

enum class FourSeatEnd { None, Win, Lose, Draw };

struct FourSeatEndDecision {
    FourSeatEnd end = FourSeatEnd::None;
    int seat = -1;  // the winning seat, or the local seat that loses

    bool operator==(const FourSeatEndDecision&) const = default;
};

// `dead` holds each seat's elimination flag; the two counts are the eliminated seats of the room's
// other client and of the local client (two-player rooms only).
FourSeatEndDecision decideEnd(int players, const std::vector<bool>& dead, int deadOfOtherClient, int deadOfLocalClient,
                              int myPawnID);

}  // namespace games::international_chess::four_seat
