// The further generations of the loop search player: what each one chooses or reports where it
// differs from the others, its budgets on an injected stopwatch, and the board it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

#include "games/chinese_chess/loop/loop_chinese_chess_ai.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v1.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v2.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v3.h"
#include "games/chinese_chess/loop/loop_chinese_chess_ai_v4.h"
#include "games/chinese_chess/loop/loop_modes.h"
#include "loop_pictures.h"
#include "platform/core/log.h"
#include "search_stopwatches.h"

namespace games::chinese_chess::loop {
namespace {

using testing::board;
using testing::NodeCountStopwatch;
using testing::StoppedStopwatch;

LoopMove move(GridCoord from, GridCoord to) {
    return {from, to};
}

// Answers a chosen index for every draw and keeps the size of the last range it was asked for.
class ScriptedRandom : public engine::RandomSource {
public:
    explicit ScriptedRandom(int index) : index_(index) {}
    // Clamps the index to the range, so an index of 5 on range(0, 3) gives 2, the last entry. The
    // size is kept before answering and stays readable after the search.
    int range(int min, int maxExclusive) override {
        lastCount = maxExclusive - min;
        return min + std::min(index_, lastCount - 1);
    }
    float rangeFloat(float min, float) override { return min; }
    int lastCount = 0;

private:
    int index_;
};

// Every answer the first generations can give in a position: one choice per index of the draw.
template <class Player>
std::set<LoopMove> everyTiedAnswer(const LoopBoardState& position, const std::string& seat) {
    std::set<LoopMove> answers;
    ScriptedRandom probe(0);
    // A first search with index 0 only learns how many moves tie. That number then sets how many
    // full searches follow, one per index.
    Player(seat, &probe).AIBestMove(position);
    for (int i = 0; i < probe.lastCount; ++i) {
        ScriptedRandom pick(i);
        // A new player each time, so that nothing kept from one search can bend the next. The
        // position must give the seat at least one move, since the answer is dereferenced.
        Player player(seat, &pick);
        answers.insert(*player.AIBestMove(position));
    }
    return answers;
}

const char* const kMiddleGame = R"(17  P . P . P . P . P
                                   16  . . N . B . . . .
                                   14  . . . . K A B N .
                                   13  . . . . A . . . .
                                   12  . . . R . . . . .
                                   11  P . P . P . P . P
                                    9  . c . . . . . . .
                                    8  p . p . p . p . p
                                    7  . . . a . . n . .
                                    5  r n b . k a b . .
                                    2  p . p . p . p . p)";

// Ten plies into the standard loop opening.
const char* const kPly10 = R"(17  P . P . P . P . P
                              16  . . N . . . N . .
                              14  . . B A K A B . R
                              12  R . . . . . . . .
                              11  P . P . P . P . P
                               9  . c . . . . . . .
                               8  p . p . p . p . p
                               7  . . . . . . . c .
                               5  r n b a k a b n r
                               2  p . p . p . p . p)";

// ---- every generation ----

struct Generation {
    const char* name;
    // Builds a fresh player for a seat and hides that the constructors differ: the first two
    // generations also take the source of their draws.
    std::function<std::unique_ptr<LoopChineseChessAIBase>(const std::string& seat)> make;
};

// Makes the drawing generations repeatable by taking the first tied move. It stands at namespace
// scope because the players are given its address and must not outlive it.
ScriptedRandom firstTie(0);

const Generation kGenerations[] = {
    {"LoopChineseChessAI",
     [](const std::string& s) { return std::make_unique<LoopChineseChessAI>(s, &firstTie); }},
    {"LoopChineseChessAI_v1",
     [](const std::string& s) { return std::make_unique<LoopChineseChessAI_v1>(s, &firstTie); }},
    {"LoopChineseChessAI_v2",
     [](const std::string& s) { return std::make_unique<LoopChineseChessAI_v2>(s); }},
    {"LoopChineseChessAI_v4",
     [](const std::string& s) { return std::make_unique<LoopChineseChessAI_v4>(s); }},
};

class EveryGeneration : public ::testing::TestWithParam<Generation> {};

