// The exclusive-territory scorer on looped board pictures: both areas drawn as a picture ('B'
// black, 'W' white, '.' neither, '#' a hole), regions by the living colours that touch them,
// regions joined across the edges and around holes, and strings without any liberty.
#include "games/go/scoring/go_test_scorer.h"

#include <gtest/gtest.h>

#include "../stone_board_fixture.h"

namespace games::go::scoring {
namespace {

using framework::ChessGridBase;
using go::testing::normalised;
using go::testing::StoneBoard;

std::string territoryPicture(const StoneBoard& board) {
    GOTest::CellSet black, white;
    GOTest::CalculateResult(board.cells(), board.neighbors(), black, white);
    return board.draw([&](const ChessGridBase& c) {
        auto* cell = const_cast<ChessGridBase*>(&c);
        bool b = black.count(cell) > 0, w = white.count(cell) > 0;
        return b && w ? '+' : b ? 'B' : w ? 'W' : '.';
    });
}

struct TerritoryCase {
    const char* name;
    const char* position;
    const char* territories;
};

const TerritoryCase kTerritories[] = {
    {"an empty board counts for nobody", "...\n...\n...\n", "...\n...\n...\n"},
    {"a region only black touches is black's, the open one white also touches nobody's",
     "O....\n"
     ".XXX.\n"
     ".X.X.\n"
     ".XXX.\n"
     ".....\n",
     "W....\n"
     ".BBB.\n"
     ".BBB.\n"
     ".BBB.\n"
     ".....\n"},
    {"regions between both colours count for nobody",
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
    {"the outer columns join across the edge and touch both colours",
     ".XO.\n"
     ".XO.\n"
     ".XO.\n"
     ".XO.\n",
     ".BW.\n"
     ".BW.\n"
     ".BW.\n"
     ".BW.\n"},
    {"a point walled by holes and black stones is black's", "#X#\nX.X\n#X#\n", "#B#\nBBB\n#B#\n"},
    {"a stone inside the other colour's wall keeps its point and spoils the eye beside it",
     "......\n"
     ".XXXX.\n"
     ".XO.X.\n"
     ".XXXX.\n"
     "......\n"
     "......\n",
     "BBBBBB\n"
     "BBBBBB\n"
     "BBW.BB\n"
     "BBBBBB\n"
     "BBBBBB\n"
     "BBBBBB\n"},
    // Strings without a liberty have no liberty in any territory and are not set aside.
    {"a filled board counts every stone for its colour", "XXO\nXXO\nXXO\n", "BBW\nBBW\nBBW\n"},
    {"a filled island among holes keeps its stone",
     "O#..#\n"
     "##...\n"
     "..X..\n"
     ".....\n"
     "#....\n",
     "W#BB#\n"
     "##BBB\n"
     "BBBBB\n"
     "BBBBB\n"
     "#BBBB\n"},
};

TEST(GOTest, TerritoriesOnPictures) {
    for (const TerritoryCase& c : kTerritories) {
        StoneBoard board(c.position);
        std::string got = territoryPicture(board);
        EXPECT_EQ(got, normalised(c.territories)) << c.name << "\nExpected:\n"
                                                  << normalised(c.territories) << "Got:\n"
                                                  << got;
    }
}

TEST(GOTest, LeavesTheBoardAsItWas) {
    const char* position = "XXO\nX.O\nXXO\n";
    StoneBoard board(position);
    territoryPicture(board);
    EXPECT_EQ(board.picture(), normalised(position));
}

}  // namespace
}  // namespace games::go::scoring
