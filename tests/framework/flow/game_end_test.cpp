// The end of a game: the three end forms apply once per client, the score each client reports,
// surrender, the leave after the frame's messages, and a whole game between two clients.
#include "flow_fixture.h"

namespace testgame {
namespace {

using framework::GameState;
using online::ChessGameType;
using online::RoomInfo;

// Each way of ending goes through a direct call on the game manager, not through a received
// message. Surrender takes the button handler, so the turn check in OnLoseClick applies to it as
// well.
enum class Outcome { Win, Loss, Draw, Surrender };

// One ScoreChangeServerRpc call without its mode argument. The defaulted equality compares every
// field, so comparing two vectors of reports checks their number, order and content in one step.
struct Report {
    std::string name;
    int change, win, lose, draw;
    bool operator==(const Report&) const = default;
};

// Makes a failed comparison readable: user1(2,1,0,0) is a gain of two points with one win, no loss
// and no draw.
std::ostream& operator<<(std::ostream& out, const Report& r) {
    return out << r.name << "(" << r.change << "," << r.win << "," << r.lose << "," << r.draw
               << ")";
}

// players and levels run in parallel in room-slot order; levels may stay empty, as in four_seats.
// An empty reports list means that no score call may be sent, not that the calls go unchecked.
struct ScoreCase {
    const char* what;
    std::vector<std::uint64_t> players;  // the local client is 1
    std::vector<int> levels;
    bool isMini;
    Outcome outcome;
    std::vector<Report> reports;
};

std::ostream& operator<<(std::ostream& out, const ScoreCase& c) {
    return out << c.what;
}

class ScoreTableTest : public FlowTest, public ::testing::WithParamInterface<ScoreCase> {};

// Brings the game to InGame, ends it once with the case's outcome and compares the score calls
// sent up to that moment. One more frame then has to produce the leave, also in the cases that
// report no score.
TEST_P(ScoreTableTest, ReportsTheLocalAccountAndTheComputerSeat) {
    const ScoreCase& c = GetParam();
    RoomInfo room = makeRoom(c.players, c.levels, online::TimeLimitType::NoLimit,
                             ChessGameType::Loop_Go, c.isMini);
    auto client = seat(1, room, {.seats = static_cast<int>(c.players.size())},
                       keepOrder(static_cast<int>(c.players.size())));
    // Room slot 0 starts the game by itself while loading, so only second_slot_lower_win gets
    // here. Its room is {2, 1}: the local client sits in slot 1 and must be sent the start. The
    // owner list [1,0] gives seat 0 to slot 1, which makes seat 0 the local seat in this case too.
    if (client->game().state == GameState::Wait) {
        client->receive(ChessGameType::Loop_Go, "SetPawnOwner",
                        c.players[0] == 1 ? R"({"0":[0,1]})" : R"({"0":[1,0]})");
        client->receive(ChessGameType::Loop_Go, "GameStart", "{}");
        client->frames(1);
    }
    TestGameManager& game = client->game();
    ASSERT_EQ(game.state, GameState::InGame);
    {
        auto scope = client->enter();
        // The outcomes that name a seat all name seat 0, so it has to be the local one. It must
        // also be the seat to move, because OnLoseClick does nothing on another seat's turn.
        game.myPawnID = game.currentPawnID = 0;
        switch (c.outcome) {
            case Outcome::Win:
                game.GameOverWinPara(0);
                break;
            case Outcome::Loss:
                game.GameOver(0, false);
                break;
            case Outcome::Surrender:
                game.OnLoseClick();
                break;
            case Outcome::Draw:
                game.GameOverDraw();
                break;
        }
    }
    std::vector<Report> reports;
    // The arguments are read by position: name, mode, change, win, lose, draw. Each read is
    // dereferenced at once, so the loop relies on every call carrying all six with the right type.
    for (const online::OutgoingCall& call : callsNamed(*client, "ScoreChangeServerRpc")) {
        EXPECT_EQ(call.args.getInt(1), static_cast<int>(ChessGameType::Loop_Go));
        reports.push_back({*call.args.getString(0), *call.args.getInt(2), *call.args.getInt(3),
                           *call.args.getInt(4), *call.args.getInt(5)});
    }
    // Order counts here: the local account is reported first, the computer seat second.
    EXPECT_EQ(reports, c.reports);
    // The leave is not part of the end itself but follows in a frame, so it is counted only after
    // one more has run.
    client->frames(1);
    EXPECT_EQ(callsNamed(*client, "UserLeaveRoomServerRpc").size(), 1u)
        << "the room is left in any case";
    EXPECT_FALSE(client->rooms()->CurrentRoom());
}

// In the cases below the computer sits in slot 1 and is reported under the name player1.
constexpr std::uint64_t kAI = RoomInfo::aiID;

// The change is 1, or 2 when the lower level beats the higher. Level 5 beating a computer of level
// 7 gives user1 +2 and player1 -2, while losing to it costs only 1; level 7 losing to level 5
// costs 2. A draw changes nothing whatever the levels. The computer's mirrored result is reported
// along with the local one, but a human opponent's is not. One seat counts as a draw even after a
// win or loss, and four seats report nothing. Level 24 reports nothing on the mini board, yet does
// on the full one.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScoreTableTest,
    ::testing::Values(
        ScoreCase{"humans_equal_win", {1, 2}, {5, 5}, false, Outcome::Win, {{"user1", 1, 1, 0, 0}}},
        ScoreCase{
            "humans_equal_loss", {1, 2}, {5, 5}, false, Outcome::Loss, {{"user1", -1, 0, 1, 0}}},
        ScoreCase{"humans_draw", {1, 2}, {5, 9}, false, Outcome::Draw, {{"user1", 0, 0, 0, 1}}},
        ScoreCase{
            "second_slot_lower_win", {2, 1}, {9, 3}, false, Outcome::Win, {{"user1", 2, 1, 0, 0}}},
        ScoreCase{"computer_higher_win",
                  {1, kAI},
                  {5, 7},
                  false,
                  Outcome::Win,
                  {{"user1", 2, 1, 0, 0}, {"player1", -2, 0, 1, 0}}},
        ScoreCase{"computer_lower_loss",
                  {1, kAI},
                  {7, 5},
                  false,
                  Outcome::Loss,
                  {{"user1", -2, 0, 1, 0}, {"player1", 2, 1, 0, 0}}},
        ScoreCase{"computer_equal_win",
                  {1, kAI},
                  {5, 5},
                  false,
                  Outcome::Win,
                  {{"user1", 1, 1, 0, 0}, {"player1", -1, 0, 1, 0}}},
        ScoreCase{"computer_higher_loss",
                  {1, kAI},
                  {5, 7},
                  false,
                  Outcome::Loss,
                  {{"user1", -1, 0, 1, 0}, {"player1", 1, 1, 0, 0}}},
        ScoreCase{"computer_surrender_as_loss",
                  {1, kAI},
                  {7, 5},
                  false,
                  Outcome::Surrender,
                  {{"user1", -2, 0, 1, 0}, {"player1", 2, 1, 0, 0}}},
        ScoreCase{"computer_draw",
                  {1, kAI},
                  {5, 7},
                  false,
                  Outcome::Draw,
                  {{"user1", 0, 0, 0, 1}, {"player1", 0, 0, 0, 1}}},
        ScoreCase{"mini_board_at_level_24", {1, kAI}, {24, 5}, true, Outcome::Win, {}},
        ScoreCase{
            "mini_board_at_level_23", {1, 2}, {23, 5}, true, Outcome::Win, {{"user1", 1, 1, 0, 0}}},
        ScoreCase{
            "level_24_full_board", {1, 2}, {24, 5}, false, Outcome::Loss, {{"user1", -2, 0, 1, 0}}},
        ScoreCase{"one_seat", {1}, {3}, false, Outcome::Win, {{"user1", 0, 0, 0, 1}}},
        ScoreCase{"one_seat_loss", {1}, {3}, false, Outcome::Loss, {{"user1", 0, 0, 0, 1}}},
        ScoreCase{"four_seats", {1, 2, 3, 4}, {}, false, Outcome::Win, {}}),
    [](const auto& param) { return std::string(param.param.what); });

// The room is removed while the game is still running, and the applying form of the win is called
// directly. The result label depends only on the seats: seat 0 is local and wins, so the win text
// appears, while the score step finds no room and logs that instead.
TEST_F(FlowTest, WithoutARoomTheEndIsShownAndNothingIsReported) {
    auto client = seat(1, makeRoom({1, 2}), {}, keepOrder(2));
    auto scope = client->enter();
    client->rooms()->myRoom.reset();
    client->game().GameOverWinParaRpc(0);
    EXPECT_TRUE(engine::Log::contains("No room!"));
    EXPECT_EQ(client->label("txt_result"), "您胜利了！");
    EXPECT_TRUE(callsNamed(*client, "ScoreChangeServerRpc").empty());
}

// The first message makes seat 1 the loser, so client 1 in seat 0 has won. Each later end
// contradicts that: a win for seat 1, a draw from the relay, a local draw and a timeout. Had one
// of them been applied, the label, the number of score calls or the number of leaves would differ.
TEST_F(FlowTest, AnEndAppliesOnceWhateverComesAfterIt) {
    RoomInfo room = makeRoom({1, 2}, {}, online::TimeLimitType::t_3min_30s);
    auto first = seat(1, room, {}, keepOrder(2));
    first->receive(ChessGameType::Loop_Go, "GameOverRpc", R"({"0":1,"1":true})");
    first->receive(ChessGameType::Loop_Go, "GameOverWinParaRpc", R"({"0":1})");
    first->receive(ChessGameType::Loop_Go, "GameOverDrawRpc", "{}");
    {
        auto scope = first->enter();
        first->game().GameOverDraw();
    }
    first->frames(1, 1000);  // the clock of seat 0 runs out after the end
    EXPECT_EQ(first->game().state, GameState::Over);
    EXPECT_EQ(first->label("txt_result"), "您胜利了！")
        << "seat 1 lost, and seat 1 is the other client's";
    EXPECT_EQ(callsNamed(*first, "ScoreChangeServerRpc").size(), 1u);
    EXPECT_EQ(callsNamed(*first, "UserLeaveRoomServerRpc").size(), 1u);
    EXPECT_TRUE(engine::Log::contains("Over:MyID:0,Lose:1"));
    // GameOverDraw relays before the once-only rule comes into play, so its message goes out
    // although the game is over here. The ends that were received are not relayed again.
    EXPECT_EQ(first->relayedNames(),
              (std::vector<std::string>{"SetPawnOwner", "GameStart", "GameOverDrawRpc"}))
        << "the sending form still relays; only applying is once";
}

// On this board of one column and two rows the first stone already wins, so the end falls in the
// middle of a move. The rest of that move must still go out, or the other client would lack the
// final position.
TEST_F(FlowTest, AWinningMoveStillReachesTheOtherClientBeforeTheLeave) {
    RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {.size = {1, 2}}, keepOrder(2));
    auto second = seat(2, room, {.size = {1, 2}});
    second->receiveFrom(*first);
    second->frames(1);