TEST_P(EveryGeneration, AnswersAMoveOfItsOwnAndLeavesTheBoard) {
    for (auto [seat, position] : {std::pair{"红方", loopModeByName("Loop_ChineseChess")->opening()},
                                  std::pair{"黑方", board(kMiddleGame)}}) {
        std::unique_ptr<LoopChineseChessAIBase> player = GetParam().make(seat);
        std::optional<LoopMove> chosen = player->AIBestMove(position);
        ASSERT_TRUE(chosen) << seat;
        const LoopPiece* mover = position.at(chosen->from);
        ASSERT_TRUE(mover) << seat;
        EXPECT_EQ(position.seatName(mover->seat), seat);
        std::vector<GridCoord> targets = position.GetMoveable(chosen->from);
        // Targets are unwrapped while the answer may name another copy of the point, so both are
        // folded to squares first: 0,18 and 0,0 compare equal.
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](GridCoord t) {
            return ringSquare(t.x, t.y) == squareOf(chosen->to);
        })) << seat;
        // The search makes its moves on the player's own board; anything but the start position
        // here means a move was made and not taken back.
        EXPECT_EQ(player->workingBoard(), position) << seat;
    }
}

// Taking the general ends the game, so it is the best move even where the mover's own general is
// attacked.
TEST_P(EveryGeneration, TakesTheGeneralThoughItsOwnGeneralIsAttacked) {
    // The black chariot on row 10 looks up an empty file at the red general on row 14, while the
    // red chariot on row 3 has a clear rank to the black general at 3,3.
    LoopBoardState position = board(R"(14  . . . . K . . . .
                                       10  . . . . r . . . .
                                        3  R . . k . . . . .)");
    std::unique_ptr<LoopChineseChessAIBase> player = GetParam().make("红方");
    EXPECT_EQ(player->AIBestMove(position), move({0, 3}, {3, 3}));
    EXPECT_EQ(player->workingBoard(), position);
}

INSTANTIATE_TEST_SUITE_P(Generations, EveryGeneration, ::testing::ValuesIn(kGenerations),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- the minimax generations ----

struct SeatAndPosition {
    const char* seat;
    const char* other;
    LoopBoardState position;
};

// Built when called, inside a running test, because board() reports a bad picture as a test
// failure. The position after ten plies is used from both seats, so the sign of the score is tried
// both ways.
std::vector<SeatAndPosition> minimaxPositions() {
    LoopBoardState opening = loopModeByName("Loop_ChineseChess")->opening();
    return {{"红方", "黑方", opening},
            {"红方", "黑方", board(kPly10)},
            {"黑方", "红方", board(kPly10)},
            {"黑方", "红方", board(kMiddleGame)}};
}

// The score of a move as the other seat sees it one ply on, with the sign turned.
int scoreAfter(const LoopBoardState& position, LoopMove m, const char* other) {
    LoopBoardState after = position;
    after.move(m.from, m.to);
    ScriptedRandom first(0);
    LoopChineseChessAI reply(other, &first);
    // One ply is enough, since the move under test has already been played as the first. The node
    // and time limits stay as they are.
    reply.setLimits(1, reply.NodeLimit(), reply.TimeLimitMs());
    reply.AIBestMove(after);
    // A score is seen from the seat that searches: if the best reply is worth 30 to the other
    // seat, the move is worth -30 to the mover.
    return -reply.lastReport().score;
}

// A reply that merely meets the best score so far bounds a move from above; such a move must not
// join the draw, or a worse move is played as often as the best.
TEST(LoopChineseChessAI, DrawsOnlyAmongTheMovesOfTheBestScore) {
    for (const SeatAndPosition& c : minimaxPositions()) {
        ScriptedRandom first(0);
        LoopChineseChessAI player(c.seat, &first);
        ASSERT_TRUE(player.AIBestMove(c.position));
        // Gathers each move the draw could return. If one got in by a bound alone, its own score
        // would come out below the reported best and the check in the loop would fail.
        std::set<LoopMove> ties = everyTiedAnswer<LoopChineseChessAI>(c.position, c.seat);
        for (LoopMove m : ties)
            EXPECT_EQ(scoreAfter(c.position, m, c.other), player.lastReport().score) << c.seat;
    }
}

TEST(LoopChineseChessAI, WithoutItsGeneralDrawsAmongEveryMove) {
    LoopBoardState position = board(R"(14  . . . . . . . . .
                                       10  R . . . . . . . .
                                        3  . . . k . . . . .)");
    ScriptedRandom first(0);
    LoopChineseChessAI player("红方", &first);
    EXPECT_EQ(player.AIBestMove(position), move({0, 10}, {0, 11}));
    // The draw covers list entries, not distinct points. File 0 and row 10 are otherwise empty, so
    // that is 34 entries on the file and 8 on the rank, 42 in all.
    EXPECT_EQ(first.lastCount, static_cast<int>(position.GetMoveable({0, 10}).size()));
    EXPECT_EQ(player.lastReport().score, -999999);
}

// The front chariot may take the cannon: the black chariot takes back and the rear chariot takes
// that. Only the third ply shows the gain.
const char* const kBackedCapture = R"(13  . . . K . . . . .
                                       8  R R . . c . . . r
                                       3  . . . a k a . . .)";

