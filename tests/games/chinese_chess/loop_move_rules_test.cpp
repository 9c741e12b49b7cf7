// The move lists of every kind on the ring, each case a drawn position and the list, in order,
// that the piece on one point gives. Coordinates are unwrapped: row 18 is the next copy's row 0.
#include "games/chinese_chess/loop/loop_move_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "games/chinese_chess/loop/line_occupancy.h"
#include "loop_pictures.h"

namespace games::chinese_chess::loop {
namespace {

using testing::board;
using testing::coords;
using testing::text;

// One drawn position and the list that one piece gives in it. A row left out of the picture is
// empty. Capitals are red and small letters black; a sign after a soldier is the way it walks, so
// P- on row 9 moves to row 8 and P+ on row 0 to row 1.
struct MoveCase {
    const char* name;
    const char* picture;
    GridCoord from;
    // Targets keep their unwrapped row, so 0,18 and 0,0 are the same point and 3,-1 lies on row
    // 17. A point that a piece can reach both ways round the ring stands in the list twice.
    const char* expected;
};

// Chariot and cannon lists run up the rows first, then down, then to lower and to higher files. In
// the first case the chariot on row 17 goes up through 18 and 19 and takes the soldier at 20,
// which is row 2; going down it meets the same soldier at 2. Where the general on row 3 is the
// cannon's only screen, it is met at 21 going up and at 3 going down, and the next piece beyond it
// is the cannon itself, so nothing is captured.
const MoveCase kMoveCases[] = {
    {"chariot at the ring's end runs on into row 0 and captures on row 2",
     R"(17  R . . . . . . . .
         2  p . . . . . . . .)",
     {0, 17},
     "0,18 0,19 0,20 "
     "0,16 0,15 0,14 0,13 0,12 0,11 0,10 0,9 0,8 0,7 0,6 0,5 0,4 0,3 0,2 "
     "1,17 2,17 3,17 4,17 5,17 6,17 7,17 8,17"},
    {"chariot stops before its own piece and takes the first enemy piece",
     R"(10  . . . r . N . . .
         9  . . . . . . . . .
         8  . . . b . . . . .)",
     {3, 10},
     "3,11 3,12 3,13 3,14 3,15 3,16 3,17 3,18 3,19 3,20 3,21 3,22 3,23 3,24 3,25 "
     "3,9 2,10 1,10 0,10 4,10 5,10"},
    {"cannon's only other piece on the file is its screen from both sides",
     R"(10  . . . . C . . . .
         3  . . . . k . . . .)",
     {4, 10},
     "4,11 4,12 4,13 4,14 4,15 4,16 4,17 4,18 4,19 4,20 "
     "4,9 4,8 4,7 4,6 4,5 4,4 "
     "3,10 2,10 1,10 0,10 5,10 6,10 7,10 8,10"},
    {"cannon jumps a screen across the ring's end, both ways",
     R"(16  . C . . . . . . .
         5  . n . . . . . . .
         1  . a . . . . . . .)",
     {1, 16},
     "1,17 1,18 1,23 "
     "1,15 1,14 1,13 1,12 1,11 1,10 1,9 1,8 1,7 1,6 1,1 "
     "0,16 2,16 3,16 4,16 5,16 6,16 7,16 8,16"},
    {"cannon passes empty points after its screen and stops at its own piece",
     R"(12  . C . . . . . . .
        11  . . . . . . . . .
        10  . P- . . . . . . .
         7  . C . . . . . . .)",
     {1, 12},
     "1,13 1,14 1,15 1,16 1,17 1,18 1,19 1,20 1,21 1,22 1,23 1,24 "
     "1,11 "
     "0,12 2,12 3,12 4,12 5,12 6,12 7,12 8,12"},
    {"horse at row 0: a blocked leg below, an own piece above, a jump to the copy below",
     R"(17  . R . . . . . . .
         2  . . n . . . . . .
         0  . n . . . . . . .)",
     {1, 0},
     "3,1 0,2 3,-1"},
    {"horse on the edge file has no jumps off the board",
     R"(8  n . . . . . . . .)",
     {0, 8},
     "1,10 2,9 1,6 2,7"},
    {"black elephant on row 9 cannot cross to row 11",
     R"(9  . . b . . . . . .)",
     {2, 9},
     "0,7 4,7"},
    {"red elephant on row 16 reaches row 0 of the copy before",
     R"(16  . . B . . . . . .)",
     {2, 16},
     "0,18 0,14 4,18 4,14"},
    {"red elephant on row 0 cannot go on to row 2", R"(0  . . B . . . . . .)", {2, 0}, "0,-2 4,-2"},
    {"elephant's blocked eye and own piece",
     R"(7  . . . . . . . . .
        6  . . . a . . . . .
        5  . . . . b . . . .
        4  . . . . . . . . .
        3  . . . . . . b . .)",
     {4, 5},
     "2,3 6,7"},
    {"advisor in the palace's centre has four steps",
     R"(5  . . . . a . . . .)",
     {4, 5},
     "3,6 3,4 5,6 5,4"},
    {"advisor in the palace's corner has one step", R"(3  . . . a . . . . .)", {3, 3}, "4,4"},
    {"red advisor keeps to red's palace and off its own pieces",
     R"(15  . . . . . A . . .
        14  . . . . A . . . .
        13  . . . . . . . . .)",
     {4, 14},
     "3,15 3,13 5,13"},
    {"general cannot step out of black's palace to row 2",
     R"(3  . . . . k . . . .)",
     {4, 3},
     "4,4 3,3 5,3"},
    {"red general in its palace's corner, beside an enemy piece",
     R"(13  . . . . . . . . .
        12  . . . K n . . . .)",
     {3, 12},
     "3,13 4,12"},
    {"red soldier from row 17 goes on to row 0 first", R"(17  . . . . P . . . .)", {4, 17}, "4,18"},
    {"red soldier on row 0 has not yet crossed", R"(0  . . . . P+ . . . .)", {4, 0}, "4,1"},
    {"red soldier on row 1 has crossed: forward and sideways",
     R"(1  . . . . P+ . . . .)",
     {4, 1},
     "4,2 3,1 5,1"},
    {"black soldier from row 2 steps down into row 17", R"(2  p . . . . . . . .)", {0, 2}, "0,1"},
    {"black soldier on row 0 has crossed and walks on round the ring",
     R"(0  p- . . . . . . . .)",
     {0, 0},
     "0,-1 1,0"},
    {"black soldier on red's back rank moves sideways only",
     R"(14  . . . p+ . . . . .)",
     {3, 14},
     "2,14 4,14"},
    {"black soldier on row 13 after crossing: forward and sideways, not onto its own piece",
     R"(13  . . . p+ p+ . . . .)",
     {3, 13},
     "3,14 2,13"},
    {"red soldier from row 11 has crossed on row 9",
     R"(9  . P- . . . . . . .)",
     {1, 9},
     "1,8 0,9 2,9"},
};

