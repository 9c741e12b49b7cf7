// The relay's part in the flow: what it sends, what it keeps for a game scene that is still
// loading, and what it drops.
#include "flow_fixture.h"
#include "framework/step_mark.h"

namespace testgame {
namespace {

using framework::GameState;
using online::ChessGameType;

// Index 1 is the second relayed message, as SetPawnOwner comes before GameStart. The mode travels
// as an object with a value__ field, and the message's own arguments travel as JSON text inside a
// string, so a receiver has to parse twice.
TEST_F(FlowTest, ARelayedMessageCarriesTheSenderTheModeTheNameAndTheCompactBag) {
    auto client = seat(1, makeRoom({1, 2}), {}, keepOrder(2));
    online::OutgoingCall start = callsNamed(*client, "SendMessageViaServerRpc").at(1);
    EXPECT_EQ(start.args.text(), R"({"0":1,"1":{"value__":9},"2":"GameStart","3":"{}"})");
    client->game().Click({1, 2});
    client->frames(1);
    // The placement carries column, row and seat: a click at column 1, row 2 by seat 0.
    EXPECT_EQ(relayedArgs(*client, "PlaceRpc"), R"({"0":1,"1":2,"2":0})");
    EXPECT_EQ(relayedArgs(*client, "NextPawnRpc"), "{}");
}

// The second client is built by hand instead of with seat(), because the messages must arrive
// after it has a room but before its game is loaded. Order matters on delivery: a placement ahead
// of the start would meet a game that is not running yet.
TEST_F(FlowTest, HeldMessagesAreDeliveredInOrderToEveryListener) {
    online::RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {}, keepOrder(2));
    first->game().Click({0, 0});
    first->frames(1);

    TestClient second(2);
    second.login("user2");
    second.setRoom(room);
    second.setOffline(false);
    second.receiveFrom(*first);  // start, the placement, the turn change and the step record
    second.loadGame({});
    EXPECT_EQ(second.model().Drawing(), "...\n...\n0..\n") << "the board view got its message too";
    EXPECT_EQ(second.game().currentPawnID, 1);
    // The recorder counts the start snapshot and the move, while the room counts moves only, hence
    // 2 here and 1 in the room.
    EXPECT_EQ(second.game().progressRecorder.totalSteps(), 2);
    EXPECT_EQ(second.rooms()->CurrentRoom()->totalSteps, 1);
}

// Three fates of a message without a game: one of mode None reaches its listeners at once, a game
// message without a room is dropped on arrival, and one with a room is held until a frame finds
// the room gone.
TEST_F(FlowTest, MessagesWithoutAGameOrARoomAreDroppedAndTheCountsAreNeverHeld) {
    TestClient client(2);
    int counts = 0;
    {
        auto scope = client.enter();
        online::ChessMessageManager::OnMessageReceived().subscribe(
            [&](ChessGameType t, const std::string& m, const online::NetworkParas&) {
                if (t == ChessGameType::None && m == "Query") ++counts;
            });
    }
    client.receive(ChessGameType::None, "Query", R"({"0":[]})");
    EXPECT_EQ(counts, 1);
    client.receive(ChessGameType::Loop_Go, "GameStart", "{}");
    EXPECT_TRUE(engine::Log::contains("no game and no room"));

    client.setRoom(makeRoom({1, 2}));
    client.receive(ChessGameType::Loop_Go, "SetPawnOwner", R"({"0":[0,1]})");
    client.rooms()->myRoom.reset();  // left before the game scene came
    client.frames(1);
    EXPECT_TRUE(engine::Log::contains("dropped 1 held messages"));
    client.setRoom(makeRoom({1, 2}));
    client.setOffline(false);
    client.loadGame({});
    EXPECT_EQ(client.game().state, GameState::Wait);
}

// Offline mode silences only the relay between clients; the step report to the server is still
// sent.
TEST_F(FlowTest, NothingIsRelayedInOfflineMode) {
    TestClient client(1);
    client.login("user1");
    client.setRoom(makeRoom({1}));
    client.setOffline(true);
    client.loadGame({});
    client.game().Click({0, 0});
    client.frames(1);
    EXPECT_TRUE(client.relayedNames().empty());
    EXPECT_EQ(callsNamed(client, "StepAddServerRpc").size(), 1u);
}

// Both seats are played from one client, since PlayMove takes seat 1's move although that seat
// belongs to client 2. This gives three snapshots, 0 to 2, for the replay to step through.
TEST_F(FlowTest, TheReplayShowsRecordedStepsAndRelaysNothing) {
    auto client = seat(1, makeRoom({1, 2}), {}, keepOrder(2));
    TestGameManager& game = client->game();
    auto scope = client->enter();
    game.PlayMove({0, 0});
    game.PlayMove({1, 1});
    game.GameOverDraw();
    client->frames(1);
    // Taken after a frame, so that the leave following the end is already counted and anything
    // more would come from the replay.
    size_t sent = client->outbox().sent().size();

    game.ReplayStart();
    EXPECT_EQ(game.state, GameState::Replay);
    EXPECT_EQ(client->model().Drawing(), "...\n...\n...\n");
    game.ReplayProgressButton(+1);
    EXPECT_EQ(client->model().Drawing(), "...\n...\n0..\n");
    EXPECT_EQ(game.lastProgressStep, 1);
    EXPECT_EQ(game.currentPawnID, 1);
    EXPECT_EQ(client->label("txt_current"), "乙方");
    EXPECT_EQ(framework::ColumnRowStepMark(client->model().currentMarks), "0|0");
    // The bar takes a position where 1 is the end, not a step number: it shows snapshot 2 with
    // both stones, where step 1 would show one.
    game.ReplayProgressBarUpdated(1);
    EXPECT_EQ(client->model().Drawing(), "...\n.1.\n0..\n");
    game.ReplayProgressButton(+1);
    EXPECT_EQ(game.lastProgressStep, 2) << "the last step stays";

    game.Click({2, 2});
    client->frames(1);
    EXPECT_EQ(client->model().Drawing(), "..0\n.1.\n0..\n")
        << "a move in replay changes only the board shown";
    EXPECT_EQ(game.progressRecorder.totalSteps(), 3);
    EXPECT_EQ(client->outbox().sent().size(), sent);
}

}  // namespace
}  // namespace testgame