TEST(LoopChineseChessAI_v1, SeesTheThirdPlyThatTheFirstGenerationMisses) {
    // After two plies the exchange looks like a chariot given for a cannon. The third ply adds a
    // chariot won, because the front chariot's leaving has opened the rank for the one on file 0.
    LoopBoardState position = board(kBackedCapture);
    LoopMove capture = move({1, 8}, {4, 8});
    ScriptedRandom first(0);
    LoopChineseChessAI_v1 deeper("红方", &first);
    EXPECT_EQ(deeper.AIBestMove(position), capture);
    EXPECT_EQ(deeper.lastReport().depth, 3);
    EXPECT_EQ(everyTiedAnswer<LoopChineseChessAI>(position, "红方").count(capture), 0u);
}

// ---- the table generation ----

// The same generation with its table switched off: what the table may save, never what it decides.
class TablelessV2 : public LoopChineseChessAI_v2 {
public:
    using LoopChineseChessAI_v2::LoopChineseChessAI_v2;

protected:
    // Always a miss, and the key argument is left as it came. Scores may still be stored, but none
    // is ever answered from the table.
    std::optional<int> recall(bool, int, int, std::uint64_t&) override { return std::nullopt; }
};

TEST(LoopChineseChessAI_v2, TableChangesNeitherTheChoiceNorItsScore) {
    for (const SeatAndPosition& c : minimaxPositions()) {
        LoopChineseChessAI_v2 withTable(c.seat);
        TablelessV2 without(c.seat);
        // A node limit of about a billion lets both players finish depth 3. Under a tight limit
        // the table could save nodes and reach further, and the two answers could no longer be
        // compared.
        withTable.setLimits(3, 1 << 30, 0);
        without.setLimits(3, 1 << 30, 0);
        EXPECT_EQ(withTable.AIBestMove(c.position), without.AIBestMove(c.position)) << c.seat;
        EXPECT_EQ(withTable.lastReport().score, without.lastReport().score) << c.seat;
        EXPECT_EQ(withTable.lastReport().depth, 3) << c.seat;
        EXPECT_LE(withTable.lastReport().nodes, without.lastReport().nodes) << c.seat;
        EXPECT_EQ(withTable.workingBoard(), c.position) << c.seat;
    }
}

// Making and unmaking a capture sends the victim to the end of its list, which orders the moves
// of equal keys and the position keys. The search tries some moves only when it reaches them and
// drops those that prove illegal; doing so must leave the lists as a generation that tested
// every move first leaves them. The figures are that generation's.
struct ListOrderCase {
    const char* name;
    const char* seat;
    const char* picture;
    LoopMove expected;
    int score;
    // The most sensitive of the three figures: another move order changes which branches are cut
    // off and so the count, even where move and score stay the same.
    int nodes;
};

class LoopSearchV2ListOrder : public ::testing::TestWithParam<ListOrderCase> {};