class LoopMoveRules : public ::testing::TestWithParam<MoveCase> {};

TEST_P(LoopMoveRules, ListsTheTargetsInOrder) {
    const MoveCase& c = GetParam();
    LoopBoardState state = board(c.picture);
    // Both sides go through text(), so order and repeats count, spacing in the expected literal
    // does not, and a failure prints two readable lists.
    EXPECT_EQ(text(state.GetMoveable(c.from)), text(coords(c.expected))) << c.name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LoopMoveRules, ::testing::ValuesIn(kMoveCases));

TEST(LoopMoveRulesRing, LoneChariotListsEveryPointOfItsFileTwice) {
    LoopBoardState state = board(R"(9  . . . . R . . . .)");
    std::vector<GridCoord> list = state.GetMoveable({4, 9});
    // Each way along the file passes the 17 other rows before coming back to the chariot, giving 2
    // * 17 = 34 entries; the rank adds the 8 other files.
    ASSERT_EQ(list.size(), 34u + 8u);
    std::map<GridCoord, int> onFile;
    for (GridCoord c : list) {
        if (c.x == 4) ++onFile[{4, wrapRow(c.y)}];
    }
    EXPECT_EQ(onFile.size(), 17u);
    for (const auto& [coord, count] : onFile) EXPECT_EQ(count, 2) << coord;
    EXPECT_EQ(onFile.count({4, 9}), 0u);
    // The +y ray runs into the copy before, the -y ray into the copy after.
    EXPECT_EQ(list[16], (GridCoord{4, 26}));
    // Entries 0 to 16 are the upward ray and 17 to 33 the downward one, so the last of them lies
    // at 9 - 17 = -8.
    EXPECT_EQ(list[33], (GridCoord{4, -8}));
}

