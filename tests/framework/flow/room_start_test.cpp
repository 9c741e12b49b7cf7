// The start of a room game: the seat draw of room slot 0, the start messages and their order,
// a waiting client that receives them early, and relayed start messages that come twice, late
// or malformed.
#include "flow_fixture.h"

namespace testgame {
namespace {

using framework::GameState;
using online::ChessGameType;

// draws are the numbers the random source hands out, one per move of the shuffle. owners is
// indexed by seat and holds room slots, so {1, 0} means that seat 0 belongs to slot 1.
struct DrawCase {
    int seats;
    std::vector<int> draws;
    std::vector<int> owners;
};

void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.seats << " seats";
}

class SeatDrawTest : public FlowTest, public ::testing::WithParamInterface<DrawCase> {};

// The list starts as the slots in order, and each of the ten draws moves the slot with that number
// to the end. The result is therefore sorted by each slot's last draw, with slots never drawn in
// front. For three seats, slot 0 is last drawn seventh, slot 1 eighth and slot 2 tenth, which
// gives [0,1,2].
TEST_P(SeatDrawTest, TenMovesOfADrawnEntryToTheEnd) {
    const DrawCase& c = GetParam();
    std::vector<std::uint64_t> players;
    for (int i = 0; i < c.seats; ++i) players.push_back(static_cast<std::uint64_t>(10 + i));
    auto client = seat(10, makeRoom(players), {.seats = c.seats}, c.draws);
    std::string owners = "[";
    for (size_t i = 0; i < c.owners.size(); ++i)
        owners += (i ? "," : "") + std::to_string(c.owners[i]);
    EXPECT_EQ(relayedArgs(*client, "SetPawnOwner"), R"({"0":)" + owners + "]}");
    // Checks the seats through to the accounts: with owners {3, 2, 1, 0}, seat 0 belongs to slot 3
    // and so to player 13.
    for (int i = 0; i < c.seats; ++i) {
        const framework::Pawn& p = client->game().allPawns[static_cast<size_t>(i)];
        EXPECT_EQ(p.index, i);
        EXPECT_EQ(p.playerIndexInRoom, c.owners[static_cast<size_t>(i)]);
        EXPECT_EQ(p.playerID, players[static_cast<size_t>(c.owners[static_cast<size_t>(i)])]);
    }
}

// The two-seat cases ending in {1, 0} show that a draw names a slot and not a position. With ten
// zeros, moving whatever stands first would swap the pair ten times and end at [0,1]; moving slot
// 0 leaves it last however often it is repeated.
INSTANTIATE_TEST_SUITE_P(Draws, SeatDrawTest,
                         ::testing::Values(DrawCase{1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0}},
                                           DrawCase{2, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1}},
                                           DrawCase{2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0}},
                                           DrawCase{2, {0, 1, 1, 1, 1, 1, 1, 1, 1, 0}, {1, 0}},
                                           DrawCase{3, {0, 1, 0, 2, 1, 0, 0, 1, 2, 2}, {0, 1, 2}},
                                           DrawCase{
                                               4, {3, 2, 1, 0, 0, 0, 0, 0, 0, 0}, {3, 2, 1, 0}}));

// The client is built by hand because the transport has to be in place before the game loads, as
// the start messages leave during loading. The transport reads the game at the moment of each
// send, so every entry joins the message name, the state as a number and the account in seat 1.
// Comparing the whole list also shows that nothing else was sent.
TEST_F(FlowTest, SlotZeroAppliesThenRelaysTheOwnersBeforeTheStart) {
    auto first = std::make_unique<TestClient>(1);
    std::vector<std::string> statesAtSend;
    first->outbox().setTransport([&](const online::OutgoingCall& call) {
        statesAtSend.push_back(call.args.getString(2).value_or("") + ":" +
                               std::to_string(static_cast<int>(first->game().state)) + ":" +
                               std::to_string(first->game().allPawns[1].playerID));
    });
    auto draws = std::make_unique<ScriptedRandom>();
    draws->ints = keepOrder(2);
    first->world().setRandom(std::move(draws));
    first->login("user1");
    first->setRoom(makeRoom({1, 2}));
    first->setOffline(false);
    first->loadGame({});

    // Owners set (seat 1 held by client 2) before "SetPawnOwner" left; in game before "GameStart".
    EXPECT_EQ(statesAtSend, (std::vector<std::string>{"SetPawnOwner:0:2", "GameStart:1:2"}));
    EXPECT_EQ(relayedArgs(*first, "GameStart"), "{}");
    EXPECT_EQ(first->game().progressRecorder.totalSteps(), 1)
        << "the first snapshot is taken locally";
    EXPECT_EQ(first->label("txt_name"), "player0");
    EXPECT_EQ(first->label("txt_current"), "甲方");
    EXPECT_EQ(first->label("txt_myChess"), "甲方");
}

