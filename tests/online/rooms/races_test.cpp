// Requests that cross on the network, each made to happen every time by holding one client's
// frames while the server handles what another client sent: a cancel that crosses the room's
// start, a cancel that crosses the computer fill-in, and a new game's start messages that reach
// a client whose old game scene is still loaded. Afterwards every client is either in the menu
// or in a started game with the same board and seats as the other players of its room.
#include <algorithm>

#include "framework/game_manager_base.h"
#include "online/chess_room_manager.h"
#include "online/computer_account_pool.h"
#include "online/computer_accounts.h"
#include "online/db_manager.h"
#include "online/menu.h"
#include "platform/ui/widgets.h"
#include "rooms_cluster.h"

namespace roomstest {
namespace {

using framework::GameState;
using online::UserLeaveRoomReason;
using Strings = std::vector<std::string>;

class Races : public RoomsTest {
protected:
    // One frame of the server and of every client but `held`, the clock advanced by `seconds`;
    // what the server sends to the held client waits in its socket.
    void stepHolding(int held, double seconds = onlinetest::OnlineCluster::kFrameSeconds) {
        cluster_->clock().advance(seconds);
        cluster_->server().runFrame();
        for (int i = 0; i < cluster_->clientCount(); ++i)
            if (i != held) client(i).runFrame();
    }
    bool stepHoldingUntil(int held, const std::function<bool()>& done,
                          double seconds = onlinetest::OnlineCluster::kFrameSeconds) {
        for (int n = 0; n < 600; ++n) {
            if (done()) return true;
            stepHolding(held, seconds);
        }
        return done();
    }
    // What the matching panel's cancel button does.
    void cancel(int i) {
        cluster_->in(client(i), [&] {
            cluster_->rooms(i).LocalUserLeaveRoom(UserLeaveRoomReason::QuitMatch);
        });
    }
    bool received(int i, const std::string& call) {
        Strings names = callNames(i);
        return std::find(names.begin(), names.end(), call) != names.end();
    }
    bool inMenu(int i) { return client(i).activeScene().buildIndex == 1 && !currentRoom(i); }
    bool playing(int i) { return game(i) && game(i)->state == GameState::InGame; }
    std::string board(int i) {
        return client(i).findObjectOfType<testgame::TestModelManager>()->Drawing();
    }
    std::vector<ClientId> seats(int i) {
        std::vector<ClientId> out;
        for (const framework::Pawn& p : game(i)->allPawns) out.push_back(p.playerID);
        return out;
    }