// Rows 1 to 9 lie on one side, rows 10 to 17 and row 0 on the other. The ring therefore has two
// rivers, one between rows 9 and 10 and one between rows 0 and 1.
TEST(LoopMoveRulesRing, RiverSidesPutRowZeroOnRedsSide) {
    EXPECT_FALSE(CrossRiver(0, 17));
    EXPECT_FALSE(CrossRiver(1, 9));
    EXPECT_TRUE(CrossRiver(0, 1));
    EXPECT_TRUE(CrossRiver(9, 10));
}

// The attack test the search uses must agree with the move lists on every square.
TEST(LoopMoveRulesRing, ReachTestAgreesWithTheMoveLists) {
    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        SeatGrid seats;
        for (auto& s : seats)
            s = random() % 3 == 0 ? static_cast<std::int8_t>(random() % 2) : kNoSeat;
        // The piece is not written into seats, so its own square may read as empty or as either
        // seat. Both functions get the same grid and must agree all the same.
        int square = static_cast<int>(random() % kSquares);
        int x = columnOf(square), y = rowOf(square);
        for (ChinesePieceType kind : kAllChinesePieceTypes) {
            LoopPiece piece = makeLoopPiece(kind, static_cast<std::int8_t>(random() % 2),
                                            random() % 2 ? "黑方" : "红方");
            // A soldier's direction and limit come from its start row, one of the four rows where
            // soldiers begin. That row is drawn without regard to y, so a soldier's state and its
            // square are combined freely.
            onGameStart(piece, piece.blackPalace ? "黑方" : "红方",
                        std::vector<int>{2, 8, 11, 17}[random() % 4]);
            std::vector<int> listed(kSquares, 0);
            forEachTarget(seats, piece, x, y, [&](int target, int, int) { listed[target] = 1; });
            // Every square is asked, not just the listed ones, so a point wrongly reported as
            // reachable fails as well as a missed one.
            for (int target = 0; target < kSquares; ++target) {
                ASSERT_EQ(reachesSquare(seats, piece, x, y, target), listed[target] == 1)
                    << "kind " << static_cast<int>(kind) << " from " << coordOf(square) << " to "
                    << coordOf(target);
            }
        }
    }
}

// The search walks a chariot's or cannon's list from the line bits; it must be the rules' list,
// entry by entry and in order, on crowded boards and on sparse ones with open files.
TEST(LoopMoveRulesRing, LineBitsGiveTheChariotAndCannonListsInOrder) {
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        SeatGrid seats;
        // Odd rounds fill about a third of the squares, even rounds about a twelfth. At a twelfth,
        // an 18-row file is empty about one time in five, as (11/12)^18 is near 0.21, which gives
        // rays that run all the way round.
        unsigned sparseness = round % 2 ? 3 : 12;
        for (auto& s : seats)
            s = random() % sparseness == 0 ? static_cast<std::int8_t>(random() % 2) : kNoSeat;
        // The bits only say that a square is occupied. The walk also needs seats to tell a capture
        // from an own piece, so both must describe the same board.
        LineOccupancy lines;
        for (int square = 0; square < kSquares; ++square) {
            if (seats[square] != kNoSeat) lines.set(square);
        }
        int square = static_cast<int>(random() % kSquares);
        int x = columnOf(square), y = rowOf(square);
        for (ChinesePieceType kind : {ChinesePieceType::车, ChinesePieceType::炮}) {
            LoopPiece piece = makeLoopPiece(kind, static_cast<std::int8_t>(random() % 2), "红方");
            // Lists, not flags as in the test above: a point reached both ways round must appear
            // twice in each, at the same places.
            std::vector<int> fromRules, fromBits;
            forEachTarget(seats, piece, x, y,
                          [&](int target, int, int) { fromRules.push_back(target); });
            lines.forEachLineTarget(seats, piece, x, y,
                                    [&](int target) { fromBits.push_back(target); });
            EXPECT_EQ(fromBits, fromRules) << "kind " << static_cast<int>(kind) << " at "
                                           << coordOf(square) << " in round " << round;
        }
    }
}

}  // namespace
}  // namespace games::chinese_chess::loop
