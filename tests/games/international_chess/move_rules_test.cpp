// The move lists of the six kinds on the ring, drawn as pictures: each kind at the ring's ends,
// castling candidates, the pawn's first step, capture in passing and promotion, and the move-tree
// count from the opening.
#include <gtest/gtest.h>

#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"
#include "games/international_chess/model/perft.h"
#include "ring_pictures.h"

namespace games::international_chess::loop {
namespace {

using testing::board;
using testing::sq;
using testing::text;

// One board, one piece and the exact text of its move list. Rows that a picture does not write are
// empty.
struct ListCase {
    const char* name;
    const char* picture;
    CellCoord from;
    // Read open, a line runs on into the next copy, so one cell can appear under two row numbers;
    // read closed, a cell is listed once, under the coordinate that reached it first.
    bool closedRing;
    const char* expected;  // reached coordinates in list order
};

class RingMoveList : public ::testing::TestWithParam<ListCase> {};

TEST_P(RingMoveList, ListsTheTargetsInOrder) {
    const ListCase& c = GetParam();
    InternationalChessPosition pos = board(c.picture);
    // The lists are compared as text, so the order of the targets is part of what is checked and
    // not just the set.
    EXPECT_EQ(text(pos.GetMoveable(sq(c.from.x, c.from.y), c.closedRing)), c.expected) << c.name;
}

// Rows are written unfolded and repeat after 14. The open rook meets the pawn on row 3 twice, as
// 0,3 and 0,17, while the closed one stops at 0,16. The queen's 7,-7 is row 7 again, so her later
// diagonal ends at 6,6. Columns do not wrap: the knight on column 1 has six jumps, not eight.
// Kings list attacked cells, so leaving a king in check must be ruled out by the caller.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RingMoveList,
    ::testing::Values(
        ListCase{"a rook on the top rank runs on round the ring into the next copy",
                 R"(
            13  R* . . . . . . k
             3  p+ . . . . . . .
             1  . . . . . . . .)",
                 {0, 13},
                 false,
                 "0,12 0,11 0,10 0,9 0,8 0,7 0,6 0,5 0,4 0,3 0,14 0,15 0,16 0,17 1,13 2,13 3,13 "
                 "4,13 5,13 6,13 7,13"},
        ListCase{"read as a closed ring the rook lists the pawn it meets from both sides once",
                 R"(
            13  R* . . . . . . k
             3  p+ . . . . . . .)",
                 {0, 13},
                 true,
                 "0,12 0,11 0,10 0,9 0,8 0,7 0,6 0,5 0,4 0,3 0,14 0,15 0,16 1,13 2,13 3,13 4,13 "
                 "5,13 6,13 7,13"},
        ListCase{"a bishop on row 0 crosses the end both ways",
                 R"(
            13  . . . . . . . .
             2  . . . . . . . .
             1  . . . . p+ . . .
             0  . . . B* . . . .)",
                 {3, 0},
                 false,
                 "2,-1 1,-2 0,-3 2,1 1,2 0,3 4,-1 5,-2 6,-3 7,-4 4,1"},
        ListCase{"a knight at the bottom end jumps into the rows above 13",
                 R"(
             1  . . . . . . . .
             0  . N* . . . . . .)",
                 {1, 0},
                 false,
                 "0,2 0,-2 2,-2 3,-1 3,1 2,2"},
        ListCase{"a queen keeps the first listing of a cell",
                 R"(
            13  . . . . . . . .
             7  . . . . . . . .
             0  Q* . . . . . . .)",
                 {0, 0},
                 true,
                 "0,-1 0,-2 0,-3 0,-4 0,-5 0,-6 0,-7 0,-8 0,-9 0,-10 0,-11 0,-12 0,-13 1,-1 2,-2 "
                 "3,-3 4,-4 5,-5 6,-6 7,-7 "
                 "1,0 2,0 3,0 4,0 5,0 6,0 7,0 1,1 2,2 3,3 4,4 5,5 6,6"},
        ListCase{"a king steps next to the other king and onto attacked cells",
                 R"(
             6  . . . r* . . . .
             5  . . . . k* . . .
             4  . . . K* . . . .)",
                 {3, 4},
                 false,
                 "2,3 2,4 2,5 3,3 3,5 4,3 4,4 4,5"},
        ListCase{
            "an unmoved king lists the unmoved own pieces at both ends of its row, blocked or not",
            R"(
             4  . . . . . . . .
             3  r n . . k . . r
             2  . . . . . . . .)",
            {4, 3},
            false,
            "3,2 3,3 3,4 4,2 4,4 5,2 5,3 5,4 0,3 7,3"},
        ListCase{"a moved rook is no castling candidate",
                 R"(
             3  r* . . . k . . r)",
                 {4, 3},
                 false,
                 "3,2 3,3 3,4 4,2 4,4 5,2 5,3 5,4 7,3"},
        ListCase{"an unmoved pawn with a piece ahead has no step at all",
                 R"(
             3  . . . . . . . .
             2  . . . p . . . .
             1  . . N* n* . . . .
             0  . . . . . . . .)",
                 {3, 2},
                 false,
                 "2,1"},
        ListCase{"an unmoved pawn steps one or two rows and round the end",
                 R"(
             2  . . . p . . . .
             1  . . . . . . . .
             0  . . . . . . . .)",
                 {3, 2},
                 false,
                 "3,1 3,0"},
        ListCase{"an upper pawn on row 11 walks up over row 13 into row 0",
                 R"(
            13  . . . . . . . .
            12  . . . . . . . .
            11  . . P . . . . .)",
                 {2, 11},
                 false,
                 "2,12 2,13"},
        ListCase{"a pawn's diagonal cells with own pieces are not listed",
                 R"(
             6  . . b* . b* . . .
             5  . . . p+ . . . .)",
                 {3, 5},
                 false,
                 "3,6"}));

