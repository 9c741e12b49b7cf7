// The cluster scorer on board pictures made flat by a border of holes: both areas drawn as a
// picture ('B' black, 'W' white, '.' neither), dead strings by the two-point eye-space rule,
// false eyes, shared regions that score for nobody, and a position left unchanged.
#include <gtest/gtest.h>

#include "../stone_board_fixture.h"
#include "games/go/scoring/go12_result_manager.h"

namespace games::go::scoring {
namespace {

using framework::ChessGridBase;
using go::testing::normalised;
using go::testing::StoneBoard;

// Stone pictures go in and area pictures come out, so a scoring rule can be checked by comparing
// two strings. CalculateResult fills one cell set per colour from the board's cells and its side
// and diagonal neighbours, and the drawing callback then looks up each cell in both sets. The
// callback has no sign for a hole, so the '#' border in the expected areas comes from the board's
// own drawing.
std::string areaPicture(const StoneBoard& board) {
    Go12_ResultManager::CellSet black, white;
    Go12_ResultManager::CalculateResult(board.cells(), board.neighbors(), board.biasNeighbors(),
                                        black, white);
    return board.draw([&](const ChessGridBase& c) {
        // The sets are keyed by non-const pointers, so the const has to be cast away for the
        // lookup; the cell itself is not modified.
        auto* cell = const_cast<ChessGridBase*>(&c);
        bool b = black.count(cell) > 0, w = white.count(cell) > 0;
        // A cell claimed by both colours becomes '+', which no expected picture contains, so
        // overlapping areas fail the case.
        return b && w ? '+' : b ? 'B' : w ? 'W' : '.';
    });
}

struct AreaCase {
    const char* name;
    const char* position;
    const char* areas;
};

// In the false-eye case the point (4, 2) has black stones on the diagonals (5, 1) and (5, 3). That
// leaves the larger white string one real eye point, (2, 2), which is short of two, and the lone
// stone on (5, 2) none, so all 49 points become black.
const AreaCase kAreas[] = {
    {"an empty board counts for nobody",
     "...#\n"
     "...#\n"
     "...#\n"
     "####\n",
     "...#\n"
     "...#\n"
     "...#\n"
     "####\n"},
    {"a string with one eye dies and its points and the eye go to the surrounding colour",
     "XXXXX.#\n"
     "XOOOX.#\n"
     "XO.OX.#\n"
     "XOOOX.#\n"
     "XXXXX.#\n"
     "......#\n"
     "#######\n",
     "BBBBBB#\n"
     "BBBBBB#\n"
     "BBBBBB#\n"
     "BBBBBB#\n"
     "BBBBBB#\n"
     "BBBBBB#\n"
     "#######\n"},
    {"a string with a two-point eye lives",
     "XXXXXX#\n"
     "XOOOOX#\n"
     "XO..OX#\n"
     "XOOOOX#\n"
     "XXXXXX#\n"
     "......#\n"
     "#######\n",
     "BBBBBB#\n"
     "BWWWWB#\n"
     "BWWWWB#\n"
     "BWWWWB#\n"
     "BBBBBB#\n"
     "BBBBBB#\n"
     "#######\n"},
    {"a string with two one-point eyes lives",
     "XXXXXXX#\n"
     "XOOOOOX#\n"
     "XO.O.OX#\n"
     "XOOOOOX#\n"
     "XXXXXXX#\n"
     ".......#\n"
     ".......#\n"
     "########\n",
     "BBBBBBB#\n"
     "BWWWWWB#\n"
     "BWWWWWB#\n"
     "BWWWWWB#\n"
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "########\n"},
    {"an eye with two foreign diagonals is false, so both strings beside it die",
     "XXXXXXX#\n"
     "XOOOOXX#\n"
     "XO.O.OX#\n"
     "XOOOOXX#\n"
     "XXXXXXX#\n"
     ".......#\n"
     ".......#\n"
     "########\n",
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "BBBBBBB#\n"
     "########\n"},
    {"strings of both colours sharing a region live, and the region scores for nobody",
     "......#\n"
     ".X....#\n"
     "......#\n"
     "....O.#\n"
     "......#\n"
     "......#\n"
     "#######\n",
     "......#\n"
     ".B....#\n"
     "......#\n"
     "....W.#\n"
     "......#\n"
     "......#\n"
     "#######\n"},
    {"off a four-sided point one foreign diagonal makes an eye false: every string dies",
     "X.X#\n"
     ".XO#\n"
     "XO.#\n"
     "####\n",
     "...#\n"
     "...#\n"
     "...#\n"
     "####\n"},
};

TEST(ClusterScorer, AreasOfPositions) {
    for (const AreaCase& c : kAreas) {
        StoneBoard board(c.position);
        EXPECT_EQ(areaPicture(board), normalised(c.areas)) << c.name;
        // Dead strings count for the other colour, yet their stones must still be on the board
        // after scoring.
        EXPECT_EQ(board.picture(), normalised(c.position))
            << c.name << ": the board is left as it was";
    }
}

}  // namespace
}  // namespace games::go::scoring
