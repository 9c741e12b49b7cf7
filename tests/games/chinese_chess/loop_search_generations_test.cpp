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

LoopMove move(GridCoord from, GridCoord to) { return {from, to}; }

// Answers a chosen index for every draw and keeps the size of the last range it was asked for.
class ScriptedRandom : public engine::RandomSource {
public:
    explicit ScriptedRandom(int index) : index_(index) {}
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
    Player(seat, &probe).AIBestMove(position);
    for (int i = 0; i < probe.lastCount; ++i) {
        ScriptedRandom pick(i);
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

// ---- every generation ----

struct Generation {
    const char* name;
    std::function<std::unique_ptr<LoopChineseChessAIBase>(const std::string& seat)> make;
};

ScriptedRandom firstTie(0);

const Generation kGenerations[] = {
    {"LoopChineseChessAI", [](const std::string& s) { return std::make_unique<LoopChineseChessAI>(s, &firstTie); }},
    {"LoopChineseChessAI_v1",
     [](const std::string& s) { return std::make_unique<LoopChineseChessAI_v1>(s, &firstTie); }},
    {"LoopChineseChessAI_v2", [](const std::string& s) { return std::make_unique<LoopChineseChessAI_v2>(s); }},
    {"LoopChineseChessAI_v4", [](const std::string& s) { return std::make_unique<LoopChineseChessAI_v4>(s); }},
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
        EXPECT_TRUE(std::any_of(targets.begin(), targets.end(), [&](GridCoord t) {
            return ringSquare(t.x, t.y) == squareOf(chosen->to);
        })) << seat;
        EXPECT_EQ(player->workingBoard(), position) << seat;
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, EveryGeneration, ::testing::ValuesIn(kGenerations),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace games::chinese_chess::loop