// Both pawns walk up here. The black one captures onto 2,14, which is row 0: one row ahead in its
// own direction, and not row 12, which the white pawn stepped over.
TEST(RingCapture, InPassingOnlyDuringTheNextTurn) {
    InternationalChessPosition pos = board(R"(
        11  . . P . . . . .
        13  . . . p+ . . . .)");
    // The black pawn on 13 walks up round the ring; the white pawn steps two rows beside it.
    pos.move(sq(2, 11), sq(2, 13));
    // The turn has to advance before the list is read, because the double step can be answered in
    // the turn after it.
    pos.nextTurn();
    EXPECT_EQ(text(pos.GetMoveable(sq(3, 13), false)), "3,14 2,14");
    // No piece moves between the two readings, so the turn count alone takes 2,14 off the list.
    pos.nextTurn();
    EXPECT_EQ(text(pos.GetMoveable(sq(3, 13), false)), "3,14")
        << "the window closed after one turn";
}

// The white pawn ends on the same cell as after a double step, so the missing capture shows that
// the rule depends on how the pawn got there and not on where it stands.
TEST(RingCapture, TwoSingleStepsOpenNoWindow) {
    InternationalChessPosition pos = board(R"(
        11  . . P . . . . .
        13  . . . p+ . . . .)");
    pos.move(sq(2, 11), sq(2, 12));
    pos.nextTurn();
    pos.move(sq(2, 12), sq(2, 13));
    pos.nextTurn();
    EXPECT_EQ(text(pos.GetMoveable(sq(3, 13), false)), "3,14");
}

TEST(RingCapture, PlayingInPassingTakesThePassedPawn) {
    InternationalChessPosition pos = board(R"(
        11  . . P . . . . .
        13  . . . p+ . . . .)");
    pos.move(sq(2, 11), sq(2, 13));
    pos.nextTurn();
    // The list gives this target as row 14; as a square it is row 0 of the same column, so the
    // move is played with the folded row.
    ASSERT_TRUE(playListedMove(pos, sq(3, 13), sq(2, 0)));
    // The expected board holds the black pawn alone, so the white pawn on (2,13) must be gone
    // although no piece landed on its cell. Comparing pictures leaves out state that they do not
    // write, such as the turn.
    EXPECT_EQ(formatBoardPicture(pos), formatBoardPicture(board(" 0  . . p+ . . . . .")));
}

