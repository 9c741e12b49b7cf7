// The fourth loop search generation: legal answers that leave the board as found, the early stop
// on a won king, promotion, the budgets on injected stopwatches and its one log line per choice.
#include <gtest/gtest.h>

#include "games/international_chess/loop/loop_international_chess_ai_v4.h"
#include "games/international_chess/loop/loop_international_chess_grid_init_config.h"
#include "games/international_chess/model/international_move_rules.h"
#include "platform/core/log.h"
#include "ring_pictures.h"
#include "search_stopwatches.h"

namespace games::international_chess::loop {
namespace {

using testing::board;
using testing::sq;
using testing::StoppedStopwatch;

// Builds the whole result a choice is compared with. The piece kind is the queen even when nothing
// promotes, as these tests expect of ordinary answers too.
AIRestlt answer(CellCoord from, CellCoord to, bool promotion = false) {
    return {from, to, promotion, InternationalChessPieceType::后, false};
}

// Keeps just the lines that begin with the search's tag, so other logging cannot disturb the
// counts. Searching backwards from position 0 can match at the start of the line alone, which
// makes it a prefix test.
std::vector<std::string> v4Lines() {
    std::vector<std::string> lines;
    for (const std::string& line : engine::Log::lines()) {
        if (line.rfind("[IntChessAI_v4] ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

// The move is one of the seat's piece's targets and leaves the seat's king unattacked.
::testing::AssertionResult isLegalMoveOf(const InternationalChessPosition& position,
                                         const std::string& seat, const AIRestlt& move) {
    int from = sq(move.from.x, move.from.y), to = sq(move.to.x, move.to.y);
    // The seat must exist on the board, as the lookup is dereferenced unchecked.
    std::int8_t own = *position.findSeat(seat);
    if (position.seatAt(from) != own)
        return ::testing::AssertionFailure() << "no piece of the seat moves";
    bool target = false;
    // The target list is read as a closed ring, and its squares are compared with the folded index
    // that the answer's coordinates give.
    forEachTarget(position, from, true,
                  [&](int square, int, int) { target = target || square == to; });
    // A king's list also holds its own castling rooks, so being listed is not enough: a target
    // held by the same seat is refused as well.
    if (!target || position.seatAt(to) == own)
        return ::testing::AssertionFailure() << "not a target of the piece";
    // The move is replayed by hand on a copy, apart from the search's own make and unmake. A
    // promoting pawn may stay a pawn here, since its kind does not change which enemy pieces reach
    // the king.
    InternationalChessPosition after = position;
    after.put(to, *after.at(from));
    after.clear(from);
    for (int k = 0; k < kLoopBoard.squares(); ++k) {
        if (after.seatAt(k) != own || !after.at(k)->isKing()) continue;
        for (int s = 0; s < kLoopBoard.squares(); ++s) {
            if (after.at(s) && after.seatAt(s) != own && reachesSquare(after, s, k)) {
                return ::testing::AssertionFailure() << "leaves the king attacked";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Capitals are white, small letters black; a star marks a moved piece and a plus a pawn walking
// towards higher rows. The black pawn on (1,9) is one step from white's back rank, row 10, and the
// cell ahead is empty.
constexpr const char* kPromotion = R"(
    11  . . . . . P P .
    10  . . . . K . . R*
     9  . p+ . . . . . .
     4  . . . . . p . .
     3  . . . . k . . .
     2  . . . . . p . .)";

struct LegalCase {
    const char* name;
    const char* seat;
    InternationalChessPosition position;
};

// Carries no state of its own; each case brings a seat and a position, and the test builds a new
// player for it.
class LoopSearchV4Answer : public ::testing::TestWithParam<LegalCase> {};

TEST_P(LoopSearchV4Answer, IsALegalMoveOfItsSeatWithTheBoardUnchanged) {
    const LegalCase& c = GetParam();
    // The clock is not advanced, so the time limit plays no part and the result depends on depth
    // and nodes alone.
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v4 player(c.seat, &clock);
    std::optional<AIRestlt> move = player.AIBestMove(c.position);
    ASSERT_TRUE(move) << c.name;
    EXPECT_TRUE(isLegalMoveOf(c.position, c.seat, *move)) << c.name;
    EXPECT_FALSE(move->wangcheSwitch) << c.name;
    // The search tries moves on its own working board, so equality with the input shows that each
    // one made was taken back.
    EXPECT_EQ(player.workingBoard(), c.position) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoopSearchV4Answer,
                         ::testing::Values(LegalCase{"white opens", "白方", LoopOpening()},
                                           LegalCase{"black opens", "黑方", LoopOpening()},
                                           LegalCase{"white, pawns on the way", "白方",
                                                     board(kPromotion)}));

// The rook on row 13 reaches the king on row 1 across the end of the ring, through the empty row
// 0. With the king won in the first iteration, deeper ones are not started.
TEST(Loop_InternationalChessAI_v4, StopsDeepeningOnAWonKing) {
    InternationalChessPosition position = board(R"(
        13  . . . . R* . . .
         9  . . . . . . . K*
         1  . . . . k* . . .)");
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v4 player("白方", &clock);
    EXPECT_EQ(player.AIBestMove(position), answer({4, 13}, {4, 1}));
    EXPECT_EQ(player.lastReport().depth, 1);
    // The score may fall a little short of the mate score, so the check leaves a margin below it
    // instead of asking for the exact value.
    EXPECT_GT(player.lastReport().score, Loop_InternationalChessAIBase::MateScore - 201);
    EXPECT_EQ(player.workingBoard(), position);
}

TEST(Loop_InternationalChessAI_v4, APawnReachingTheOtherBackRankPromotesToAQueen) {
    InternationalChessPosition position = board(kPromotion);
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v4 player("黑方", &clock);
    EXPECT_EQ(player.AIBestMove(position), answer({1, 9}, {1, 10}, true));
    EXPECT_EQ(player.workingBoard(), position);
}

// The stopwatch already reads 4001 ms against a limit of 4000, so no iteration starts. The answer
// falls back to the first legal move, and the score in the log is the starting value of -2000000
// that no search has replaced.
TEST(Loop_InternationalChessAI_v4, TimeUpBeforeTheFirstIterationPlaysTheFirstLegalMove) {
    StoppedStopwatch late(4001);
    Loop_InternationalChessAI_v4 player("白方", &late);
    engine::Log::clear();
    EXPECT_EQ(player.AIBestMove(LoopOpening()), answer({0, 9}, {0, 8}));
    EXPECT_EQ(player.lastReport().depth, 0);
    EXPECT_EQ(player.lastReport().nodes, 0);
    ASSERT_EQ(v4Lines().size(), 1u);
    EXPECT_NE(v4Lines()[0].find("深度: 0/4 | 节点数: 0 | 耗时: 4001ms | 评估分: -2000000 |"),
              std::string::npos)
        << v4Lines()[0];
}

// One player measures the nodes depth two takes, a second finds depth three's move, and the third
// is given just enough nodes to break off inside depth three. It must then report the last
// finished depth.
TEST(Loop_InternationalChessAI_v4, NodesRunningOutInsideDepthThreePlaysDepthTwosMove) {
    InternationalChessPosition opening = LoopOpening();
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v4 two("黑方", &clock);
    two.setLimits(2, 80000, 4000);
    std::optional<AIRestlt> depthTwo = two.AIBestMove(opening);
    int nodesForTwo = two.lastReport().nodes;
    Loop_InternationalChessAI_v4 three("黑方", &clock);
    three.setLimits(3, 1 << 30, 4000);
    // The test needs depths two and three to disagree on the move; otherwise the answer below
    // could not show which of them was played.
    ASSERT_NE(three.AIBestMove(opening), depthTwo);

    Loop_InternationalChessAI_v4 player("黑方", &clock);
    // The same search on the same position spends the same nodes, so ten more than depth two needs
    // run out early in depth three.
    player.setLimits(4, nodesForTwo + 10, 4000);
    engine::Log::clear();
    EXPECT_EQ(player.AIBestMove(opening), depthTwo);
    EXPECT_EQ(player.lastReport().depth, 2);
    EXPECT_EQ(player.lastReport().score, two.lastReport().score);
    ASSERT_EQ(v4Lines().size(), 1u);
    // The logged score must also come from depth two, so nothing from the unfinished iteration may
    // leak into the summary.
    EXPECT_NE(v4Lines()[0].find("评估分: " + std::to_string(two.lastReport().score) + " |"),
              std::string::npos)
        << v4Lines()[0];
    // The flag is worded as a timeout, but running out of nodes sets it too; the clock has not
    // moved here.
    EXPECT_NE(v4Lines()[0].find("是否超时中止: True"), std::string::npos) << v4Lines()[0];
    // Breaking off in the middle of a line must still unwind the moves made so far.
    EXPECT_EQ(player.workingBoard(), opening);
}

TEST(Loop_InternationalChessAI_v4, WritesOneSummaryLinePerChoice) {
    // The black king's other cells are held by the two rooks, so its one move is played unsearched.
    InternationalChessPosition position = board(R"(
        13  . . . . . . . R*
         7  . R* . . . K* . .
         0  k* . . . . . . .)");
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v4 player("黑方", &clock);
    engine::Log::clear();
    EXPECT_EQ(player.AIBestMove(position), answer({0, 0}, {0, 1}));
    // A single legal move gives depth 0, no nodes and score 0, unlike the timeout case, which
    // keeps its starting score, and the choice does not count as aborted.
    const std::string expected =
        "[IntChessAI_v4] 搜索完成 | 深度: 0/4 | 节点数: 0 | 耗时: 0ms | 评估分: 0 | 节点限制: "
        "80000 | "
        "时间限制: 4000ms | 是否超时中止: False";
    EXPECT_EQ(v4Lines(), std::vector<std::string>{expected});
    EXPECT_EQ(player.lastReport().logLine, expected);
}

// Black has a pawn but no king. The choice ends before any search, so there is neither an answer
// nor a summary line.
TEST(Loop_InternationalChessAI_v4, AnswersNothingWithoutBothKingsAndLogsNothing) {
    engine::ManualStopwatch clock;
    Loop_InternationalChessAI_v4 player("白方", &clock);
    engine::Log::clear();
    EXPECT_EQ(player.AIBestMove(board(" 9  . . . . K* . . .\n 5  . . p+ . . . . .")), std::nullopt);
    EXPECT_TRUE(v4Lines().empty());
}

}  // namespace
}  // namespace games::international_chess::loop
