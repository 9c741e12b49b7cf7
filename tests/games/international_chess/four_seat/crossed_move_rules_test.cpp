// The move lists of every kind over the two crossed boards, each case a drawn position and the
// list, in order, of the piece on one cell ("board(x,y)"); then promotion cells, moves across the
// boards, the check warning over both boards and the random computer player.
#include "games/international_chess/four_seat/crossed_move_rules.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "games/international_chess/four_seat/crossed_board_picture.h"
#include "games/international_chess/four_seat/perft.h"
#include "games/international_chess/four_seat/random_player.h"
#include "games/international_chess/four_seat/seat_names.h"

namespace games::international_chess::four_seat {
namespace {

// A picture that fails to parse is reported with the parser's message, and boards without the
// drawn pieces are returned, so the test fails on its checks instead of dereferencing an empty
// optional.
CrossedBoards boards(const char* picture) {
    std::string error;
    auto parsed = parseCrossedPicture(picture, &error);
    EXPECT_TRUE(parsed) << error;
    return parsed ? *parsed : CrossedBoards(kSeatNames);
}

// Cells are written in list order, such as "0(2,4) 1(2,4)", so comparing two texts checks the
// order as well. An empty list gives an empty text.
std::string text(const std::vector<BoardCell>& list) {
    std::string out;
    for (BoardCell c : list) {
        out += (out.empty() ? "" : " ") + std::to_string(c.board) + "(" + std::to_string(c.at.x) +
               "," + std::to_string(c.at.y) + ")";
    }
    return out;
}

// The centre line lies between rows 3 and 4. A step over it gives the plain target first, then the
// same cell on the other board, then that board's cell on the near side of its own line: from
// 0(2,3) one up these are 0(2,4), 1(2,4) and 1(2,3). If the plain target is off the board, the
// list is empty.
TEST(CrossedMoveRules, AStepOverTheCentreLineReachesThreeCells) {
    EXPECT_EQ(text(GetOffsetGrids({0, {2, 3}}, {0, 1})), "0(2,4) 1(2,4) 1(2,3)");
    EXPECT_EQ(text(GetOffsetGrids({1, {2, 4}}, {1, -1})), "1(3,3) 0(3,3) 0(3,4)");
    EXPECT_EQ(text(GetOffsetGrids({0, {2, 3}}, {1, 0})), "0(3,3)")
        << "a horizontal step never changes board";
    EXPECT_EQ(text(GetOffsetGrids({0, {2, 2}}, {0, 1})), "0(2,3)") << "a step within a half stays";
    EXPECT_EQ(text(GetOffsetGrids({0, {0, 3}}, {-1, 1})), "") << "off every board";
    EXPECT_EQ(text(GetOffsetGrids({0, {2, 7}}, {0, 1})), "");
}

// `from` must name a cell that holds a piece in the picture, and `expected` is the full list in
// the form that text() writes.
struct MoveCase {
    const char* name;
    const char* picture;
    BoardCell from;
    const char* expected;
};

// The lists of rooks, bishops and kings go through the directions by dx and then dy, so a rook
// goes left, down, up, right. Knights go round in a circle starting at (-1,+2). At a crossing the
// three cells come first and then the branches, last one first: the first rook lists 0(3,4) 1(3,4)
// 1(3,3), then 1(3,2) down to 1(3,0), then 1(3,5) up, then 0(3,5) up. A change in this order
// alters what a scripted random draw picks.
const MoveCase kMoveCases[] = {
    {"rook: the ray up splits at the crossing into three branches, each going on away from the "
     "centre line",
     R"(board 0
        2  .  .  .  0r .  .  .  .)",
     {0, {3, 2}},
     "0(2,2) 0(1,2) 0(0,2) 0(3,1) 0(3,0) 0(3,3) 0(3,4) 1(3,4) 1(3,3) 1(3,2) 1(3,1) 1(3,0) 1(3,5) "
     "1(3,6) 1(3,7) "
     "0(3,5) 0(3,6) 0(3,7) 0(4,2) 0(5,2) 0(6,2) 0(7,2)"},
    {"rook: each branch ends at its own first piece; an own piece ends only its branch",
     R"(board 0
        5  .  .  .  .  .  .  .  .  
        4  0p- .  .  .  .  .  .  .
        3  0r* 0n .  .  .  .  .  .
        board 1
        4  2n .  .  .  .  .  .  .
        2  1b .  .  .  .  .  .  .)",
     {0, {0, 3}},
     "0(0,2) 0(0,1) 0(0,0) 1(0,4) 1(0,3) 1(0,2)"},
    {"bishop: a diagonal over the centre line goes on on all three halves, the last branch walked "
     "first",
     R"(board 0
        3  .  .  0b* .  .  .  .  .
        board 1
        6  .  .  .  .  .  3p .  .)",
     {0, {2, 3}},
     "0(1,2) 0(0,1) 0(1,4) 1(1,4) 1(1,3) 1(0,2) 1(0,5) 0(0,5) 0(3,2) 0(4,1) 0(5,0) 0(3,4) 1(3,4) "
     "1(3,3) 1(4,2) "
     "1(5,1) 1(6,0) 1(4,5) 1(5,6) 0(4,5) 0(5,6) 0(6,7)"},
    {"knight: a jump two rows over the centre line reaches its own row 4 and the other board's "
     "rows 4 and 3",
     R"(board 0
        2  .  .  .  0n .  .  .  .)",
     {0, {3, 2}},
     "0(2,4) 1(2,4) 1(2,3) 0(1,3) 0(1,1) 0(2,0) 0(4,0) 0(5,1) 0(5,3) 0(4,4) 1(4,4) 1(4,3)"},
    {"king: steps over the centre line onto the other board",
     R"(board 0
        3  .  .  .  .  0k* .  .  .)",
     {0, {4, 3}},
     "0(3,2) 0(3,3) 0(3,4) 1(3,4) 1(3,3) 0(4,2) 0(4,4) 1(4,4) 1(4,3) 0(5,2) 0(5,3) 0(5,4) 1(5,4) "
     "1(5,3)"},
    {"king: unmoved, its castling candidates stay on its own row, whatever stands between",
     R"(board 0
        1  .  .  .  0p 0p 0p .  .
        0  0r 0n .  .  0k .  0n 0r)",
     {0, {4, 0}},
     "0(3,0) 0(5,0) 0(0,0) 0(7,0)"},
    {"king: a moved rook is no castling candidate, nor is any piece of another seat",
     R"(board 0
        0  0r* .  .  .  0k .  .  2r)",
     {0, {4, 0}},
     "0(3,0) 0(3,1) 0(4,1) 0(5,0) 0(5,1)"},
    {"pawn: the first move stays on its board; a piece ahead blocks both steps, not the captures",
     R"(board 0
        2  .  .  0b 1n .  .  .  .
        1  .  .  0p .  .  .  .  .)",
     {0, {2, 1}},
     "0(3,2)"},
    {"pawn: from row 3 a step crosses onto three cells, each with its side captures on its own "
     "board",
     R"(board 0
        4  .  2n .  .  .  .  .  .
        3  .  .  0p+ .  .  .  .  .
        board 1
        4  .  .  .  1r .  .  .  .
        3  .  0n .  .  .  .  .  .)",
     {0, {2, 3}},
     "0(2,4) 0(1,4) 1(2,4) 1(3,4) 1(2,3)"},
    {"pawn: crossed onto the other board's row 3, it goes on towards that board's row 0",
     R"(board 1
        3  .  .  0p+x .  .  .  .  .
        2  .  3p .  .  .  .  .  .)",
     {1, {2, 3}},
     "1(2,2) 1(1,2)"},
    {"pawn: crossed onto the other board's row 4, it goes on towards row 7",
     R"(board 1
        5  .  .  .  1p .  .  .  .
        4  .  .  0p+x .  .  .  .  .)",
     {1, {2, 4}},
     "1(2,5) 1(3,5)"},
    {"pawn: into the opposite half of its own board it keeps its direction",
     R"(board 0
        5  .  .  .  .  .  .  .  .
        4  .  .  0p+ .  .  .  .  .)",
     {0, {2, 4}},
     "0(2,5)"},
    {"pawn: at the far edge of a board it has no move",
     R"(board 1
        0  .  .  0p+x .  .  .  .  .)",
     {1, {2, 0}},
     ""},
    {"pawn: no capture in passing beside a pawn that just made its first double step",
     R"(board 0
        4  .  .  .  .  .  .  .  .
        3  .  .  0p+ 2p- .  .  .  .)",
     {0, {2, 3}},
     "0(2,4) 1(2,4) 1(2,3)"},
};