// A board, the cell to ask about, and whether the piece there is due to promote.
struct PromotionCase {
    const char* name;
    const char* picture;
    CellCoord at;
    bool due;
};

class RingPromotion : public ::testing::TestWithParam<PromotionCase> {};

// The question is put to a piece already standing on the cell; no move is played first.
TEST_P(RingPromotion, OnTheOtherBackRankOnly) {
    const PromotionCase& c = GetParam();
    EXPECT_EQ(board(c.picture).CanChange(sq(c.at.x, c.at.y)), c.due) << c.name;
}

// Black promotes on row 10 and white on row 3, each being the other seat's back rank. The
// remaining cases change one thing at a time: the pawn's own rank, the row just before the goal,
// and a piece that is not a pawn.
INSTANTIATE_TEST_SUITE_P(
    Rows, RingPromotion,
    ::testing::Values(
        PromotionCase{"a black pawn on row 10", "10  . p+ . . . . . .", {1, 10}, true},
        PromotionCase{"a white pawn on row 3", " 3  . P- . . . . . .", {1, 3}, true},
        PromotionCase{"a black pawn on its own back rank", " 3  . p- . . . . . .", {1, 3}, false},
        PromotionCase{"a black pawn on row 9", " 9  . p+ . . . . . .", {1, 9}, false},
        PromotionCase{"a knight on row 10", "10  . n* . . . . . .", {1, 10}, false}));

// The king goes all the way to the rook's cell, column 0, and the rook to column 4. The stars in
// the expected picture mark both as moved.
TEST(RingCastling, ExchangesKingAndRookAndCountsBoth) {
    InternationalChessPosition pos = board(" 3  r . . . k . . .");
    ASSERT_TRUE(playListedMove(pos, sq(4, 3), sq(0, 3)));
    EXPECT_EQ(formatBoardPicture(pos), formatBoardPicture(board(" 3  k* . . . r* . . .")));
}

// Counts the leaves of the move tree with the seats taking turns. Depth two is 42 times 42, as
// each first move leaves black 42 answers; by depth three the count, 77032, has passed 42 cubed,
// which is 74088.
TEST(RingPerft, FromTheOpening) {
    // White moves first: 32 pawn steps, 8 knight jumps and the two castling candidates.
    const std::pair<int, std::uint64_t> expected[] = {{1, 42}, {2, 1764}, {3, 77032}};
    for (auto [depth, leaves] : expected) {
        InternationalChessPosition pos = LoopOpening();
        InternationalChessPosition before = pos;
        EXPECT_EQ(perft(pos, {kWhiteSeat, kBlackSeat}, depth), leaves) << "depth " << depth;
        // The count plays moves on the position it is given, so it must hand that position back
        // exactly as it was.
        EXPECT_EQ(pos, before);
    }
}

// Writing, reading and writing again must give the same text. The seats are then compared cell by
// cell, which does not rely on the writer to show a difference.
TEST(RingPicture, RoundTrips) {
    InternationalChessPosition pos = LoopOpening();
    EXPECT_EQ(formatBoardPicture(board(formatBoardPicture(pos))), formatBoardPicture(pos));
    EXPECT_EQ(pos.cells().seats, board(formatBoardPicture(pos)).cells().seats);
}

// Each picture breaks one rule: a pawn whose direction cannot be told from its row, an unknown
// piece letter, row 14 where the last is 13, and a row with three cells instead of eight.
TEST(RingPicture, RejectsMalformedPictures) {
    std::string error;
    EXPECT_FALSE(parseBoardPicture(" 5  . . p . . . . .", &error))
        << "a pawn off its start rows needs a direction";
    EXPECT_FALSE(parseBoardPicture(" 5  . . x . . . . .", &error));
    EXPECT_FALSE(parseBoardPicture("14  . . . . . . . .", &error));
    EXPECT_FALSE(parseBoardPicture(" 5  . . .", &error));
}

}  // namespace
}  // namespace games::international_chess::loop
