// The loop search player: the tactical pre-pass, taking the king in every generation, promotion
// inside the search, the single-move answer, the budgets of a choice on an injected stopwatch, and
// the board it leaves behind.
#include <gtest/gtest.h>

#include "games/international_chess/loop/loop_international_chess_ai_v3.h"
#include "games/international_chess/loop/loop_international_chess_ai_v4.h"
#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"
#include "ring_pictures.h"
#include "search_stopwatches.h"

namespace games::international_chess::loop {
namespace {

using testing::board;
using testing::NodeCountStopwatch;
using testing::StoppedStopwatch;

// Fills the piece type with 后 and the last flag with false for plain moves too, so a case names
// just the two cells and whether a pawn promotes.
AIRestlt answer(CellCoord from, CellCoord to, bool promotion = false) {
    return {from, to, promotion, InternationalChessPieceType::后, false};
}

// Row labels are y and columns are x from 0; upper case is white. The pawn at (3,8) and the knight
// at (2,8) both reach the black pawn at (4,7), the pawn by one diagonal step down, the knight by
// two across and one down.
constexpr const char* kMiddlegame = R"(
    12  . . P+ . . . . .
    11  P P . . . P P P
    10  R . B Q K B . R
     9  P P P . . P P P
     8  . . N P- . . . .
     7  . . . . p+ . . .
     6  . . . . . n* . .
     4  p p p . p . p p
     3  r . b q k b . r
     2  p p p p . p p p
     1  . n* . . . . . .)";

// The tactical field is the expected report flag: true when the pre-pass supplied the answer,
// false when the deepening search did.
struct ChoiceCase {
    const char* name;
    const char* seat;
    const char* picture;
    AIRestlt expected;
    bool tactical;
};

class LoopSearchChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(LoopSearchChoice, AnswersAndLeavesTheBoard) {
    const ChoiceCase& c = GetParam();
    InternationalChessPosition position = board(c.picture);
    // Nothing advances this clock, so the time limit cannot end the search and the result does not
    // depend on the machine's speed.
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v3 player(c.seat, &clock);
    EXPECT_EQ(player.AIBestMove(position), c.expected) << c.name;
    EXPECT_EQ(player.lastReport().tactical, c.tactical) << c.name;
    // Equality with the starting position shows that moves tried on the working board were taken
    // back, also after an early answer.
    EXPECT_EQ(player.workingBoard(), position) << c.name;
}

// The ring joins y = 13 to y = 0, so the first rook reaches (4,1) through (4,0). In the second
// case the new queen lands on the white king's row with two empty cells between them, a gain that
// comes from the search and not from the pre-pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopSearchChoice,
    ::testing::Values(
        ChoiceCase{"the pre-pass takes the king across the ring's end", "白方", R"(
                13  . . . . R* . . .
                 9  . . . . . . . K*
                 1  . . . . k* . . .)",
                   answer({4, 13}, {4, 1}), true},
        ChoiceCase{"a pawn reaching the other back rank promotes to a queen", "黑方", R"(
                11  . . . . . P P .
                10  . . . . K . . R*
                 9  . p+ . . . . . .
                 4  . . . . . p . .
                 3  . . . . k . . .
                 2  . . . . . . p .)",
                   answer({1, 9}, {1, 10}, true), false},
        ChoiceCase{"of the pawn and the knight that can take a pawn, the lighter one does", "白方",
                   kMiddlegame, answer({3, 8}, {4, 7}), true}));

// The rook on row 13 covers (0,13) and (1,13), which touch the king across the ring's end; the
// rook on column 1 covers (1,0) and (1,1). That leaves (0,1).
TEST(LoopSearchPlayer, AnswersASingleLegalMoveAtOnce) {
    // The black king's other cells are held by the two rooks.
    InternationalChessPosition position = board(R"(
        13  . . . . . . . R*
         7  . R* . . . K* . .
         0  k* . . . . . . .)");
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v3 player("黑方", &clock);
    EXPECT_EQ(player.AIBestMove(position), answer({0, 0}, {0, 1}));
    EXPECT_FALSE(player.lastReport().tactical);
    // A forced move still writes its log line, with depth and nodes at zero. The full text also
    // pins the limits, so changing depth 5, 150000 nodes or 4000 ms fails here.
    EXPECT_EQ(player.lastReport().logLine,
              "[IntChessAI_v3] 搜索完成 | 深度: 0/5 | 节点数: 0 | 耗时: 0ms | 节点限制: 150000 | "
              "时间限制: 4000ms | "
              "是否超时中止: False");
}

