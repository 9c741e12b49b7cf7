// The loop search player: the tactical pre-pass, the budgets of a choice on an injected
// stopwatch, the deepening's stop at a won general, the fallback, and the board it leaves.
#include <gtest/gtest.h>

#include "games/chinese_chess/loop/loop_chinese_chess_ai_v3.h"
#include "games/chinese_chess/loop/loop_modes.h"
#include "loop_pictures.h"
#include "search_stopwatches.h"

namespace games::chinese_chess::loop {
namespace {

using testing::board;

using testing::NodeCountStopwatch;
using testing::StoppedStopwatch;

// Positions are drawn as pictures, with the row y as label and nine columns counted from x = 0, or
// taken from a mode's opening, and handed to a fresh player. Its lastReport() then tells which
// route chose the move: a tactical answer has no nodes, a fallback has depth 0, and a searched
// move has the depth of the last finished iteration. Stopwatch and limits must be in place before
// AIBestMove. Comparing workingBoard() with the input shows that the moves tried were taken back.
LoopMove move(GridCoord from, GridCoord to) {
    return {from, to};
}

struct TacticalCase {
    const char* name;
    const char* seat;
    const char* picture;
    LoopMove expected;
};

class LoopSearchPrePass : public ::testing::TestWithParam<TacticalCase> {};

TEST_P(LoopSearchPrePass, AnswersWithoutSearching) {
    const TacticalCase& c = GetParam();
    LoopBoardState position = board(c.picture);
    engine::ManualStopwatch clock;
    LoopChineseChessAI_v3 player(c.seat, &clock);
    EXPECT_EQ(player.AIBestMove(position), c.expected) << c.name;
    EXPECT_TRUE(player.lastReport().tactical) << c.name;
    EXPECT_EQ(player.lastReport().nodes, 0) << c.name;
    EXPECT_EQ(player.workingBoard(), position) << c.name;
}

// In the first picture the red chariot on (4, 10) has open lines both to the chariot on (0, 10)
// and along column 4 to the general on (4, 5), so only priority decides. In the third the horse on
// (1, 8) reaches (0, 10), while (4, 10) is in the middle column and out of its reach.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopSearchPrePass,
    ::testing::Values(
        TacticalCase{"takes the general before an equal chariot", "红方",
                     R"(14  . . . K . . . . .
                        10  r . . . R . . . .
                         5  . . . . k . . . .)",
                     move({4, 10}, {4, 5})},
        TacticalCase{"counter-captures the soldier that attacks the chariot", "红方",
                     R"(14  . . . K . . . . .
                        10  . . . . R . . . .
                         9  . . . . p+ . . . .
                         5  . . . . . k . . .)",
                     move({4, 10}, {4, 9})},
        TacticalCase{"a chariot attacked by a horse flees to the most central safe point", "红方",
                     R"(14  . . . K . . . . .
                        10  R . . . . . . . .
                         8  . n . . . . . . .
                         5  . . . . k . . . .)",
                     move({0, 10}, {4, 10})}));

TEST(LoopSearchPlayer, NeverTakesAnIdleSoldierWithTheChariotInThePrePass) {
    LoopBoardState position = board(R"(14  . . . K . . . . .
                                       10  . . . . R . p+ . .
                                        5  . . . k . . . . .)");
    LoopChineseChessAI_v3 player("红方");
    player.setLimits(1, 150000, 4000);
    ASSERT_TRUE(player.AIBestMove(position));
    EXPECT_FALSE(player.lastReport().tactical);
    EXPECT_EQ(player.lastReport().depth, 1);
}

TEST(LoopSearchPlayer, OverTimeAfterThePrePassPlaysTheFirstLegalMove) {
    LoopBoardState position = board(R"(14  . . . K . . . . .
                                        7  r . . . . . . . .
                                        5  . . . . k . . . .)");
    // The clock stands past the time limit from the first reading, so no iteration finishes and
    // the chariot's first listed step, from y = 7 to 8, is played.
    StoppedStopwatch late(4001);
    LoopChineseChessAI_v3 player("黑方", &late);
    EXPECT_EQ(player.AIBestMove(position), move({0, 7}, {0, 8}));
    EXPECT_FALSE(player.lastReport().tactical);
    EXPECT_EQ(player.lastReport().depth, 0);
    EXPECT_EQ(player.lastReport().nodes, 0);
}

// From the horse-and-chariot opening depths 2 and 3 choose different moves, so a budget that
// runs out inside depth 3 shows whether that iteration's partial result is dropped.
class LoopSearchBudget : public ::testing::TestWithParam<bool> {};

