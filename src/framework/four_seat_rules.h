// The rules every four-seat mode shares: who owns the seats, how the game ends and what a room of
// four scores. One player owns all four seats; in a two-player room seats 0 and 2 belong to room
// slot 0 and seats 1 and 3 to room slot 1, each player holding an allied pair; four players are
// seated by the framework's draw. With one or four players the last seat standing wins and four
// eliminated seats are a draw; with two players the player whose two seats are both eliminated
// loses. Three-player rooms are not offered and never end here.
#pragma once

#include <optional>
#include <vector>

namespace framework {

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
FourSeatEndDecision decideFourSeatEnd(int players, const std::vector<bool>& dead,
                                      int deadOfOtherClient, int deadOfLocalClient, int myPawnID);

// One account's change in a four-seat score report.
struct FourSeatScoreReport {
    int change = 0;
    int win = 0;
    int lose = 0;
    int draw = 0;

    bool operator==(const FourSeatScoreReport&) const = default;
};

struct FourSeatScore {
    FourSeatScoreReport local;
    FourSeatScoreReport computer;

    bool operator==(const FourSeatScore&) const = default;
};

// The score of a room of four: a draw is worth nothing; after a surrender the result decides;
// otherwise the players of the first two eliminated seats lose a point and the two others win one.
// Each computer seat gets the opposite of the local player's result. Nothing when the game was
// neither drawn nor surrendered and fewer than two seats were eliminated; `pawnDeadOrders` lists
// the eliminated seats in order.
std::optional<FourSeatScore> fourSeatScore(bool win, bool draw, bool surrender,
                                           const std::vector<int>& pawnDeadOrders, int myPawnID);

}  // namespace framework