TEST_P(LoopSearchV2ListOrder, DroppedIllegalCapturesLeaveTheListsAsTheyWere) {
    const ListOrderCase& c = GetParam();
    LoopBoardState position = board(c.picture);
    LoopChineseChessAI_v2 player(c.seat);
    player.setLimits(3, 1 << 30, 0);
    EXPECT_EQ(player.AIBestMove(position), c.expected) << c.name;
    EXPECT_EQ(player.lastReport().score, c.score) << c.name;
    EXPECT_EQ(player.lastReport().nodes, c.nodes) << c.name;
    EXPECT_EQ(player.workingBoard(), position) << c.name;
}

// The name function tells the two cases apart by index, and gtest refuses duplicate names, so a
// third case needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(
    Positions, LoopSearchV2ListOrder,
    ::testing::Values(ListOrderCase{"thirty-one plies into the standard opening", "黑方",
                                    R"(17  P . P . P . P . P
                         16  . . . . B . . . .
                         15  . . . . A . . . .
                         14  . c . . K . B N .
                         13  . . . . A . . . .
                         11  P . P . P . P . P
                          8  p . p . p n p . p
                          6  . . . R . . . . .
                          5  r n b . k a b . .
                          2  p . p . p . p . p)",
                                    move({0, 5}, {0, 4}), 784, 4490},
                      ListOrderCase{"fifty-two plies into the horse-and-chariot opening", "红方",
                                    R"(17  P . . . P . P . P
                         15  . r . . A . . . N
                         14  R . B . K . B . .
                         13  . . N . A . . . N
                         11  P . P . P . P . P
                         10  . . . . . C . . .
                          8  p . p . p . p . p
                          7  . . n . b . . . .
                          6  . . . . . . n . .
                          5  . . b a k . . . .
                          4  n . . . . . . . .
                          2  p . N . c . . . p
                          1  . . p- . . . p- . .
                          0  . . . . . . . c .)",
                                    move({2, 14}, {4, 16}), 63, 5511}),
    [](const auto& p) { return p.index == 0 ? "Standard" : "HorseAndChariot"; });

// The table's two hooks opened, to store and probe a score by hand.
class OpenTableV2 : public LoopChineseChessAI_v2 {
public:
    using LoopChineseChessAI_v2::LoopChineseChessAI_v2;
    using LoopChineseChessAI_v2::recall;
    using LoopChineseChessAI_v2::remember;
};

// The stored score is 50 throughout. With alpha 0 at the store it lies above alpha and counts as
// exact; with alpha 100 it failed low and only says that the true score is 50 or less.
struct TableCase {
    const char* name;
    int storedDepth;
    int alphaAtStore;  // a result at or below it is only an upper bound
    int probeDepth;
    int probeAlpha;
    std::optional<int> expected;
};

class LoopSearchV2Table : public ::testing::TestWithParam<TableCase> {};

TEST_P(LoopSearchV2Table, AnswersAStoredScoreOnlyWhereItHolds) {
    const TableCase& c = GetParam();
    OpenTableV2 player("红方");
    // The search is run for its side effect: it loads the position into the player and leaves the
    // working board on it, so PositionKey() below speaks of that position.
    ASSERT_TRUE(player.AIBestMove(board(kPly10)));
    std::uint64_t key = player.PositionKey(true);
    player.remember(key, c.storedDepth, c.alphaAtStore, 50);  // replaces what the search stored
    std::uint64_t probed = 0;
    EXPECT_EQ(player.recall(true, c.probeDepth, c.probeAlpha, probed), c.expected) << c.name;
    EXPECT_EQ(probed, key);
}

// A stored depth of 3 serves probes of depth 3 or less. An exact 50 is answered even to alpha 70,
// outside the window. As an upper bound, 50 settles a probe at alpha 60, which it cannot beat, but
// at alpha 40 the true score may lie on either side, so nothing is answered.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopSearchV2Table,
    ::testing::Values(
        TableCase{"an exact score at a smaller depth", 3, 0, 2, 40, 50},
        TableCase{"an exact score at the same depth under another window", 3, 0, 3, 70, 50},
        TableCase{"nothing from a shallower search", 3, 0, 4, 40, std::nullopt},
        TableCase{"an upper bound that the new window also fails low on", 3, 100, 2, 60, 50},
        TableCase{"no upper bound taken as exact in a lower window", 3, 100, 2, 40, std::nullopt}));

