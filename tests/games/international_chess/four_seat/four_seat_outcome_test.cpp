// Seat owners, the outcome table for rooms of one, two and four players, and the four-player score
// rule as tables.
#include <gtest/gtest.h>

#include "framework/four_seat_rules.h"

namespace framework {
namespace {

// Checks the pure four-seat rules with plain values, without a scene or a client. One test asks
// for the fixed seat owners directly. The other two walk tables: a row holds the arguments and the
// expected result, and its name is streamed into the failure message so that a failing row can be
// found.
TEST(FourSeatOwners, OnePlayerHoldsAllSeatsTwoPlayersHoldOneBoardEach) {
    EXPECT_EQ(fixedSeatOwners(1), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(fixedSeatOwners(2), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_FALSE(fixedSeatOwners(4)) << "four players are seated by the framework's draw";
}

// `dead` is indexed by seat, while the two counts are passed in separately and not derived from
// it. In a two-player room seats 1 and 3 are the other player's, so {true, true, false, true} goes
// with counts 2 and 1. An empty `expected` means the game goes on.
struct EndCase {
    const char* name;
    int players;
    std::vector<bool> dead;
    int deadOfOther;
    int deadOfLocal;
    FourSeatEndDecision expected;
};

const EndCase kEndCases[] = {
    {"one player: two seats out goes on", 1, {true, false, true, false}, 0, 0, {}},
    {"one player: the last seat standing wins",
     1,
     {true, false, true, true},
     0,
     0,
     {FourSeatEnd::Win, 1}},
    {"four players: three out, seat 0 standing",
     4,
     {false, true, true, true},
     0,
     0,
     {FourSeatEnd::Win, 0}},
    {"four players: all four out is a draw",
     4,
     {true, true, true, true},
     0,
     0,
     {FourSeatEnd::Draw, -1}},
    {"four players: one out goes on", 4, {false, false, true, false}, 0, 0, {}},
    {"two players: one seat of the other player out goes on (take-over)",
     2,
     {false, true, false, false},
     1,
     0,
     {}},
    {"two players: both seats of the other player out wins",
     2,
     {false, true, false, true},
     2,
     0,
     {FourSeatEnd::Win, 0}},
    {"two players: both own seats out loses",
     2,
     {true, false, true, false},
     0,
     2,
     {FourSeatEnd::Lose, 0}},
    {"two players: three seats out, the other player's both, wins",
     2,
     {true, true, false, true},
     2,
     1,
     {FourSeatEnd::Win, 0}},
};

class FourSeatEndCases : public ::testing::TestWithParam<EndCase> {};

TEST_P(FourSeatEndCases, DecidesTheOutcome) {
    const EndCase& c = GetParam();
    // The last argument is the local seat. In the row with three seats out, seat 2 is the one
    // standing, yet the expected winner is 0, because a two-player result names the local seat.
    EXPECT_EQ(decideFourSeatEnd(c.players, c.dead, c.deadOfOther, c.deadOfLocal, 0), c.expected)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rooms, FourSeatEndCases, ::testing::ValuesIn(kEndCases));

// `deadOrders` lists seats in the order they went out. The expected score holds the local player's
// report first and the opponents' second; `nullopt` means there is nothing to report.
struct ScoreCase {
    const char* name;
    bool win;
    bool draw;
    bool surrender;
    std::vector<int> deadOrders;
    int myPawnID;
    std::optional<FourSeatScore> expected;
};

constexpr FourSeatScoreReport kWin{1, 1, 0, 0};
constexpr FourSeatScoreReport kLoss{-1, 0, 1, 0};
constexpr FourSeatScoreReport kDraw{0, 0, 0, 1};

// A draw outranks the order: seat 0 went out first there and still gets 0. Otherwise the place
// counts: in {3, 0, 1} seat 0 is second and loses, in {3, 1, 0} it is third and gains although
// `win` is false.
const ScoreCase kScoreCases[] = {
    {"a draw is worth nothing for everyone",
     false,
     true,
     false,
     {0, 1, 2, 3},
     0,
     FourSeatScore{kDraw, kDraw}},
    {"surrender, local won", true, false, true, {}, 0, FourSeatScore{kWin, kLoss}},
    {"surrender, local lost", false, false, true, {}, 0, FourSeatScore{kLoss, kWin}},
    {"ended by the clock with one seat out: nothing", false, false, false, {2}, 0, std::nullopt},
    {"first eliminated loses", false, false, false, {0, 3, 1}, 0, FourSeatScore{kLoss, kWin}},
    {"second eliminated loses", false, false, false, {3, 0, 1}, 0, FourSeatScore{kLoss, kWin}},
    {"third eliminated gains", false, false, false, {3, 1, 0}, 0, FourSeatScore{kWin, kLoss}},
    {"the last standing gains", true, false, false, {3, 1, 2}, 0, FourSeatScore{kWin, kLoss}},
};

class FourSeatScoreCases : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(FourSeatScoreCases, ReportsTheChange) {
    const ScoreCase& c = GetParam();
    EXPECT_EQ(fourSeatScore(c.win, c.draw, c.surrender, c.deadOrders, c.myPawnID), c.expected)
        << c.name;
}

INSTANTIATE_TEST_SUITE_P(FourPlayers, FourSeatScoreCases, ::testing::ValuesIn(kScoreCases));

}  // namespace
}  // namespace framework