class CrossedMoveCases : public ::testing::TestWithParam<MoveCase> {};

// The text must match exactly, so a missing cell, an extra one or a changed order all fail.
TEST_P(CrossedMoveCases, ListsTheCellsInOrder) {
    const MoveCase& c = GetParam();
    EXPECT_EQ(text(GetMoveable(boards(c.picture), c.from)), c.expected) << c.name;
}

// The tests get plain index names, as no name function is given; the case's own name appears in
// the failure message.
INSTANTIATE_TEST_SUITE_P(EveryKind, CrossedMoveCases, ::testing::ValuesIn(kMoveCases));

// Going up from 0(0,3), one branch enters board 1 at (0,4) and takes the pawn on (0,5), which ends
// it, so (0,6) is out of reach. The diagonal enters at 1(1,4) and runs through (2,5) and (3,6) to
// (4,7).
TEST(CrossedMoveRules, AQueenListsCellsOfBothBoardsAndCapturesAnAlly) {
    CrossedBoards b = boards(R"(board 0
        3  0q* .  .  .  .  .  .  .
        board 1
        5  2p .  .  .  .  .  .  .)");
    EXPECT_TRUE(IsReachable(b, {0, {0, 3}}, {1, {0, 5}}))
        << "seat 2, the ally of a two-player room, is captured";
    EXPECT_FALSE(IsReachable(b, {0, {0, 3}}, {1, {0, 6}}));
    EXPECT_TRUE(IsReachable(b, {0, {0, 3}}, {1, {4, 7}})) << "the diagonal over the crossing";
}