TEST(LoopSearchPlayer, EveryGenerationTakesTheKingThoughItsOwnKingIsAttacked) {
    // Black's rook can take the white king; white's rook attacks the black king.
    InternationalChessPosition position = board(R"(
         8  . . . . K* . . .
         6  . . . . r* . . .
         3  R* . . . k* . . .)");
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v3 v3("黑方", &clock);
    Loop_InternationalChessAI_v4 v4("黑方", &clock);
    // The casts give the braced list one element type, so both generations run through their
    // common base on the same position.
    for (LoopDeepeningSearch* player :
         {static_cast<LoopDeepeningSearch*>(&v3), static_cast<LoopDeepeningSearch*>(&v4)}) {
        EXPECT_EQ(player->AIBestMove(position), answer({4, 6}, {4, 8}));
        EXPECT_EQ(player->workingBoard(), position);
    }
}

TEST(LoopSearchPlayer, AnswersNothingWithoutBothKings) {
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v3 player("白方", &clock);
    // The picture holds a white king and a black pawn but no black king; the result is empty and
    // the report keeps an empty log line.
    EXPECT_EQ(player.AIBestMove(board(" 9  . . . . K* . . .\n 5  . . p+ . . . . .")), std::nullopt);
    EXPECT_EQ(player.lastReport().logLine, "");
}

TEST(LoopSearchBudget, NodesAreCountedOverAllIterations) {
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v3 player("白方", &clock);
    InternationalChessPosition opening = LoopOpening();
    ASSERT_TRUE(player.AIBestMove(opening));
    // The node that crosses the limit is itself counted, hence the extra one: 150001 for a limit
    // of 150000.
    EXPECT_EQ(player.lastReport().nodes, player.NodeLimit() + 1);
    EXPECT_TRUE(player.lastReport().aborted);
    EXPECT_LT(player.lastReport().depth, player.MaxDepth());
    EXPECT_EQ(player.workingBoard(), opening);
}

TEST(LoopSearchBudget, NoTimeLeftPlaysTheFirstLegalMove) {
    // 5000 ms is past the 4000 ms limit and a restart does not reset it, so no iteration begins.
    // The answer is then the head of the move list, which ties this test to the generation order.
    StoppedStopwatch late(5000);
    Loop_InternationalChessAI_v3 player("白方", &late);
    EXPECT_EQ(player.AIBestMove(LoopOpening()), answer({0, 9}, {0, 8}));
    EXPECT_EQ(player.lastReport().depth, 0);
    EXPECT_EQ(player.lastReport().nodes, 0);
}

TEST(LoopSearchBudget, TimeRunningOutInAnIterationKeepsTheCompletedDepth) {
    NodeCountStopwatch clock(3000);
    Loop_InternationalChessAI_v3 player("黑方", &clock);
    // The player needs the clock at construction and the clock needs the player, so they are
    // linked afterwards; until then the clock reads 0. It jumps to 5000 ms at node 3001.
    clock.watch(player);
    InternationalChessPosition position = LoopOpening();
    ASSERT_TRUE(player.AIBestMove(position));
    const auto& report = player.lastReport();
    EXPECT_FALSE(report.tactical);
    EXPECT_TRUE(report.aborted);
    // 3000 nodes must be enough to finish depth 1 but too few for the full depth, otherwise there
    // is no completed result to keep.
    EXPECT_GE(report.depth, 1);
    EXPECT_LT(report.depth, player.MaxDepth());
    EXPECT_NE(report.logLine.find("深度: " + std::to_string(report.depth) + "/5"),
              std::string::npos);
    EXPECT_NE(report.logLine.find("是否超时中止: True"), std::string::npos);
    EXPECT_EQ(player.workingBoard(), position);
}

}  // namespace
}  // namespace games::international_chess::loop
