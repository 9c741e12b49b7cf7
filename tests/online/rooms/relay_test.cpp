// The game-message relay across the server: order, room mates only, forged or server-only
// messages dropped, and the test game played to its end by two clients.
#include "framework/game_manager_base.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/outbox.h"
#include "platform/net/network.h"
#include "platform/testing/driver.h"
#include "rooms_cluster.h"

namespace roomstest {
namespace {

using framework::GameState;
using testgame::GridCoord;

// Offers two ways to send: relay uses the client's own message manager, while rawRelay calls the
// server directly with whatever sender and mode the test chooses.
class Relay : public RoomsTest {
protected:
    // Seats clients first and first + 1 in a started two-seat room and waits until both play.
    void startGame(int first) {
        ASSERT_TRUE(requestRoom(first, key(), 2));
        // The first client's request must be answered before the second asks, so that the second
        // finds a waiting room with the same key.
        ASSERT_TRUE(awaitCalls(first, 1));
        ASSERT_TRUE(requestRoom(first + 1, key(), 2));
        ASSERT_TRUE(cluster_->stepUntil([&] {
            return game(first) && game(first + 1) && game(first)->state == GameState::InGame &&
                   game(first + 1)->state == GameState::InGame;
        }));
    }
    void relay(int i, const std::string& name, const online::NetworkParas& p = {}) {
        // The send function is static and takes no client, so it has to run inside client i's
        // context.
        cluster_->in(client(i),
                     [&] { online::ChessMessageManager::SendMessageToRoomPlayer(name, p); });
    }
    // A relay call sent by hand, as a modified client could.
    void rawRelay(int i, ClientId sender, ChessGameType type, const std::string& name,
                  const std::string& text) {
        // Sender and mode are plain arguments here, which lets a test state values that do not
        // belong to the sending client.
        client(i).service<online::Outbox>().send("SendMessageViaServerRpc", sender, type, name,
                                                 text);
    }
    bool myTurn(int i) {
        return cluster_->in(client(i), [&] { return game(i)->IsMyTurn(); });
    }
    // The model is looked up on each call and dereferenced, so client i must have its game scene
    // loaded.
    testgame::TestModelManager& model(int i) {
        return *client(i).findObjectOfType<testgame::TestModelManager>();
    }
};

TEST_F(Relay, AHundredMessagesArriveInOrderAtTheRoomMateOnly) {
    addClients(4);
    startGame(0);
    // The second running room would reveal a message that leaks from one room into another.
    startGame(2);
    // All hundred are sent without a frame in between. The number shows the order and the flag its
    // parity: message 3 must arrive as {"0":3,"1":false}.
    for (int n = 0; n < 100; ++n) relay(0, "Echo", online::NetworkParas::of(n, n % 2 == 0));
    ASSERT_TRUE(cluster_->stepUntil([&] { return messagesNamed(1, "Echo").size() == 100; }));
    // Extra frames give a duplicate or a stray copy time to arrive before the exact count and the
    // empty lists are checked.
    settle();
    std::vector<ReceivedMessage> got = messagesNamed(1, "Echo");
    ASSERT_EQ(got.size(), 100u);
    for (int n = 0; n < 100; ++n) {
        EXPECT_EQ(got[n].type, kGame);
        EXPECT_EQ(got[n].paras, "{\"0\":" + std::to_string(n) +
                                    ",\"1\":" + (n % 2 == 0 ? "true" : "false") + "}");
    }
    EXPECT_TRUE(messagesNamed(0, "Echo").empty()) << "nothing comes back to the sender";
    EXPECT_TRUE(messagesNamed(2, "Echo").empty());
    EXPECT_TRUE(messagesNamed(3, "Echo").empty());
}

TEST_F(Relay, TheServerForwardsEveryMessageInTheFrameThatReadsIt) {
    addClients(2);
    startGame(0);
    // Lets the traffic of the game's start drain, so that the frames below carry the two test
    // messages.
    settle();
    relay(0, "Echo", online::NetworkParas::of(1));
    relay(0, "Echo", online::NetworkParas::of(2));
    // One frame each, in the order sender, server, receiver. Waiting with stepUntil would hide a
    // server that forwards one message per frame.
    client(0).runFrame();  // the sender's frame: both leave
    cluster_->server().runFrame();
    client(1).runFrame();
    std::vector<ReceivedMessage> got = messagesNamed(1, "Echo");
    ASSERT_EQ(got.size(), 2u) << "both forwarded in the server's one frame";
    EXPECT_EQ(got[0].paras, R"({"0":1})");
    EXPECT_EQ(got[1].paras, R"({"0":2})");
}

TEST_F(Relay, ForgedSendersServerOnlyMessagesAndClientsInNoRoomAreDropped) {
    addClients(3);
    startGame(0);
    // Client 0 shares a room with client 1, so a server that believed the stated sender would
    // deliver this to client 1.
    rawRelay(2, id(0), kGame, "Forged", "{}");                         // names another client
    rawRelay(0, id(0), ChessGameType::None, "Echo", "{}");             // no mode
    rawRelay(0, id(0), kGame, "Query", R"({"0":"forged"})");           // the server's own broadcast
    rawRelay(0, id(0), static_cast<ChessGameType>(40), "Echo", "{}");  // no such mode
    rawRelay(2, id(2), kGame, "Lonely", "{}");                         // in no room
    // A valid message sent last by client 0: relayed messages keep their order, so its arrival
    // shows that the server has already handled client 0's earlier ones.
    rawRelay(0, id(0), kGame, "Real", "{}");
    ASSERT_TRUE(cluster_->stepUntil([&] { return !messagesNamed(1, "Real").empty(); }));
    settle();
    EXPECT_TRUE(messagesNamed(1, "Forged").empty());
    EXPECT_TRUE(messagesNamed(1, "Echo").empty());
    EXPECT_TRUE(messagesNamed(1, "Lonely").empty());
    // Real broadcasts of this name reach client 1 as well, so the text is compared instead of
    // expecting none.
    for (const ReceivedMessage& m : messagesNamed(1, "Query"))
        EXPECT_NE(m.paras, R"({"0":"forged"})");
    EXPECT_TRUE(cluster_->serverNetwork().isServer()) << "the server is still serving";
}

TEST_F(Relay, TwoClientsPlayTheTestGameToItsEndAcrossTheServer) {
    addClients(2);
    startGame(0);
    // Seat 0 fills the bottom row, seat 1 plays above it; whoever holds seat 0 wins.
    std::vector<std::vector<GridCoord>> plans = {{{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}}};
    // Counts the moves made per seat, which is also the index of that seat's next planned cell.
    std::vector<std::size_t> played(2, 0);
    // Seats need not follow client numbers, so the winner is found by who owns the first pawn.
    int winner = game(0)->allPawns[0].playerID == id(0) ? 0 : 1;
    // The seats alternate 0, 1, 0, 1, 0: the fifth move is seat 0's third cell and completes the
    // bottom row.
    for (int move = 0; move < 5; ++move) {
        int mover = myTurn(0) ? 0 : 1;
        ASSERT_TRUE(myTurn(mover)) << "move " << move;
        int seat = game(mover)->currentPawnID;
        game(mover)->Click(plans[seat][played[seat]++]);
        int other = 1 - mover;
        // Equal boards alone are not enough: the next pass reads whose turn it is, so the other
        // client must also have the turn or see the game over.
        ASSERT_TRUE(cluster_->stepUntil([&] {
            return model(other).Drawing() == model(mover).Drawing() &&
                   (myTurn(other) || game(other)->state == GameState::Over);
        })) << "move "
            << move;
    }
    ASSERT_TRUE(cluster_->stepUntil(
        [&] { return game(0)->state == GameState::Over && game(1)->state == GameState::Over; }));
    // The drawing starts with the top row, so y = 0 is the last line. Digits are seat numbers and
    // dots are free cells.
    EXPECT_EQ(model(0).Drawing(),
              "...\n"
              "11.\n"
              "000\n");
    EXPECT_EQ(model(1).Drawing(), model(0).Drawing());
    EXPECT_EQ(cluster_->driver(winner).text("txt_result"), "You win!");
    EXPECT_NE(cluster_->driver(1 - winner).text("txt_result"), "You win!");

    // The score rows are read after the room has closed. The winner gains one point and the loser
    // drops to minus one.
    ASSERT_TRUE(cluster_->stepUntil([&] { return serverRooms().empty(); }))
        << "both left with the game's end";
    EXPECT_FALSE(currentRoom(0));
    EXPECT_FALSE(currentRoom(1));
    online::UserGameScore won = scoreRow("user" + std::to_string(winner));
    online::UserGameScore lost = scoreRow("user" + std::to_string(1 - winner));
    EXPECT_EQ(won.score, 1);
    EXPECT_EQ(won.win, 1);
    EXPECT_EQ(lost.score, -1);
    EXPECT_EQ(lost.lose, 1);
}

}  // namespace
}  // namespace roomstest