TEST(LoopChineseChessAI_v2, SearchesWhereTheUsedPlayerAnswersAtOnce) {
    LoopBoardState position = board(R"(14  . . . K . . . . .
                                       10  r . . . R . . . .
                                        5  . . . . k . . . .)");
    LoopChineseChessAI_v3 used("红方");
    LoopChineseChessAI_v2 v2("红方");
    EXPECT_EQ(used.AIBestMove(position), move({4, 10}, {4, 5}));
    EXPECT_TRUE(used.lastReport().tactical);
    EXPECT_EQ(v2.AIBestMove(position), move({4, 10}, {4, 5}));
    EXPECT_FALSE(v2.lastReport().tactical);
    EXPECT_EQ(v2.lastReport().depth, 1);  // a won general ends the deepening
    EXPECT_GT(v2.lastReport().nodes, 0);
}

TEST(LoopChineseChessAI_v2, NodeBudgetIsPerIterationAndTheClockIsNotRead) {
    // The clock stands at 100000 from the start, yet the player must still reach depth 3.
    StoppedStopwatch late(100000);
    LoopChineseChessAI_v2 player("红方", &late);
    LoopBoardState opening = loopModeByName("Loop_ChineseChess")->opening();
    ASSERT_TRUE(player.AIBestMove(opening));
    EXPECT_GE(player.lastReport().depth, 3);
    // The report adds up the nodes of several iterations, while nodesSearched() below holds one
    // iteration's count. A total above the limit with a count within it shows that the budget
    // starts anew each time.
    EXPECT_GT(player.lastReport().nodes, player.NodeLimit() + 1);
    EXPECT_LE(player.nodesSearched(), player.NodeLimit() + 1);
}

// ---- the single-root-list generation ----

std::vector<std::string> v4Lines() {
    std::vector<std::string> lines;
    for (const std::string& line : engine::Log::lines()) {
        // rfind with position 0 can match only at the start, so this is a prefix test. Lines stay
        // in the log until cleared, so a test that counts them clears the log before it searches.
        if (line.rfind("[AI_v4] ", 0) == 0) lines.push_back(line);
    }
    return lines;
}

struct DeepeningCase {
    const char* name;
    const char* seat;
    const char* picture;
    int depth;
    // Ends just before the node count, so that a change in that count does not break the case.
    const char* logStart;
};

class LoopSearchV4Deepening : public ::testing::TestWithParam<DeepeningCase> {};

TEST_P(LoopSearchV4Deepening, StopsEarlyOnlyOnAWonGeneral) {
    const DeepeningCase& c = GetParam();
    LoopBoardState position = board(c.picture);
    // Never advanced here, so the time limit cannot end the search and the log must show 0ms.
    engine::ManualStopwatch clock;
    LoopChineseChessAI_v4 player(c.seat, &clock);
    engine::Log::clear();
    ASSERT_TRUE(player.AIBestMove(position)) << c.name;
    EXPECT_EQ(player.lastReport().depth, c.depth) << c.name;
    std::vector<std::string> lines = v4Lines();
    ASSERT_EQ(lines.size(), 1u) << c.name;
    EXPECT_EQ(lines[0].rfind(c.logStart, 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("| 耗时: 0ms | "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("节点限制: 80000 | 时间限制: 4000ms | 是否超时中止: False"),
              std::string::npos)
        << lines[0];
    EXPECT_EQ(player.workingBoard(), position) << c.name;
}

// Both cases allow four iterations. The won general stops at 2, since deeper search cannot better
// it, while the lost one goes the full 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoopSearchV4Deepening,
    ::testing::Values(DeepeningCase{"a mate in one ends the deepening at depth 2", "红方",
                                    R"(14  . . . . K . . . .
                         10  R . . . . . . . .
                          3  . . . k . . . . .)",
                                    2, "[AI_v4] 搜索完成 | 深度: 2/4 | 节点数: "},
                      DeepeningCase{"a general lost whatever it does deepens to the end", "黑方",
                                    R"(13  . . . . . K . . .
                         10  . . . . R . . . .
                          9  n . . . . . . . .
                          5  . . . . . N . . .
                          4  R . . . . . . . .
                          3  . . . k . . . . .)",
                                    4, "[AI_v4] 搜索完成 | 深度: 4/4 | 节点数: "}));