    // Every client is in the menu, holding no seat on the server, or plays the started room
    // the server holds it in, with the board and seats of every other player of that room.
    void expectEachInTheMenuOrInOneGame() {
        for (int i = 0; i < cluster_->clientCount(); ++i) {
            SCOPED_TRACE("client " + std::to_string(i));
            if (inMenu(i)) {
                EXPECT_FALSE(serverRoomOf(i)) << "a client in the menu holds no seat";
                continue;
            }
            ASSERT_TRUE(playing(i)) << "neither in the menu nor playing: " << sceneOf(i);
            const RoomInfo* held = serverRoomOf(i);
            ASSERT_TRUE(held) << "the server does not hold the client in a room";
            EXPECT_EQ(held->roomState, RoomState::Start);
            ASSERT_TRUE(currentRoom(i));
            EXPECT_EQ(currentRoom(i)->roomID, held->roomID);
            for (int j = 0; j < cluster_->clientCount(); ++j) {
                if (j == i || std::count(held->players.begin(), held->players.end(), id(j)) == 0)
                    continue;
                ASSERT_TRUE(playing(j)) << "room mate " << j << " does not play";
                EXPECT_EQ(board(j), board(i));
                EXPECT_EQ(seats(j), seats(i));
            }
        }
    }
    void expectScores(const std::map<std::string, int>& scores) {
        for (const auto& [name, score] : scores) EXPECT_EQ(scoreRow(name).score, score) << name;
    }
    // Long enough for any start check of a game scene to have run.
    void outlastTheStartCheck() { runFor(online::ChessRoomManager::kGameStartTimeoutSeconds + 1); }
};

TEST_F(Races, ACancelThatCrossesTheStartClosesTheRoomAndBothPlayersStayInTheMenu) {
    addClients(3);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    // The server seats B and starts the room before A's cancel leaves A.
    ASSERT_TRUE(
        stepHoldingUntil(0, [&] { return serverRooms()[0].roomState == RoomState::Start; }));
    cancel(0);
    ASSERT_TRUE(cluster_->stepUntil([&] { return serverRooms().empty() && inMenu(1); }));
    outlastTheStartCheck();
    EXPECT_TRUE(received(0, "GameStartClientRpc")) << "the start did reach A after its cancel";
    EXPECT_TRUE(inMenu(0)) << "A ignores the start of the room it left";
    EXPECT_EQ(callNames(1).back(), "ForceLeaveRoomClientRpc");
    expectEachInTheMenuOrInOneGame();
    expectScores({{"user0", 0}, {"user1", 0}});

    // The key matches again: B and a third player share a new room and play the same game.
    ASSERT_TRUE(requestRoom(2, key(), 2));
    ASSERT_TRUE(awaitCalls(2, 1));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    ASSERT_TRUE(cluster_->stepUntil([&] { return playing(1) && playing(2); }));
    settle();
    expectEachInTheMenuOrInOneGame();
}

TEST_F(Races, ACancelThatCrossesTheFillInEndsTheComputerGameWithoutScores) {
    ASSERT_EQ(online::AddComputerAccounts(cluster_->dataFolder(), {"BotA"}), 1);
    addClients(1);
    ASSERT_TRUE(requestRoom(0, key(TimeLimitType::t_10min_60s), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    // The fill-in runs while A's cancel is still on its way.
    ASSERT_TRUE(stepHoldingUntil(
        0, [&] { return serverRooms()[0].roomState == RoomState::Start; }, 0.25));
    cancel(0);
    ASSERT_TRUE(cluster_->stepUntil([&] { return serverRooms().empty(); }));
    outlastTheStartCheck();
    EXPECT_TRUE(received(0, "StartGameWithAIClientRpc"));
    EXPECT_TRUE(inMenu(0));
    expectEachInTheMenuOrInOneGame();
    expectScores({{"user0", 0}, {"BotA", 0}});
    EXPECT_TRUE(cluster_->serverAccounts().Pool()->aiInGame().empty())
        << "the computer is free for the next room";
}

TEST_F(Races, AStartThatReachesAnOldGameSceneIsKeptForTheNewOne) {
    addClients(3);
    // Two players play; the one to move surrenders and both leave with the game's end. The
    // other, B, stays in its scene; C is the third player.
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    ASSERT_TRUE(cluster_->stepUntil([&] { return playing(0) && playing(1); }));
    const int loser = cluster_->in(client(0), [&] { return game(0)->IsMyTurn(); }) ? 0 : 1;
    const int b = 1 - loser, c = 2;
    cluster_->in(client(loser), [&] { game(loser)->OnLoseClick(); });
    ASSERT_TRUE(cluster_->stepUntil([&] { return serverRooms().empty(); }));
    ASSERT_EQ(game(b)->state, GameState::Over);
    client(loser).loadScene(1);  // as a game panel's back button does

    // C waits in a new room; B joins it from its old scene, and C starts the game before B
    // has read the start of the room.
    ASSERT_TRUE(requestRoom(c, key(), 2));
    ASSERT_TRUE(awaitCalls(c, 1));
    cluster_->advance(1.1);
    ASSERT_TRUE(requestRoom(b, key(), 2));
    ASSERT_TRUE(stepHoldingUntil(b, [&] { return playing(c); }));
    ASSERT_EQ(cluster_->rooms(c).MyIndexInRoom(), 0) << "C holds seat 0 and so sends the start";
    ASSERT_TRUE(cluster_->stepUntil([&] { return playing(b); }))
        << "B's new scene got the start messages";
    settle();
    expectEachInTheMenuOrInOneGame();
}

TEST_F(Races, AGameSceneThatGetsNoStartReturnsToTheMenuAndTheRoomCloses) {
    addClients(2);
    // A holds seat 0 but plays as in single mode, so its start never reaches B.
    cluster_->in(client(0), [] { framework::GameManagerBase::setOfflineMode(true); });
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    ASSERT_TRUE(cluster_->stepUntil([&] { return playing(0) && game(1); }));
    runFor(online::ChessRoomManager::kGameStartTimeoutSeconds - 1);
    EXPECT_EQ(game(1)->state, GameState::Wait) << "B still waits for its start";

    runFor(2);
    ASSERT_TRUE(cluster_->stepUntil([&] { return inMenu(0) && inMenu(1); }));
    EXPECT_TRUE(serverRooms().empty());
    settle();
    online::Menu* menu = client(1).findObjectOfType<online::Menu>();
    ASSERT_TRUE(menu && menu->panel_info->isShown()) << "B is told";
    EXPECT_EQ(menu->panel_info->gameObject().getComponentInChildren<engine::Label>(true)->text,
              "The game did not start; back to the menu");
    expectEachInTheMenuOrInOneGame();
    expectScores({{"user0", 0}, {"user1", 0}});
}

}  // namespace
}  // namespace roomstest
