// The loop game in its scene: moves on every copy, the end by a captured general or by facing
// generals, the turn order after a move, received board messages, replay, scrolling and zoom,
// and the computer seat of a room against the computer.
#include <gtest/gtest.h>

#include "framework/game_ui_base.h"
#include "games/chinese_chess/model/chinese_piece_base.h"
#include "loop_game_fixture.h"
#include "loop_pictures.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/testing/driver.h"
#include "platform/ui/widgets.h"

namespace games::chinese_chess::loop {
namespace {

using framework::GameState;
using testing::LoopGame;

// Red takes the black general with a cannon in five moves (the last screen an advisor).
const GridCoord kCannonMate[][2] = {
    {{1, 12}, {4, 12}}, {{0, 2}, {0, 1}}, {{4, 12}, {4, 8}}, {{3, 5}, {4, 6}}, {{4, 8}, {4, 5}}};

TEST(LoopGame, SingleModeGameByTapsEndsOnTheCapturedGeneral) {
    LoopGame g;
    engine::testing::Driver driver(g.world());
    for (const auto& m : kCannonMate) {
        ASSERT_EQ(g.game().state, GameState::InGame);
        int mover = g.game().currentPawnID;
        ASSERT_TRUE(driver.tap({m[0].x, m[0].y}));
        ASSERT_TRUE(driver.tap({m[1].x, m[1].y}));
        g.expectCopiesAgree();
        ASSERT_EQ(g.model().currentMarks.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(g.model().currentMarks[i], g.point(static_cast<int>(i), m[1].x, m[1].y));
        }
        if (g.game().state == GameState::InGame) {
            EXPECT_NE(g.game().currentPawnID, mover);
        }
    }
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.game().currentPawnID, 0) << "the winning move does not pass the turn";
    EXPECT_EQ(g.client().label("txt_result"), "红方胜");
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 6) << "the final move is recorded";
    EXPECT_EQ(g.point(1, 4, 5)->chinesePiece()->type, ChinesePieceType::炮);
}

TEST(LoopGame, AMoveThatLeavesTheGeneralsFacingLosesForTheMover) {
    LoopGame g;
    // Open the stretch of file 4 between the generals inside the board; the other stretch,
    // across the ring's end, keeps its soldiers.
    g.clearEverywhere(4, 8);
    g.clearEverywhere(4, 11);
    g.move({1, 12}, {2, 12});
    EXPECT_EQ(g.game().state, GameState::Over);
    EXPECT_EQ(g.client().label("txt_result"), "黑方胜") << "the other seat wins";
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 2);
}

TEST(LoopGame, SelectionFollowsTheLocalSeatsPiecesAndTargetsMustBeTheReachedCopy) {
    LoopGame g;
    g.click(4, 8);  // a black piece: red to move selects nothing
    EXPECT_EQ(g.model().currentSelected, nullptr);
    g.click(0, 17);
    EXPECT_EQ(g.model().currentSelected, g.point(0, 0, 17));
    EXPECT_EQ(g.model().highLights.size(), 2u);  // its one move and itself
    g.click(2, 17);                              // another red piece selects that one instead
    EXPECT_EQ(g.model().currentSelected, g.point(0, 2, 17));
    g.click(0, 17);
    // The soldier on row 17 of copy 0 reaches row 0 of the copy before it, copy 2.
    g.click(0, 0, 0);
    EXPECT_EQ(g.game().currentPawnID, 0) << "the same point of another copy is no target";
    EXPECT_EQ(g.model().currentSelected, g.point(0, 0, 17));
    g.click(0, 0, 2);
    EXPECT_EQ(g.game().currentPawnID, 1);
    EXPECT_EQ(g.model().currentSelected, nullptr);
    EXPECT_TRUE(g.model().highLights.empty());
    for (int copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(g.point(copy, 0, 0)->chinesePiece()->GetPieceData(), "1|5|17") << copy;
    }
    g.expectCopiesAgree();
}