// Client 2 sits in slot 1, so it neither draws seats nor starts the game. Until the messages come
// it sends nothing and takes no snapshot, however many frames pass.
TEST_F(FlowTest, AWaitingClientDoesNothingUntilTheStartMessagesArrive) {
    auto second = seat(2, makeRoom({1, 2}));
    second->frames(30);
    EXPECT_EQ(second->game().state, GameState::Wait);
    EXPECT_TRUE(second->outbox().sent().empty());
    EXPECT_EQ(second->game().progressRecorder.totalSteps(), 0);
}

// Both messages must be kept and in order, since the start relies on the owners being set. The
// swapped list makes the result visible: client 2 gets seat 0 and with it the first turn, and
// client 1 gets seat 1.
TEST_F(FlowTest, StartMessagesThatArriveBeforeTheSceneAreAppliedInOrderOnceItListens) {
    online::RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // owners [1, 0]

    TestClient second(2);
    second.login("user2");
    second.setRoom(room);
    second.setOffline(false);
    second.receiveFrom(*first);  // still in the menu: the relay keeps both
    second.loadGame({});

    EXPECT_EQ(second.game().state, GameState::InGame);
    EXPECT_EQ(second.game().myPawnID, 0) << "seat 0 belongs to room slot 1";
    EXPECT_EQ(second.game().allPawns[1].playerID, 1u);
    EXPECT_EQ(second.game().progressRecorder.totalSteps(), 1);
    EXPECT_EQ(second.label("txt_myChess"), "甲方");
    // The name follows the room slot and not the seat: slot 1 is player1 although it plays seat 0.
    EXPECT_EQ(second.label("txt_name"), "player1");
    auto scope = second.enter();
    EXPECT_TRUE(second.game().IsMyTurn());
}

// The late owner list is the reverse of the one applied, so accepting it would move client 2 from
// seat 1 to seat 0. The move made before it gives a repeated start something to disturb: the
// stone, the turn and the two snapshots must all stay.
TEST_F(FlowTest, ARepeatedOrLateStartChangesNothing) {
    online::RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {}, keepOrder(2));
    auto second = seat(2, room);
    second->receiveFrom(*first);
    second->frames(1);
    first->game().Click({0, 0});
    first->frames(1);
    second->receiveFrom(*first);
    ASSERT_EQ(second->game().currentPawnID, 1);

    second->receive(ChessGameType::Loop_Go, "SetPawnOwner", R"({"0":[1,0]})");
    second->receive(ChessGameType::Loop_Go, "GameStart", "{}");

    EXPECT_EQ(second->game().myPawnID, 1);
    EXPECT_EQ(second->game().allPawns[0].playerID, 1u);
    EXPECT_EQ(second->game().currentPawnID, 1);
    EXPECT_EQ(second->game().progressRecorder.totalSteps(), 2);
    EXPECT_EQ(second->model().Drawing(), "...\n...\n0..\n");
    EXPECT_TRUE(engine::Log::contains("dropped SetPawnOwner"));
    EXPECT_TRUE(engine::Log::contains("dropped GameStart"));
}

// No start has arrived, so the game is still waiting and the first list alone must block the
// second. Under [1,0] seat 0 belongs to player 2; the second list would have given it to player 1.
TEST_F(FlowTest, ASecondOwnerListWhileWaitingIsDropped) {
    auto second = seat(2, makeRoom({1, 2}));
    second->receive(ChessGameType::Loop_Go, "SetPawnOwner", R"({"0":[1,0]})");
    second->receive(ChessGameType::Loop_Go, "SetPawnOwner", R"({"0":[0,1]})");
    second->frames(1);
    EXPECT_EQ(second->game().allPawns[0].playerID, 2u);
    EXPECT_EQ(second->game().myPawnID, 0);
}