    first->game().Click({0, 0});
    first->frames(1);
    // The end and its score are sent as soon as the placement wins, before the move's remaining
    // steps. The leave has to stay last: it takes the client out of the room, and the turn change
    // and step record still need to reach the other client.
    std::vector<std::string> expected = {
        "SetPawnOwner",          "GameStart",        "PlaceRpc",    "GameOverWinParaRpc",
        "ScoreChangeServerRpc",  "StepAddServerRpc", "NextPawnRpc", "RecordStepRpc",
        "UserLeaveRoomServerRpc"};
    EXPECT_EQ(first->callNames(), expected);
    EXPECT_EQ(relayedArgs(*first, "GameOverWinParaRpc"), R"({"0":0})");
    EXPECT_EQ(relayedArgs(*first, "PlaceRpc"), R"({"0":0,"1":0,"2":0})");

    second->receiveFrom(*first);
    second->frames(1);
    EXPECT_EQ(second->game().state, GameState::Over);
    EXPECT_EQ(second->label("txt_result"), "您失败了");
    // Two snapshots: the one taken at the start and the one recorded after the winning move.
    EXPECT_EQ(second->game().progressRecorder.totalSteps(), 2)
        << "the final position is in the replay";
    EXPECT_EQ(second->game().progressRecorder.stepRecordPos().back(), "0|0");
    EXPECT_EQ(second->model().Drawing(), ".\n0\n");
}