TEST(LoopGame, ReceivedBoardMessagesApplyToEveryCopyAndBadOnesChangeNothing) {
    LoopGame g;
    auto scope = g.client().enter();
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(2, 4, 8));
    EXPECT_EQ(g.model().currentSelected, g.point(2, 4, 8));
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of(-1, 0, 0));
    EXPECT_EQ(g.model().currentSelected, nullptr);
    g.model().ProcessMessage("MoveChessRPC", online::NetworkParas::of(4, 8, 4, 9));
    for (int copy = 0; copy < 3; ++copy) {
        EXPECT_EQ(g.point(copy, 4, 8)->Piece(), nullptr);
        EXPECT_EQ(g.point(copy, 4, 9)->chinesePiece()->type, ChinesePieceType::卒);
        EXPECT_EQ(g.model().currentMarks.at(static_cast<std::size_t>(copy)), g.point(copy, 4, 9));
    }
    std::string before = g.picture(0);
    engine::Log::clear();
    for (const auto& bad :
         {online::NetworkParas::of(4, 8, 4, 7), online::NetworkParas::of(9, 0, 0, 0),
          online::NetworkParas::of(4, 9, 4, -1), online::NetworkParas::of(4, 9),
          online::NetworkParas::of(4, 9, 4, 9)}) {
        g.model().ProcessMessage("MoveChessRPC", bad);
    }
    g.model().ProcessMessage("SelectChessRPC", online::NetworkParas::of("x", 1, 1));
    EXPECT_EQ(g.picture(0), before);
    g.expectCopiesAgree();
    EXPECT_EQ(engine::Log::lines().size(), 6u);
}

TEST(LoopGame, ReplayRebuildsEveryCopyFromTheOpeningToTheEnd) {
    LoopGame g;
    std::string opening = g.picture(0);
    g.move({0, 17}, {0, 18 - 18}, 2);  // a red soldier onto row 0 of the copy before
    g.move({4, 8}, {4, 9});
    std::string end = g.picture(0);
    {
        auto scope = g.client().enter();
        g.game().ReplayStart();
    }
    EXPECT_EQ(g.game().state, GameState::Replay);
    for (int copy = 0; copy < 3; ++copy) EXPECT_EQ(g.picture(copy), opening) << copy;
    EXPECT_TRUE(g.model().currentMarks.empty());
    EXPECT_EQ(g.model().currentSelected, nullptr);
    EXPECT_TRUE(g.model().highLights.empty());
    {
        auto scope = g.client().enter();
        g.game().ReplayProgressBarUpdated(1);
    }
    for (int copy = 0; copy < 3; ++copy) EXPECT_EQ(g.picture(copy), end) << copy;
    EXPECT_EQ(g.model().currentMarks.at(1), g.point(1, 4, 9));
    EXPECT_EQ(g.game().currentPawnID, 0);
}

TEST(LoopGame, ScrollButtonsMoveEveryCopyAndTheSliderZooms) {
    LoopGame g;
    std::vector<float> before;
    for (engine::Transform* t : g.model().chessboardTrans) before.push_back(t->position().z);
    g.panel().e_up->onPointerDown.raise();
    g.client().frames(30);
    g.panel().e_up->onPointerUp.raise();
    g.client().frames(30);
    for (std::size_t i = 0; i < before.size(); ++i) {
        float moved = before[i] - g.model().scrollSpeed * 30 / 60.0f;
        if (moved < -27) moved += 54;
        EXPECT_NEAR(g.model().chessboardTrans[i]->position().z, moved, 1e-3) << i;
    }
    {
        auto scope = g.client().enter();
        g.panel().slider_scale->setValue(0.5f);
        EXPECT_FLOAT_EQ(engine::Camera::main(g.world())->fieldOfView, 45);
        g.panel().slider_scale->setValue(1);
        EXPECT_FLOAT_EQ(engine::Camera::main(g.world())->fieldOfView, 30);
    }
}

// The copies reach past the top and the bottom of the view at the start and at every scroll
// position, up and down over a whole turn of the ring: the board never shows an end.
TEST(LoopGame, TheBoardShowsNoEdgeAtAnyScrollPosition) {
    LoopGame g;
    auto scope = g.client().enter();
    engine::Camera* cam = engine::Camera::main(g.world());
    const float h = static_cast<float>(g.world().screen().height);
    std::vector<engine::Vec2> edges;
    for (int column : {0, 4, 8}) {
        float x = cam->worldToScreenPoint({static_cast<float>(column), 0, 8.5f}).x;
        for (float y : {0.0f, 1.0f, h - 1, h}) edges.push_back({x, y});
    }
    int looks = 0, bare = 0;
    auto look = [&] {
        for (engine::Vec2 p : edges) {
            ++looks;
            if (!engine::physics::raycast(g.world(), cam->screenPointToRay(p), 1000,
                                          engine::physics::withTag("Board")))
                ++bare;
        }
    };
    look();
    const int turn = static_cast<int>(54 / g.model().scrollSpeed * 60) + 30;  // frames
    for (engine::PointerTrigger* button : {g.panel().e_up, g.panel().e_down}) {
        button->onPointerDown.raise();
        for (int frame = 0; frame < turn; ++frame) {
            g.client().frames(1);
            look();
        }
        button->onPointerUp.raise();
    }
    EXPECT_EQ(bare, 0) << bare << " of " << looks << " looks at the view's edges found no board";
}