// paras is the raw text of the message's arguments, so a case can hold text that is not valid
// JSON.
struct BadMessage {
    const char* name;
    const char* paras;
};

class MalformedMessageTest : public FlowTest, public ::testing::WithParamInterface<BadMessage> {};

// The bad message comes twice, once while the client waits and once in the running game. The first
// must leave no trace that blocks the real start: a refused owner list, for instance, may not
// count as the list already received. The second must not change seats, pawns, board or state.
TEST_P(MalformedMessageTest, IsDroppedWithALogLineAndChangesNothing) {
    online::RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {}, keepOrder(2));
    auto second = seat(2, room);
    second->receive(ChessGameType::Loop_Go, GetParam().name, GetParam().paras);
    second->receiveFrom(*first);
    second->frames(1);
    second->receive(ChessGameType::Loop_Go, GetParam().name, GetParam().paras);

    const TestGameManager& game = second->game();
    EXPECT_EQ(game.state, GameState::InGame) << "the valid start still works";
    EXPECT_EQ(game.allPawns[0].playerID, 1u);
    EXPECT_EQ(game.allPawns[1].playerID, 2u);
    EXPECT_EQ(game.DeadPawnCount(), 0);
    EXPECT_EQ(second->model().Drawing(), "...\n...\n...\n");
    EXPECT_TRUE(engine::Log::contains("dropped")) << GetParam().name << " " << GetParam().paras;
}

// The room has two seats and the board three columns, which sets the limits: an owner list needs
// exactly two entries from 0 to 1, and seats 2, 5 and 7 and column 3 do not exist. Other cases
// have a missing argument or the wrong type, such as 1 for a flag, 1.5 for a seat or text for a
// number. The last two fail as a whole, one being an array and one not JSON.
INSTANTIATE_TEST_SUITE_P(
    Messages, MalformedMessageTest,
    ::testing::Values(
        BadMessage{"SetPawnOwner", R"({"0":[0]})"}, BadMessage{"SetPawnOwner", R"({"0":[0,2]})"},
        BadMessage{"SetPawnOwner", R"({"0":[-1,0]})"}, BadMessage{"SetPawnOwner", R"({"0":"0,1"})"},
        BadMessage{"SetPawnOwner", "{}"}, BadMessage{"PawnDeadRpc", R"({"0":2})"},
        BadMessage{"PawnDeadRpc", R"({"0":-1})"}, BadMessage{"PawnDeadRpc", R"({"0":"1"})"},
        BadMessage{"GameOverRpc", R"({"0":5,"1":false})"}, BadMessage{"GameOverRpc", R"({"0":0})"},
        BadMessage{"GameOverRpc", R"({"0":0,"1":1})"},
        BadMessage{"GameOverWinParaRpc", R"({"0":2})"},
        BadMessage{"GameOverWinParaRpc", R"({"0":1.5})"},
        BadMessage{"PlaceRpc", R"({"0":3,"1":0,"2":0})"},
        BadMessage{"PlaceRpc", R"({"0":0,"1":0,"2":7})"}, BadMessage{"GameStart", "[1,2]"},
        BadMessage{"NextPawnRpc", "not json"}));

// Each round sends a turn change and a placement that would be valid for this game if its mode
// matched and the client were online.
TEST_F(FlowTest, MessagesOfAnotherModeOrInOfflineModeAreIgnored) {
    online::RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {}, keepOrder(2));
    auto second = seat(2, room);
    second->receiveFrom(*first);
    second->frames(1);
    second->receive(ChessGameType::Go_12, "NextPawnRpc", "{}");
    second->receive(ChessGameType::Go_12, "PlaceRpc", R"({"0":0,"1":0,"2":0})");
    // Checked between the rounds as well, because with two seats a turn change accepted in both
    // would lead back to seat 0 and look like none.
    EXPECT_EQ(second->game().currentPawnID, 0);
    second->setOffline(true);
    second->receive(ChessGameType::Loop_Go, "NextPawnRpc", "{}");
    second->receive(ChessGameType::Loop_Go, "PlaceRpc", R"({"0":0,"1":0,"2":0})");
    EXPECT_EQ(second->game().currentPawnID, 0);
    EXPECT_EQ(second->model().Drawing(), "...\n...\n...\n");
}

}  // namespace
}  // namespace testgame
