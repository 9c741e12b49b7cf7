// The Benson scorer on looped board pictures: both areas drawn as a picture ('B' black only,
// 'W' white only, '+' both, '.' neither, '#' a hole), life by vital regions, the real-eye test,
// strings across the joined edges, holes.
#include "games/go/scoring/go_calculator.h"

#include <gtest/gtest.h>

#include "../stone_board_fixture.h"

namespace games::go::scoring {
namespace {

using framework::ChessGridBase;
using framework::GridBWState;
using go::testing::normalised;
using go::testing::StoneBoard;

// Runs the scorer on boards written as text and draws its two cell sets back as text, so a failure
// shows both pictures. The edges of these boards are joined, so the first and last columns touch,
// as do the first and last rows. The remaining tests call the scorer's stages directly: chains are
// built first, then handed to the region search or to the Benson pass. They show that a string's
// life and the area it earns are separate results.
std::string areaPicture(const StoneBoard& board) {
    GoCalculator::CellSet black, white;
    GoCalculator::CalculateResult(board.cells(), board.neighbors(), board.biasNeighbors(), black,
                                  white);
    return board.draw([&](const ChessGridBase& c) {
        // The sets hold non-const pointers, so the cast is needed for the lookup; nothing is
        // written through it.
        auto* cell = const_cast<ChessGridBase*>(&c);
        bool b = black.count(cell) > 0, w = white.count(cell) > 0;
        // Both sets are tested before either alone, or a point counted for both colours would be
        // drawn as black's.
        return b && w ? '+' : b ? 'B' : w ? 'W' : '.';
    });
}

struct AreaCase {
    const char* name;
    const char* position;
    const char* areas;
};

// For the eye cases look at the empty point (2, 2), which has black on all four sides. White at
// (1, 1) and (3, 1) makes two enemy diagonals, and the point scores for nobody; with white at (1,
// 1) alone it is black's. Among holes there are no diagonals to count against it. In the striped
// case the outer columns are neighbours across the edge, so the empty columns each lie between
// black and white.
const AreaCase kAreas[] = {
    {"an empty board counts every point for both", "...\n...\n...\n", "+++\n+++\n+++\n"},
    {"two groups with two eyes each, one eye across the edge",
     "XXXXXX\n"
     ".XXX.X\n"
     "XXXXXX\n"
     "OOOOOO\n"
     ".OOO.O\n"
     "OOOOOO\n",
     "BBBBBB\n"
     "BBBBBB\n"
     "BBBBBB\n"
     "WWWWWW\n"
     "WWWWWW\n"
     "WWWWWW\n"},
    {"regions between both colours score for nobody",
     "X.O.X\n"
     "X.O.X\n"
     "X.O.X\n"
     "X.O.X\n"
     "X.O.X\n",
     "B.W.B\n"
     "B.W.B\n"
     "B.W.B\n"
     "B.W.B\n"
     "B.W.B\n"},
    {"two diagonal enemy stones make a false eye",
     ".....\n"
     ".OXO.\n"
     ".X.X.\n"
     "..X..\n"
     ".....\n",
     ".....\n"
     ".WBW.\n"
     ".B.B.\n"
     "..B..\n"
     ".....\n"},
    {"one diagonal enemy stone leaves a real eye",
     ".....\n"
     ".OX..\n"
     ".X.X.\n"
     "..X..\n"
     ".....\n",
     ".....\n"
     ".WB..\n"
     ".BBB.\n"
     "..B..\n"
     ".....\n"},
    {"a point among holes has no diagonal neighbour and is a real eye", "#X#\nX.X\n#X#\n",
     "#B#\nBBB\n#B#\n"},
};

TEST(GoCalculator, AreasOnPictures) {
    for (const AreaCase& c : kAreas) {
        StoneBoard board(c.position);
        std::string got = areaPicture(board);
        EXPECT_EQ(got, normalised(c.areas)) << c.name << "\nExpected:\n"
                                            << normalised(c.areas) << "Got:\n"
                                            << got;
    }
}

TEST(GoCalculator, AStringLivesWithTwoVitalRegionsAndNotWithOne) {
    struct Case {
        const char* position;
        std::size_t alive;
    };
    // The first board has separate empty points at (1, 0) and (3, 2), two vital regions for one
    // string. The second keeps just (1, 0), one region, which is not enough.
    for (Case c : {Case{"X.XXX\nXXXXX\nXXX.X\nXXXXX\nXXXXX\n", 1},
                   Case{"X.XXX\nXXXXX\nXXXXX\nXXXXX\nXXXXX\n", 0}}) {
        StoneBoard board(c.position);
        // The chains are passed on to RunBenson, so they must come from the same board and colour.
        auto chains =
            GoCalculator::BuildChains(board.cells(), board.neighbors(), GridBWState::Black);
        ASSERT_EQ(chains.size(), 1u) << "the string joins across both edges";
        auto result =
            GoCalculator::RunBenson(board.cells(), board.neighbors(), GridBWState::Black, chains);
        EXPECT_EQ(result.AliveChains.size(), c.alive) << c.position;
        // Two regions when the string lives and none when it does not: the single eye of the
        // second board is dropped together with its string.
        EXPECT_EQ(result.AliveRegions.size(), c.alive * 2) << "a dead string's regions go with it";
        // Not alive, its stones and its real eye still count for black.
        EXPECT_EQ(areaPicture(board), "BBBBB\nBBBBB\nBBBBB\nBBBBB\nBBBBB\n");
    }
}

TEST(GoCalculator, RegionsOpenToTheOpponentAreNotEnclosed) {
    StoneBoard board(
        "X.O\n"
        "X..\n"
        "XXX\n");
    // The empty points (1, 0), (1, 1) and (2, 1) form one region that touches the white stone at
    // (2, 0), so black encloses nothing, even though it holds most of the border.
    auto chains = GoCalculator::BuildChains(board.cells(), board.neighbors(), GridBWState::Black);
    EXPECT_TRUE(GoCalculator::BuildEnclosedRegions(board.cells(), board.neighbors(),
                                                   GridBWState::Black, GridBWState::White, chains)
                    .empty());
}

}  // namespace
}  // namespace games::go::scoring