TEST(LoopGame, TheComputerSeatAnswersAndPassesTheTurnBack) {
    LoopGame g("Loop_ChineseChess_MaChe_Ex",
               testgame::makeRoom({1, online::RoomInfo::aiID}, {}, online::TimeLimitType::NoLimit,
                                  online::ChessGameType::Loop_ChineseChess_MaChe_Ex));
    ASSERT_NE(g.game().ai(), nullptr);
    EXPECT_EQ(g.game().ai()->owner(), "黑方");
    g.move({0, 17}, {0, 0}, 2);
    ASSERT_EQ(g.game().currentPawnID, 1);
    std::string afterRed = g.picture(0);
    g.client().frames(150);  // the computer waits two seconds before its first move
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_NE(g.picture(0), afterRed);
    g.expectCopiesAgree();
    EXPECT_EQ(g.game().progressRecorder.totalSteps(), 3);
}

TEST(LoopGame, AComputerWithoutAMovePassesTheTurnWithALogLine) {
    LoopGame g("Loop_ChineseChess",
               testgame::makeRoom({1, online::RoomInfo::aiID}, {}, online::TimeLimitType::NoLimit,
                                  online::ChessGameType::Loop_ChineseChess));
    g.clearEverywhere(4, 5);  // the black general is gone: the computer has nothing to play
    g.move({0, 17}, {0, 0}, 2);
    std::string afterRed = g.picture(0);
    engine::Log::clear();
    g.client().frames(150);
    EXPECT_TRUE(engine::Log::contains("has no move; the turn passes"));
    EXPECT_EQ(g.picture(0), afterRed);
    EXPECT_EQ(g.game().currentPawnID, 0);
    EXPECT_EQ(g.game().state, GameState::InGame);
}

// Two clients seated in one room; each hands what it relayed to the other, as the server would.
TEST(LoopGame, TwoClientsPlayToTheCapturedGeneralAndTheLoserReplaysTheLastMove) {
    online::RoomInfo room = testgame::makeRoom({1, 2}, {}, online::TimeLimitType::NoLimit,
                                               online::ChessGameType::Loop_ChineseChess);
    LoopGame red("Loop_ChineseChess", room, 1);
    LoopGame black("Loop_ChineseChess", room, 2);
    black.client().receiveFrom(red.client());
    black.client().frames(1);
    ASSERT_EQ(black.game().state, GameState::InGame);
    ASSERT_EQ(black.game().myPawnID, 1);
    for (std::size_t i = 0; i < std::size(kCannonMate); ++i) {
        LoopGame& mover = i % 2 == 0 ? red : black;
        LoopGame& other = i % 2 == 0 ? black : red;
        mover.move(kCannonMate[i][0], kCannonMate[i][1]);
        other.client().receiveFrom(mover.client());
        other.client().frames(1);
        EXPECT_EQ(other.picture(0), mover.picture(0)) << "move " << i;
        other.expectCopiesAgree();
        EXPECT_EQ(other.model().currentSelected, nullptr);
    }
    // Selection relayed before it is shown, the move after it is played, then the end and the step.
    std::vector<std::string> sent = red.client().relayedNames();
    ASSERT_GE(sent.size(), 10u);
    EXPECT_EQ(
        std::vector<std::string>(sent.end() - 10, sent.end()),
        (std::vector<std::string>{"SelectChessRPC", "MoveChessRPC", "SelectChessRPC", "NextPawnRpc",
                                  "RecordStepRpc", "SelectChessRPC", "MoveChessRPC",
                                  "SelectChessRPC", "GameOverWinParaRpc", "RecordStepRpc"}));
    EXPECT_EQ(red.client().label("txt_result"), "您胜利了！");
    EXPECT_EQ(black.client().label("txt_result"), "您失败了");
    EXPECT_EQ(black.game().progressRecorder.totalSteps(), 6);
    std::string final = red.picture(0);
    {
        auto scope = black.client().enter();
        black.game().ReplayStart();
        black.game().ReplayProgressBarUpdated(1);
    }
    EXPECT_EQ(black.picture(0), final);
}

}  // namespace
}  // namespace games::chinese_chess::loop