TEST(LoopChineseChessAI_v4, OverTimeBeforeTheFirstIterationPlaysTheFirstLegalMove) {
    LoopBoardState position = board(kPly10);
    LoopChineseChessAI_v2 unsearched("红方");
    // A depth limit of 0 lets no iteration start, so v2 gives its first legal move, the reference
    // for the answer below.
    unsearched.setLimits(0, 1, 0);
    StoppedStopwatch late(4001);
    LoopChineseChessAI_v4 player("红方", &late);
    engine::Log::clear();
    EXPECT_EQ(player.AIBestMove(position), unsearched.AIBestMove(position));
    EXPECT_EQ(player.lastReport().depth, 0);
    EXPECT_EQ(player.lastReport().nodes, 0);
    ASSERT_EQ(v4Lines().size(), 1u);
    EXPECT_NE(v4Lines()[0].find("深度: 0/4 | 节点数: 0 | 耗时: 4001ms | 评估分: -2000000 |"),
              std::string::npos)
        << v4Lines()[0];
}

TEST(LoopChineseChessAI_v4, RunningOutInsideDepthThreePlaysDepthTwosMove) {
    LoopBoardState opening = loopModeByName("Loop_ChineseChess_MaChe_Ex")->opening();
    LoopChineseChessAI_v4 two("红方");
    two.setLimits(2, 80000, 4000);
    std::optional<LoopMove> depthTwo = two.AIBestMove(opening);
    int nodesForTwo = two.lastReport().nodes;
    LoopChineseChessAI_v4 three("红方");
    three.setLimits(3, 1 << 30, 4000);
    // A precondition of the test: only if depth 3 would choose otherwise does the answer below
    // prove that depth 2's move was kept.
    ASSERT_NE(three.AIBestMove(opening), depthTwo);

    // Ten nodes past what the search to depth 2 takes, so the time runs out soon after depth 3
    // begins.
    NodeCountStopwatch clock(nodesForTwo + 10);
    LoopChineseChessAI_v4 player("红方", &clock);
    // The player takes the clock when it is built, and the clock needs the player to follow its
    // nodes, so the two are joined afterwards and before the search.
    clock.watch(player);
    engine::Log::clear();
    EXPECT_EQ(player.AIBestMove(opening), depthTwo);
    EXPECT_EQ(player.lastReport().depth, 2);
    // The score too must come from the finished iteration, not from the part of depth 3 that ran.
    EXPECT_EQ(player.lastReport().score, two.lastReport().score);
    ASSERT_EQ(v4Lines().size(), 1u);
    EXPECT_NE(v4Lines()[0].find("是否超时中止: True"), std::string::npos) << v4Lines()[0];
    // The stop comes inside a line of moves already made on the board; all of them must still be
    // taken back.
    EXPECT_EQ(player.workingBoard(), opening);
}

TEST(LoopChineseChessAI_v4, ASingleLegalMoveIsPlayedWithoutSearching) {
    // The general's only step not covered by the chariot on its rank.
    LoopBoardState position = board(R"(13  . . . . . K . . .
                                        4  R . . . . . . . .
                                        3  . . . k . . . . .)");
    LoopChineseChessAI_v4 player("黑方");
    engine::Log::clear();
    EXPECT_EQ(player.AIBestMove(position), move({3, 3}, {4, 3}));
    EXPECT_EQ(player.lastReport().nodes, 0);
    ASSERT_EQ(v4Lines().size(), 1u);
    EXPECT_NE(v4Lines()[0].find("深度: 0/4 | 节点数: 0 | "), std::string::npos) << v4Lines()[0];
    // A score is filled in though nothing was searched, unlike the -2000000 of the run that was
    // out of time.
    EXPECT_NE(v4Lines()[0].find("| 评估分: 8 |"), std::string::npos) << v4Lines()[0];
}

}  // namespace
}  // namespace games::chinese_chess::loop
