// 3D Gomoku in its scene: a whole single-mode game to five on a space diagonal with its replay,
// the order of a winning move's messages, an occupied point, and the computer seat completing
// five against the local player.
#include <gtest/gtest.h>

#include "../lattice_fixture.h"
#include "games/lattice/gomoku3d/game_manager_3d_wuziqi.h"
#include "platform/testing/driver.h"

namespace games::lattice::gomoku3d {
namespace {

using framework::GameState;
using framework::GridBWState;
using Game = testing::LatticeGame<GameManager3DWuziqi>;

// Black's four on the space diagonal with step (1, 1, -1), white's answers far away.
const LatticeCoord kMoves[] = {{0, 0, 6}, {6, 0, 0}, {1, 1, 5}, {6, 1, 0},
                               {2, 2, 4}, {6, 2, 1}, {3, 3, 3}, {5, 0, 0}};

// The moves alternate from black, so the eight in kMoves leave black on (0, 0, 6), (1, 1, 5), (2,
// 2, 4) and (3, 3, 3) with the turn back at black, and (4, 4, 2) makes five. The 343 points are a
// 7 x 7 x 7 lattice.
TEST(WuziqiGame, SingleModeGameEndsOnFiveAfterTheTurnPassedAndTheStepWasRecorded) {
    Game g("Wuziqi_3D");
    ASSERT_EQ(g.game().state, GameState::InGame);
    EXPECT_EQ(g.game().LogicalPoints().size(), 343u);
    for (LatticeCoord c : kMoves) g.play(c);
    EXPECT_EQ(g.game().state, GameState::InGame);
    std::string beforeFive = g.picture();
    g.play(4, 4, 2);
    EXPECT_EQ(g.game().state, GameState::Over);
    // Black is seat 0, so seat 1 here means the turn had already moved on when the win was
    // declared. The result must therefore name the colour of the stone that made five, not the
    // seat to play.
    EXPECT_EQ(g.game().currentPawnID, 1) << "the turn passed before the end";
    EXPECT_EQ(g.client().label("txt_result"), "黑方胜") << "the colour that made five";
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 10)
        << "the start and every placement, the fifth included";
    EXPECT_EQ(g.game().black, 5);
    EXPECT_EQ(g.panel().txt_whiteCounter->text, "4");
    std::string final = g.picture();
    engine::testing::Driver driver(g.world(), [&] { g.client().frames(1); });
    ASSERT_TRUE(driver.click("btn_switch"));
    ASSERT_TRUE(driver.tap({3, 6, 3}));
    EXPECT_EQ(g.picture(), final) << "nothing is placed after the end";
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
        EXPECT_TRUE(g.model().currentMarks.empty());
        // The bar takes a position along the whole game, 1 being its end, while
        // ReplayProgressUpdated further down takes a step number, 0 being the start.
        g.game().ReplayProgressBarUpdated(1);
        EXPECT_EQ(g.picture(), final);
        ASSERT_EQ(g.model().currentMarks.size(), 1u);
        EXPECT_EQ(g.model().currentMarks[0], g.point(4, 4, 2));
        // One step back from the fifth stone lands on white's answer at (5, 0, 0), so the stones
        // and the mark must go back together.
        g.game().ReplayProgressButton(-1);
        EXPECT_EQ(g.picture(), beforeFive);
        EXPECT_EQ(g.model().currentMarks[0], g.point(5, 0, 0));
        g.game().ReplayProgressUpdated(0);
        EXPECT_TRUE(g.model().currentMarks.empty()) << "the first step has no mark";
        EXPECT_EQ(g.panel().txt_blackCounter->text, "0");
    }
    ASSERT_TRUE(driver.tap({3, 6, 3}));
    EXPECT_EQ(g.at(3, 6, 3), GridBWState::Null) << "a click in replay places nothing";
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 10);
}

TEST(WuziqiGame, AWinningMoveRelaysItsStoneTurnCountStepAndThenTheWin) {
    Game g("Wuziqi_3D",
           testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                              online::ChessGameType::Wuziqi_3D),
           false);
    ASSERT_EQ(g.game().state, GameState::InGame);
    bool blackToPlay = true;
    for (LatticeCoord c : kMoves) {
        if (blackToPlay) {
            g.play(c);
        } else {
            // White's answers arrive from the other client.
            g.client().receive(online::ChessGameType::Wuziqi_3D, "SetGridStateRPC",
                               "{\"0\":" + std::to_string(c.x) + ",\"1\":" + std::to_string(c.y) +
                                   ",\"2\":" + std::to_string(c.z) + ",\"3\":1}");
            // A remote move comes as two messages, the stone and then the turn, in the order the
            // local client relays its own. The stone at (6, 0, 0) is sent as
            // {"0":6,"1":0,"2":0,"3":1}, where the last 1 means white.
            g.client().receive(online::ChessGameType::Wuziqi_3D, "NextPawnRpc", "{}");
            g.client().frames(1);
        }
        blackToPlay = !blackToPlay;
    }
    EXPECT_EQ(g.at(5, 0, 0), GridBWState::White);
    // Earlier moves have relayed names too; cutting the list at this count leaves just those of
    // the winning move.
    std::size_t before = g.client().relayedNames().size();
    g.play(4, 4, 2);
    std::vector<std::string> names = g.client().relayedNames();
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(names, (std::vector<std::string>{"SetGridStateRPC", "NextPawnRpc", "CalCulateNum",
                                               "RecordStepRpc", "GameOverWinParaRpc"}));
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "您胜利了！");
}

// The first stone hands the turn to seat 1, so the second try is white's on black's stone. It must
// not replace the stone, pass the turn back or record a step.
TEST(WuziqiGame, AnOccupiedPointIsIgnored) {
    Game g("Wuziqi_3D");
    g.play(3, 3, 3);
    std::string before = g.picture();
    int steps = g.game().progressRecorder.totalSteps();
    g.play(3, 3, 3);
    EXPECT_EQ(g.picture(), before);
    EXPECT_EQ(g.game().currentPawnID, 1);
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), steps);
}

TEST(WuziqiGame, TheComputerCompletingFiveLosesTheGameForTheLocalPlayer) {
    Game g("Wuziqi_3D",
           testgame::makeRoom({1, online::RoomInfo::aiID}, {}, online::TimeLimitType::NoLimit,
                              online::ChessGameType::Wuziqi_3D),
           false);
    {
        auto scope = g.client().enter();
        // White gets z = 1 to 4 on the line x = 0, y = 6, with (0, 6, 0) and (0, 6, 5) both empty,
        // so a stone at either end completes five.
        for (int z = 1; z <= 4; ++z) g.point(0, 6, z)->SetState(GridBWState::White);
    }
    g.play(3, 0, 3);
    // Read before any frame runs, so the count holds black's move but not the computer's answer,
    // which comes during the 400 frames.
    int steps = g.game().progressRecorder.totalSteps();
    g.client().frames(400);
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "您失败了");
    ASSERT_EQ(g.model().currentMarks.size(), 1u);
    const ChessGrid3D* placed = dynamic_cast<const ChessGrid3D*>(g.model().currentMarks[0]);
    EXPECT_TRUE(placed->coord == LatticeCoord(0, 6, 0) || placed->coord == LatticeCoord(0, 6, 5));
    EXPECT_EQ(placed->State(), GridBWState::White);
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), steps + 1)
        << "the computer's step is recorded once";
}

}  // namespace
}  // namespace games::lattice::gomoku3d