// Seats 0 and 2 face each other on board 0, seats 3 and 1 on board 1. The seats starting at the
// top move towards row 0, which is why the pawn on row 6 has a forward direction of -1.
TEST(CrossedMoveRules, TheOpeningHasSixteenPiecesPerSeatEachOnItsHalf) {
    CrossedBoards b = CrossedBoards::opening(kSeatNames);
    EXPECT_EQ(formatCrossedPicture(b), R"(board 0
7  2r 2n 2b 2q 2k 2b 2n 2r
6  2p 2p 2p 2p 2p 2p 2p 2p
5  .  .  .  .  .  .  .  .
4  .  .  .  .  .  .  .  .
3  .  .  .  .  .  .  .  .
2  .  .  .  .  .  .  .  .
1  0p 0p 0p 0p 0p 0p 0p 0p
0  0r 0n 0b 0q 0k 0b 0n 0r
board 1
7  1r 1n 1b 1q 1k 1b 1n 1r
6  1p 1p 1p 1p 1p 1p 1p 1p
5  .  .  .  .  .  .  .  .
4  .  .  .  .  .  .  .  .
3  .  .  .  .  .  .  .  .
2  .  .  .  .  .  .  .  .
1  3p 3p 3p 3p 3p 3p 3p 3p
0  3r 3n 3b 3q 3k 3b 3n 3r
)");
    EXPECT_EQ(b.board(1).at(CellCoord{0, 1})->startParentBoard, 1);
    EXPECT_EQ(b.board(1).at(CellCoord{0, 6})->forwardDir, -1);
}

// Each further depth multiplies the count by 22, giving 22, 484 and 10648, because the first moves
// of the seats do not yet limit one another.
TEST(CrossedMoveRules, PerftFromTheOpening) {
    // Seat 0 opens with 16 pawn steps, 4 knight jumps and its two castling candidates.
    const std::pair<int, std::uint64_t> expected[] = {{1, 22}, {2, 484}, {3, 10648}};
    for (auto [depth, leaves] : expected) {
        // Each depth starts from new boards, so the equality check after the count judges that one
        // run alone.
        CrossedBoards b = CrossedBoards::opening(kSeatNames);
        EXPECT_EQ(perft(b, 0, depth), leaves) << "depth " << depth;
        EXPECT_EQ(b, CrossedBoards::opening(kSeatNames)) << "counting leaves the boards as given";
    }
}

TEST(CrossedMoveRules, APawnMovedAcrossKeepsItsStartBoardAndPromotesOnForeignEdgeRows) {
    CrossedBoards b = boards(R"(board 0
        3  .  .  0p+ .  .  .  .  .)");
    // move() puts the piece where it is told without asking the move rules. The test relies on
    // this further down, where the pawn goes from 1(2,0) straight to 0(2,7).
    b.move({0, {2, 3}}, {1, {2, 3}});
    EXPECT_EQ(text(GetMoveable(b, {1, {2, 3}})), "1(2,2)") << "it goes on towards seat 3's row 0";
    b.move({1, {2, 3}}, {1, {2, 0}});
    EXPECT_TRUE(b.CanChange({1, {2, 0}})) << "seat 3's home row";
    b.move({1, {2, 0}}, {0, {2, 7}});
    EXPECT_TRUE(b.CanChange({0, {2, 7}})) << "seat 2's home row";
    b.move({0, {2, 7}}, {0, {2, 0}});
    EXPECT_FALSE(b.CanChange({0, {2, 0}})) << "its own half";
    // The mark "+" in the picture already counts as one step, and the four moves above bring the
    // count to 5.
    EXPECT_EQ(b.board(0).at(CellCoord{2, 0})->stepCount, 5);
}