// The second client holds seat 0 and fills the top row with its three stones, while the first
// client places two in the bottom row. Both boards and both recordings must agree although each
// client saw half of the moves only as messages.
TEST_F(FlowTest, TwoClientsPlayAWholeGameAndRecordTheSameSteps) {
    RoomInfo room = makeRoom({1, 2}, {4, 4});
    auto first =
        seat(1, room, {}, std::vector<int>(10, 0));  // owners [1, 0]: the second client starts
    auto second = seat(2, room);
    second->receiveFrom(*first);
    second->frames(1);
    std::vector<std::pair<TestClient*, GridCoord>> moves = {{second.get(), {0, 2}},
                                                            {first.get(), {0, 0}},
                                                            {second.get(), {1, 2}},
                                                            {first.get(), {1, 0}},
                                                            {second.get(), {2, 2}}};
    // Messages are passed on after every single move, because the next mover's client must have
    // applied the placement and the turn change before its own click can count.
    for (auto [mover, at] : moves) {
        TestClient* other = mover == first.get() ? second.get() : first.get();
        mover->game().Click(at);
        mover->frames(1);
        other->receiveFrom(*mover);
        other->frames(1);
    }
    for (TestClient* client : {first.get(), second.get()}) {
        EXPECT_EQ(client->model().Drawing(),
                  "000\n"
                  "...\n"
                  "11.\n");
        EXPECT_EQ(client->game().state, GameState::Over);
        // Five moves plus the snapshot of the start. The recorded turns are the seats to move
        // after each snapshot, since the turn changes before the step is recorded: 0 at the start,
        // 1 after the first move, and again 1 after the winning fifth.
        EXPECT_EQ(client->game().progressRecorder.totalSteps(), 6);
        EXPECT_EQ(client->game().progressRecorder.pawnTurns(),
                  (std::vector<int>{0, 1, 0, 1, 0, 1}));
    }
    EXPECT_EQ(second->label("txt_result"), "您胜利了！");
    EXPECT_EQ(first->label("txt_result"), "您失败了");
    EXPECT_EQ(relayedArgs(*second, "GameOverWinParaRpc"), R"({"0":0})");
    // Each client reports only the moves it made itself, so the two counts add up to the five
    // moves instead of ten.
    EXPECT_EQ(callsNamed(*first, "StepAddServerRpc").size(), 2u);
    EXPECT_EQ(callsNamed(*second, "StepAddServerRpc").size(), 3u);
}