TEST_P(LoopSearchBudget, RunningOutInsideDepthThreePlaysDepthTwosMove) {
    bool byTime = GetParam();
    LoopBoardState opening = loopModeByName("Loop_ChineseChess_MaChe_Ex")->opening();
    LoopChineseChessAI_v3 two("红方");
    two.setLimits(2, 150000, 4000);
    std::optional<LoopMove> depthTwo = two.AIBestMove(opening);
    // This total covers depths 1 and 2 together, so a budget slightly above it runs out early in
    // depth 3.
    int nodesForTwo = two.lastReport().nodes;
    LoopChineseChessAI_v3 three("红方");
    three.setLimits(3, 150000, 4000);
    ASSERT_NE(three.AIBestMove(opening), depthTwo);
    ASSERT_EQ(three.lastReport().depth, 3);

    NodeCountStopwatch clock(byTime ? nodesForTwo + 10 : 1 << 30);
    LoopChineseChessAI_v3 player("红方", &clock);
    // The player needs the clock when it is built, and the clock needs the player to follow its
    // node count, so the two are joined here, before the search starts.
    clock.watch(player);
    if (!byTime) player.setLimits(5, nodesForTwo + 10, 4000);
    EXPECT_EQ(player.AIBestMove(opening), depthTwo);
    EXPECT_EQ(player.lastReport().depth, 2);
    // Time is read at every multiple of the clock interval, nodes at every node.
    int interval = LoopDeepeningSearch::ClockNodes;
    // The budget allows nodesForTwo + 10 nodes, and the first node beyond it stops the search.
    int stopNode = nodesForTwo + 11;
    // Rounds up to the next multiple of the interval: with an interval of 1000, for example, a
    // stop due at node 2500 is noticed at (2500 + 999) / 1000 * 1000 = 3000.
    if (byTime) stopNode = (stopNode + interval - 1) / interval * interval;
    EXPECT_EQ(player.lastReport().nodes, stopNode);
    EXPECT_EQ(player.workingBoard(), opening);
}

INSTANTIATE_TEST_SUITE_P(TimeAndNodes, LoopSearchBudget, ::testing::Values(true, false),
                         [](const auto& p) { return p.param ? "Time" : "Nodes"; });

TEST(LoopSearchPlayer, MateInOneStopsTheDeepening) {
    LoopBoardState position = board(R"(14  . . . . K . . . .
                                       10  R . . . . . . . .
                                        3  . . . k . . . . .)");
    LoopChineseChessAI_v3 player("红方");
    // From (3, 10) the chariot attacks the whole of column 3, and a step aside to (4, 3) would
    // face the red general down the open column 4. The won general shows at depth 2, so deeper
    // iterations are not started.
    EXPECT_EQ(player.AIBestMove(position), move({0, 10}, {3, 10}));
    EXPECT_FALSE(player.lastReport().tactical);
    EXPECT_EQ(player.lastReport().depth, 2);
    EXPECT_EQ(player.workingBoard(), position);
}

TEST(LoopSearchPlayer, TakesTheGeneralThoughItsOwnGeneralIsAttacked) {
    LoopBoardState position = board(R"(14  . . . . K . . . .
                                       10  . . . . r . . . .
                                        3  R . . k . . . . .)");
    LoopChineseChessAI_v3 player("红方");
    // The black chariot attacks down column 4, but taking the general ends the game, so the usual
    // duty to answer the attack must not filter this move out.
    EXPECT_EQ(player.AIBestMove(position), move({0, 3}, {3, 3}));
    EXPECT_EQ(player.workingBoard(), position);
}

TEST(LoopSearchPlayer, WithNoLegalMovePlaysTheFirstMoveOfItsLists) {
    // Every step of the black general is attacked or faces the red general.
    LoopBoardState position = board(R"(14  . . . . K . . . .
                                       10  . . . R . R . . .
                                        3  . . . . k . . . .)");
    LoopChineseChessAI_v3 player("黑方");
    // The chariots cover (3, 3) and (5, 3), and column 4 is open to the red general, so the legal
    // list is empty and the unfiltered one supplies the move.
    EXPECT_EQ(player.AIBestMove(position), move({4, 3}, {4, 4}));
    EXPECT_FALSE(player.lastReport().tactical);
    EXPECT_EQ(player.lastReport().depth, 0);
}

TEST(LoopSearchPlayer, HasNoMoveWithoutBothGenerals) {
    LoopChineseChessAI_v3 black("黑方");
    EXPECT_EQ(black.AIBestMove(board(R"(14  . . . . K . . . .
                                        10  . . . R . . . . .)")),
              std::nullopt);
    EXPECT_EQ(black.AIBestMove(board(R"(5  . . . . k . . . .
                                        9  . . . r . . . . .)")),
              std::nullopt);
    // Both generals stand in this opening, so only the unknown seat name can be the reason for no
    // move.
    LoopChineseChessAI_v3 stranger("绿方");
    EXPECT_EQ(stranger.AIBestMove(loopModeByName("Loop_ChineseChess")->opening()), std::nullopt);
}

TEST(LoopSearchPlayer, FullBudgetLeavesTheBoardAndRepeatsItsChoice) {
    LoopBoardState opening = loopModeByName("Loop_ChineseChess_MaChe_Ex")->opening();
    LoopChineseChessAI_v3 first("红方");
    LoopChineseChessAI_v3 second("红方");
    std::optional<LoopMove> chosen = first.AIBestMove(opening);
    ASSERT_TRUE(chosen);
    EXPECT_FALSE(first.lastReport().tactical);
    // The limit is 150000, and the node that exceeds it is still counted before the search stops.
    EXPECT_LE(first.lastReport().nodes, 150001);
    EXPECT_EQ(first.workingBoard(), opening);
    EXPECT_EQ(second.AIBestMove(opening), chosen);
}

}  // namespace
}  // namespace games::chinese_chess::loop