// Going up column 0, the rook's branch enters board 1 at (0,4) and reaches the king on (0,6). The
// queen on 1(0,1) has a clear line to that king as well, yet seat 1 appears once, with the rook as
// attacker.
TEST(CrossedMoveRules, TheCheckWarningNamesEachThreatenedSeatOnceAcrossBothBoards) {
    CrossedBoards b = boards(R"(board 0
        2  0r* .  .  .  .  .  .  .
        0  .  .  .  .  0k* .  .  .
        board 1
        6  1k* .  .  .  .  .  .  .
        1  3q* .  .  .  .  .  .  .
        0  3r* .  .  .  .  .  .  .)");
    std::vector<KingThreat> threats = CheckWangDanger(b);
    ASSERT_EQ(threats.size(), 1u);
    EXPECT_EQ(threats[0], (KingThreat{0, 1}))
        << "the rook's branch onto board 1 reaches seat 1's king";
    // From 0(4,4) the queen goes down column 4 to seat 0's king, while the rook's threat stays.
    // The new threat comes first because the king on board 0 is looked at before the one on board
    // 1.
    b.move({1, {0, 1}}, {0, {4, 4}});
    threats = CheckWangDanger(b);
    ASSERT_EQ(threats.size(), 2u);
    EXPECT_EQ(threats[0], (KingThreat{3, 0})) << "board 0's king first";
    EXPECT_EQ(threats[1], (KingThreat{0, 1}));
}

// Plays back a fixed list of draws.
class ScriptedRandom : public engine::RandomSource {
public:
    explicit ScriptedRandom(std::deque<int> draws) : draws_(std::move(draws)) {}
    // Values are used up from the front, and once the list is empty each call returns the minimum.
    // A scripted value outside the asked range fails the test at that point, which shows when a
    // script no longer fits the number of pieces or cells.
    int range(int min, int maxExclusive) override {
        int v = draws_.empty() ? min : draws_.front();
        if (!draws_.empty()) draws_.pop_front();
        EXPECT_TRUE(v >= min && v < maxExclusive)
            << v << " outside [" << min << "," << maxExclusive << ")";
        return v;
    }
    float rangeFloat(float min, float) override { return min; }

private:
    std::deque<int> draws_;
};

TEST(CrossedRandomPlayer, DropsPiecesWithoutMovesThenPicksACellOfTheList) {
    CrossedBoards b = boards(R"(board 0
        1  0p .  .  .  .  .  .  .
        0  0r 0n .  .  .  .  .  .
        board 1
        3  0n* .  .  .  .  .  .  .
        2  .  .  1b .  .  .  .  .)");
    // Pieces: rook 0(0,0) (boxed in), knight 0(1,0), pawn 0(0,1), knight 1(0,3).
    ScriptedRandom random({0, 2, 1});
    auto move = chooseRandomMove(b, 0, random);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->from, (BoardCell{1, {0, 3}}));
    EXPECT_EQ(move->to, (BoardCell{1, {2, 2}}));
    EXPECT_TRUE(move->capture);
}

TEST(CrossedRandomPlayer, ACastlingCandidatePlaysNothingAndASeatWithoutMovesPasses) {
    CrossedBoards b = boards(R"(board 0
        0  0r .  .  .  0k .  .  .)");
    // The draw 1 picks the king, the second piece. Its list holds five ordinary steps followed by
    // the rook's cell at index 5. That cell is a castling candidate and not a move the player can
    // make, so no move comes back.
    ScriptedRandom castle({1, 5});
    EXPECT_FALSE(chooseRandomMove(b, 0, castle)) << "the king's list ends with the rook's cell";
    // Seat 2 has no piece on these boards, so the result must be empty without any draw being
    // needed.
    ScriptedRandom none({});
    EXPECT_FALSE(chooseRandomMove(b, 2, none));
}

}  // namespace
}  // namespace games::international_chess::four_seat
