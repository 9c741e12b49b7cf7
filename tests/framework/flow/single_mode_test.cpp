// Whole games of the test game in single mode: every seat local, nothing relayed.
#include <gtest/gtest.h>

#include "framework/game_ui_base.h"
#include "platform/core/log.h"
#include "support/test_client.h"

namespace testgame {
namespace {

using framework::GameState;

class SingleModeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::setQuiet(true); }

    // Clicks the cells in order, one frame each.
    static void play(TestClient& client, const std::vector<GridCoord>& cells) {
        // Each click gets a frame of its own, so the move is played and the turn has passed before
        // the next click; the cells in the list therefore belong to the seats in turn.
        for (GridCoord at : cells) {
            client.game().Click(at);
            client.frames(1);
        }
    }
};

TEST_F(SingleModeTest, WithoutNetworkEverySeatIsLocalAndAWholeGameIsPlayed) {
    TestClient client(1, /*withNetwork=*/false);
    client.loadGame({});
    TestGameManager& game = client.game();
    {
        auto scope = client.enter();
        EXPECT_TRUE(framework::GameManagerBase::offlineMode());
    }
    EXPECT_EQ(game.state, GameState::InGame);
    for (const framework::Pawn& p : game.allPawns) EXPECT_EQ(p.playerID, 0u);
    EXPECT_EQ(client.label("txt_name"), "");
    EXPECT_EQ(client.label("txt_current"), "甲方");

    // Seats 0, 1 and 0 move, which leaves seat 1 to move; myPawnID has to go along, as no other
    // client could play that seat.
    play(client, {{0, 0}, {0, 1}, {1, 0}});
    EXPECT_EQ(game.myPawnID, 1) << "the local seat follows the seat to move";
    EXPECT_EQ(client.label("txt_myChess"), "乙方");
    // Seat 1 takes (1,1), then seat 0 takes (2,0) and completes the bottom row. Drawing() prints
    // the highest y first, so that row is the last line.
    play(client, {{1, 1}, {2, 0}});

    EXPECT_EQ(client.model().Drawing(),
              "...\n"
              "11.\n"
              "000\n");
    EXPECT_EQ(game.state, GameState::Over);
    EXPECT_EQ(client.label("txt_result"), "甲方胜")
        << "every seat is local: the winning seat is named";
    EXPECT_EQ(game.progressRecorder.totalSteps(), 6) << "the start and five moves";
    EXPECT_TRUE(client.outbox().sent().empty());
}

TEST_F(SingleModeTest, FourSeatsTakeTurnsInSeatOrderToADraw) {
    TestClient client(1, false);
    client.loadGame(
        {.seats = 4, .size = {2, 2}, .type = online::ChessGameType::Vertical_4P_ChineseChess});
    // Four seats fill the four cells with one move each, so no seat gets a line and the full board
    // is a draw.
    play(client, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    EXPECT_EQ(client.model().Drawing(),
              "23\n"
              "01\n");
    EXPECT_EQ(client.game().state, GameState::Over);
    EXPECT_EQ(client.label("txt_result"), "平局");
}

TEST_F(SingleModeTest, TheMenusSingleModeCountsStepsReportsADrawWorthNothingAndLeaves) {
    TestClient client(7);
    client.login("alice");
    client.setRoom(makeRoom({7}));
    client.setOffline(true);
    client.loadGame({});
    play(client, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}});
    client.frames(1);

    // The fifth move ends the game, and its score report goes out before its step count; leaving
    // the room comes last. The index 4 below depends on this order.
    std::vector<std::string> expected = {
        "StepAddServerRpc",     "StepAddServerRpc", "StepAddServerRpc",      "StepAddServerRpc",
        "ScoreChangeServerRpc", "StepAddServerRpc", "UserLeaveRoomServerRpc"};
    EXPECT_EQ(client.callNames(), expected);
    const online::OutgoingCall& score = client.outbox().sent()[4];
    EXPECT_EQ(score.args.text(), R"({"0":"alice","1":9,"2":0,"3":0,"4":0,"5":1})");
    EXPECT_FALSE(client.rooms()->CurrentRoom());
}

}  // namespace
}  // namespace testgame
