// 3D Gomoku's rules on plain lattices: five in a row along every one of the 26 step directions,
// longer runs, runs of the other colour, and the computer player's pattern scores on small
// pictures (layers side by side, bottom first; each row one z, each column one x).
#include <gtest/gtest.h>

#include <string>

#include "games/lattice/gomoku3d/five_in_a_row.h"
#include "games/lattice/gomoku3d/wuziqi_ai.h"
#include "support/test_client.h"

namespace games::lattice::gomoku3d {
namespace {

using framework::GridBWState;

LatticeStones picture(const char* text) {
    std::string error;
    auto stones = LatticeStones::FromPicture(text, &error);
    EXPECT_TRUE(stones) << error;
    return stones ? *stones : LatticeStones(LatticeShape{1, 1});
}

LatticeStones empty7() {
    return LatticeStones(LatticeShape{7, 7});
}

// For every direction d, four black stones on the line through the centre and the fifth placed
// in a different gap each time (either end or inside): always five; with one of the four
// turned white, no five.
TEST(FiveInARow, CompletesAlongEachOfTheTwentySixDirections) {
    const LatticeCoord centre{3, 3, 3};
    int index = 0;
    for (LatticeCoord d : AllOffsets()) {
        const int gap = index++ % 5;
        LatticeStones stones = empty7();
        const LatticeCoord placed = centre + (gap - 2) * d;
        const LatticeCoord last = centre + (gap == 4 ? 1 : 2) * d;
        stones.set(placed, GridBWState::Black);
        for (int k = 0; k < 5; ++k)
            if (k != gap) stones.set(centre + (k - 2) * d, GridBWState::Black);
        SCOPED_TRACE(::testing::Message()
                     << "direction " << d.x << "," << d.y << "," << d.z << " gap " << gap);
        EXPECT_TRUE(MakesFive(stones, placed, GridBWState::Black));
        EXPECT_FALSE(MakesFive(stones, placed, GridBWState::White))
            << "the other colour's run is not a win";
        stones.set(last, GridBWState::White);
        EXPECT_FALSE(MakesFive(stones, placed, GridBWState::Black))
            << "four and a white stone make no five";
    }
}

TEST(FiveInARow, LongerRunsWinAndRunsStopAtTheEdge) {
    // Layer 0 only matters: row z = 0 holds six black stones with a gap at x = 3.
    LatticeStones six = picture(R"(
        XXX.XXX .......
        ....... .......
        ....... .......
        ....... .......
        ....... .......
        ....... .......
        ....... .......)");
    six.set({3, 0, 0}, GridBWState::Black);
    EXPECT_TRUE(MakesFive(six, {3, 0, 0}, GridBWState::Black)) << "seven in a row";
    LatticeStones four = picture(R"(
        ....... .......
        ....... .......
        ....... .......
        ....... .......
        ....... .......
        ....... .......
        ....XXX .......)");
    four.set({3, 0, 6}, GridBWState::Black);
    EXPECT_FALSE(MakesFive(four, {3, 0, 6}, GridBWState::Black))
        << "the run ends at the lattice's edge";
}

// A single 7 x 7 layer whose row z = 0 is `row`, the rest empty.
LatticeStones rowPicture(const std::string& row) {
    std::string text = row + "\n";
    for (int z = 1; z < 7; ++z) text += ".......\n";
    return picture(text.c_str());
}

struct AxisCase {
    const char* name;
    const char* row;  // row z = 0 of a single 7 x 7 layer
    int x;            // the empty point scored
    std::int64_t score;
};

// Along the x axis of a single row; 'O' is white, the scored colour is black.
TEST(WuziqiPlayer, ScoresARunByItsLengthAndItsBlockedEnds) {
    const AxisCase cases[] = {
        {"four, both ends open", ".XXX...", 4, 100'000},
        {"four against the edge", "XXX....", 3, 10'000},
        {"four against a white stone", "OXXX...", 4, 10'000},
        {"four closed on both sides", "OXXX.O.", 4, 0},
        {"three, both ends open", "..XX...", 4, 10'000},
        {"two, one end blocked", "....XO.", 3, 100},
        {"a lone point", ".......", 3, 10},
        {"a lone point at the edge", ".......", 0, 0},
        {"five", "XX.XX..", 2, 10'000'000},
    };
    for (const AxisCase& c : cases) {
        LatticeStones stones = rowPicture(c.row);
        EXPECT_EQ(GetDirectionScore({c.x, 0, 0}, {1, 0, 0}, GridBWState::Black, stones), c.score)
            << c.name;
    }
}

TEST(WuziqiPlayer, AnEmptyPointScoresTenOnEveryOpenAxisAndACornerNothing) {
    LatticeStones stones = picture(R"(
        ... ... ...
        ... ... ...
        ... ... ...)");
    EXPECT_EQ(EvaluatePoint({1, 1, 1}, GridBWState::Black, stones), 130)
        << "all 13 axes open on both sides";
    EXPECT_EQ(EvaluatePoint({0, 0, 0}, GridBWState::Black, stones), 0)
        << "a corner leaves the lattice on every axis";
    // The middle of a face: only the four axes within the face stay inside on both sides.
    EXPECT_EQ(EvaluatePoint({1, 0, 1}, GridBWState::Black, stones), 40);
}

TEST(WuziqiPlayer, BlocksTheOpponentsFour) {
    // White has four open on layer 1 along z at x = 2; black has three on layer 0.
    LatticeStones blocking = picture(R"(
        ....... .......
        .XXX... ..O....
        ....... ..O....
        ....... ..O....
        ....... ..O....
        ....... .......
        ....... .......)");
    engine::Random seeded(7);
    auto choice = AIWuZiQi(blocking, GridBWState::Black, seeded);
    ASSERT_TRUE(choice);
    EXPECT_TRUE(*choice == LatticeCoord(2, 1, 0) || *choice == LatticeCoord(2, 1, 5))
        << "an end of white's four";
}

TEST(WuziqiPlayer, AFullLatticeHasNoChoice) {
    LatticeStones full = picture(R"(
        XO OX
        OX XO)");
    testgame::ScriptedRandom random;
    EXPECT_FALSE(AIWuZiQi(full, GridBWState::White, random));
}

}  // namespace
}  // namespace games::lattice::gomoku3d