// One button handler with three results: nothing on the other seat's turn, a relayed loss on the
// local turn, and the way to the menu during replay.
TEST_F(FlowTest, SurrenderWorksOnlyOnTheLocalTurnAndLeadsToTheMenuInReplay) {
    RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {}, keepOrder(2));
    bool menuLoaded = false;
    first->world().registerScene(1, "Menu", [&](engine::World&) { menuLoaded = true; });
    auto scope = first->enter();
    // Calling the applying form directly changes the turn on this client alone. With two seats the
    // second call further down brings the turn back to seat 0.
    first->game().NextPawnRpc();  // the other client's turn
    first->game().OnLoseClick();
    EXPECT_EQ(first->game().state, GameState::InGame);
    first->game().NextPawnRpc();
    first->game().OnLoseClick();
    EXPECT_EQ(relayedArgs(*first, "GameOverRpc"), R"({"0":0,"1":true})");
    EXPECT_EQ(first->label("txt_result"), "您失败了");

    first->game().ReplayStart();
    first->game().OnLoseClick();
    first->frames(1);
    EXPECT_TRUE(menuLoaded);
}

// The interval is 300 seconds and keeps running after the end. The frames bring the total to 299
// with no report, 300.5 with the first and 600.5 with the second, which falls after the draw.
TEST_F(FlowTest, PlayTimeIsReportedEveryFiveMinutesAlsoAfterTheEnd) {
    auto client = seat(1, makeRoom({1, 2}), {}, keepOrder(2));
    client->frames(1, 299);
    EXPECT_TRUE(callsNamed(*client, "SingleModeTimerServerRpc").empty());
    client->frames(1, 1.5);
    {
        auto scope = client->enter();
        client->game().GameOverDraw();
    }
    client->frames(1, 300);
    std::vector<online::OutgoingCall> reports = callsNamed(*client, "SingleModeTimerServerRpc");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].args.text(), R"({"0":1,"1":9,"2":5})");
}

}  // namespace
}  // namespace testgame
