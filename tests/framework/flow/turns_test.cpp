// Turns in a room: dead seats skipped unless taken over, the client's step count, clocks on the
// manual clock, the computer's pacing and the input gate of the frame step.
#include "flow_fixture.h"
#include "platform/input/input.h"

namespace testgame {
namespace {

using framework::GameState;
using online::RoomInfo;
using online::TimeLimitType;

// NextPawn() starts from seat 0, passes over dead seat 1 and stops at seat 2, which is dead too
// but marked takeOver. The client counts both advances, so its totalSteps goes from 0 to 2 while a
// single StepAddServerRpc is sent.
TEST_F(FlowTest, DeadSeatsAreSkippedUnlessTakenOverAndEachSkipCountsAStep) {
    auto client = seat(1, makeRoom({1, 2, 3, 4}), {.seats = 4}, keepOrder(4));
    TestGameManager& game = client->game();
    auto scope = client->enter();
    game.PawnDead(1);
    game.PawnDead(2);
    game.allPawns[2].takeOver = true;

    game.NextPawn();
    EXPECT_EQ(game.currentPawnID, 2) << "seat 1 is skipped, seat 2 is taken over";
    EXPECT_EQ(client->rooms()->CurrentRoom()->totalSteps, 2);
    EXPECT_EQ(client->label("txt_name"), "player2");
    EXPECT_EQ(client->label("txt_current"), "丙方");
    EXPECT_EQ(callsNamed(*client, "StepAddServerRpc").size(), 1u)
        << "the server counts one per turn change";
    EXPECT_EQ(relayedArgs(*client, "PawnDeadRpc"), R"({"0":2})");
    // A takeover makes a seat playable, not alive: seat 2 still counts as dead.
    EXPECT_EQ(game.DeadPawnCount(), 2);
    EXPECT_EQ(game.DeadPawnCountByPlayerId(2), 1);
    EXPECT_EQ(game.DeadOtherPlayerCount(), 2);
}

// The search for the next seat has to end after finding nobody who may move, and must leave the
// seat, the step count and the turn timestamp at their starting values.
TEST_F(FlowTest, WhenEverySeatIsDeadATurnChangeChangesNothing) {
    auto client = seat(1, makeRoom({1, 2}), {}, keepOrder(2));
    TestGameManager& game = client->game();
    auto scope = client->enter();
    game.PawnDead(0);
    game.PawnDead(1);
    game.NextPawnRpc();
    EXPECT_EQ(game.currentPawnID, 0);
    EXPECT_EQ(client->rooms()->CurrentRoom()->totalSteps, 0);
    EXPECT_EQ(game.nextPawnTimestamp, 0);
}

TEST_F(FlowTest, TheTurnChangeFollowsTheOwnerAndResetsOnlyTheTurnClock) {
    RoomInfo room = makeRoom({1, 2}, {}, TimeLimitType::t_10min_60s);
    auto first = seat(1, room, {}, keepOrder(2));
    TestGameManager& game = first->game();
    first->frames(1, 70);  // 60 s of turn time, then 10 of the reserve
    EXPECT_FLOAT_EQ(game.allPawns[0].timeThisTurn, 0);
    auto scope = first->enter();
    game.NextPawn();
    EXPECT_EQ(game.myPawnID, 0) << "seat 1 belongs to the other client";
    EXPECT_FALSE(game.IsMyTurn());
    // The Rpc half is called directly, as when the other client ends its turn. It wraps from seat
    // 1 to seat 0 and refills that seat's turn clock.
    game.NextPawnRpc();
    EXPECT_FLOAT_EQ(game.allPawns[0].timeThisTurn, 60);
    // The single 70 s frame overran the 60 s turn by 10 s, yet the reserve still reads 600: what
    // is left of the frame that empties the turn clock is dropped, not charged to the reserve.
    EXPECT_FLOAT_EQ(game.allPawns[0].timeTotal, 600)
        << "the reserve is untouched until the turn time is spent";
}

struct ClockCase {
    TimeLimitType limit;
    float total;
    float turn;
};

class ClockTest : public FlowTest, public ::testing::WithParamInterface<ClockCase> {};

// Both clients run seat 0's clock, but only its owner may end the game on it; otherwise the same
// loss would be reported twice.
TEST_P(ClockTest, TurnTimeThenReserveThenOnlyTheOwnersClientEndsTheGame) {
    const ClockCase& c = GetParam();
    RoomInfo room = makeRoom({1, 2}, {}, c.limit);
    auto first = seat(1, room, {}, keepOrder(2));
    auto second = seat(2, room);
    // The second client is given no seat order of its own; it takes over the calls the first one
    // has sent.
    second->receiveFrom(*first);
    second->frames(1);
    for (TestClient* client : {first.get(), second.get()}) {
        EXPECT_FLOAT_EQ(client->game().allPawns[1].timeTotal, c.total);
        EXPECT_FLOAT_EQ(client->game().allPawns[1].timeThisTurn, c.turn);
    }

    auto both = [&](double seconds) {
        first->frames(1, seconds);
        second->frames(1, seconds);
    };
    both(c.turn - 0.5);
    EXPECT_EQ(first->label("txt_timeCurrentLoop"), "0s");
    EXPECT_EQ(first->label("txt_timeTotal"), std::to_string(static_cast<int>(c.total)) + "s");
    both(1);  // the last half second of the turn, clamped at 0
    // With a reserve of 180 s this uses 179.75 and leaves 0.25, shown as 0s although the game goes
    // on.
    both(c.total - 0.25);
    EXPECT_EQ(first->label("txt_timeTotal"), "0s");
    EXPECT_EQ(first->game().state, GameState::InGame);
    // This frame only empties the reserve; the next one finds nothing left and ends the game.
    both(0.5);
    EXPECT_EQ(first->game().state, GameState::InGame) << "the reserve ran out in this frame";
    both(0.5);
    EXPECT_EQ(first->game().state, GameState::Over);
    EXPECT_EQ(relayedArgs(*first, "GameOverRpc"), R"({"0":0,"1":false})");
    EXPECT_EQ(second->game().state, GameState::InGame) << "seat 0 is not the second client's";
    EXPECT_EQ(second->game().allPawns[0].timeTotal, 0);
    EXPECT_TRUE(callsNamed(*second, "SendMessageViaServerRpc").empty());
}

INSTANTIATE_TEST_SUITE_P(Limits, ClockTest,
                         ::testing::Values(ClockCase{TimeLimitType::t_3min_30s, 180, 30},
                                           ClockCase{TimeLimitType::t_10min_60s, 600, 60}));

// After 1000 s the clocks still read 0. Without a limit a clock at 0 must not count as run out,
// and the time label stays empty.
TEST_F(FlowTest, WithoutALimitTheClocksStayAsTheSceneSetThem) {
    auto client = seat(1, makeRoom({1, 2}), {}, keepOrder(2));
    client->frames(10, 100);
    EXPECT_EQ(client->game().allPawns[0].timeThisTurn, 0);
    EXPECT_EQ(client->game().state, GameState::InGame);
    EXPECT_EQ(client->label("txt_timeTotal"), "");
}

TEST_F(FlowTest, InReplayATurnChangeResetsNoClock) {
    auto client = seat(1, makeRoom({1, 2}, {}, TimeLimitType::t_10min_60s), {}, keepOrder(2));
    auto scope = client->enter();
    client->game().allPawns[1].timeThisTurn = 5;
    client->game().ReplayStart();
    client->game().NextPawnRpc();
    EXPECT_EQ(client->game().currentPawnID, 1);
    EXPECT_FLOAT_EQ(client->game().allPawns[1].timeThisTurn, 5);
}

TEST_F(FlowTest, AComputerSeatThatMovesFirstPlaysInTheFirstFrameOnceTwoSecondsHavePassed) {
    // Built by hand instead of with seat(), because the clock must stand at 2.5 s before the scene
    // loads. That is past the two seconds the first computer move waits, so loadGame() returns
    // with the move already made.
    auto client = std::make_unique<TestClient>(1);
    client->frames(1, 2.5);  // the program has run for a while before the game scene
    auto random = std::make_unique<ScriptedRandom>();
    random->ints = std::vector<int>(10, 0);  // owners [1, 0]: the computer moves first
    random->floats = {3.0f};
    client->world().setRandom(std::move(random));
    client->login("user1");
    client->setRoom(makeRoom({1, RoomInfo::aiID}));
    client->setOffline(false);
    client->loadGame({});
    TestGameManager& game = client->game();
    EXPECT_EQ(game.computerMoves, 1);
    EXPECT_EQ(game.currentPawnID, 1);
    EXPECT_FLOAT_EQ(game.aiThinkTime, 3.0f) << "drawn before the move, for the next one";

    // The first 0.5 s frame plays the human's move and starts the wait. Five more reach 2.5 s,
    // short of the drawn 3.0; another 0.55 makes 3.05 and the computer moves.
    game.Click({2, 2});
    client->frames(1, 0.5);
    client->frames(5, 0.5);
    EXPECT_EQ(game.computerMoves, 1) << "2.5 s after the turn change";
    client->frames(1, 0.55);
    EXPECT_EQ(game.computerMoves, 2) << "3.05 s after the turn change";
    EXPECT_EQ(client->model().Drawing(), "..1\n...\n00.\n");
}

TEST_F(FlowTest, TheFirstComputerMoveAfterALocalMoveWaitsTwoSeconds) {
    // The scripted 1.0 does not shorten this first wait: at 1.5 s the computer still holds back,
    // since a value drawn with one move sets the wait for the following one.
    auto client = seat(1, makeRoom({1, RoomInfo::aiID}), {}, keepOrder(2), {1.0f});
    TestGameManager& game = client->game();
    client->frames(1, 10);
    EXPECT_EQ(game.computerMoves, 0) << "never on the human's turn";
    game.Click({1, 1});
    client->frames(1);
    client->frames(3, 0.5);
    EXPECT_EQ(game.computerMoves, 0) << "1.5 s after the turn change";
    client->frames(1, 0.55);
    EXPECT_EQ(game.computerMoves, 1) << "2.05 s after the turn change";
}

TEST_F(FlowTest, AComputerStepIsMoveTurnChangeStepRecordThenTheEndTest) {
    // The board is one cell wide, so the computer's first move already wins and one frame shows
    // the whole chain. The step is recorded before the end test, so the record includes the final
    // position: the start and one move, two steps.
    auto client = seat(1, makeRoom({1, RoomInfo::aiID}), {.size = {1, 2}}, std::vector<int>(10, 0));
    client->frames(1, 3);
    std::vector<std::string> expected = {"SetPawnOwner",
                                         "GameStart",
                                         "PlaceRpc",
                                         "StepAddServerRpc",
                                         "NextPawnRpc",
                                         "RecordStepRpc",
                                         "GameOverWinParaRpc",
                                         "ScoreChangeServerRpc",
                                         "ScoreChangeServerRpc",
                                         "UserLeaveRoomServerRpc"};
    EXPECT_EQ(client->callNames(), expected);
    EXPECT_EQ(client->label("txt_result"), "您失败了");
    EXPECT_EQ(client->game().progressRecorder.totalSteps(), 2);
}

TEST_F(FlowTest, InputReachesTheGameOnlyOnTheLocalTurnAndNotOverThePanel) {
    RoomInfo room = makeRoom({1, 2});
    auto first = seat(1, room, {}, keepOrder(2));
    TestGameManager& game = first->game();
    int offered = game.clickFramesOffered;
    first->frames(3);
    EXPECT_EQ(game.clickFramesOffered, offered + 3);

    first->world().service<engine::Input>().movePointer({1110, 610});  // over the surrender button
    first->frames(3);
    EXPECT_EQ(game.clickFramesOffered, offered + 3);

    // With the pointer still over the button, the frame below would not offer input to the game.
    // The count is taken anew after the move, because the frame that plays it may count as well.
    first->world().service<engine::Input>().movePointer({640, 360});
    game.Click({0, 0});
    first->frames(1);
    offered = game.clickFramesOffered;
    first->frames(3);
    EXPECT_EQ(game.clickFramesOffered, offered) << "the other client's turn";
}

}  // namespace
}  // namespace testgame

namespace testgame {
namespace {

TEST_F(FlowTest, AWholeGameAgainstTheComputerIsPlayedInTheHumansFrames) {
    auto client =
        seat(1, makeRoom({1, online::RoomInfo::aiID}, {3, 3}), {}, keepOrder(2), {1, 1, 1, 1});
    TestGameManager& game = client->game();
    // Each think time is scripted as 1 s, so a 2.1 s frame is long enough for an answer. The human
    // completes the top row with the third move, one move before the computer could fill the
    // bottom row; the last long frame therefore brings no third computer move.
    for (GridCoord at : {GridCoord{0, 2}, GridCoord{1, 2}, GridCoord{2, 2}}) {
        game.Click(at);
        client->frames(1);
        client->frames(1, 2.1);  // the computer's think time
    }
    EXPECT_EQ(client->model().Drawing(),
              "000\n"
              "...\n"
              "11.\n");
    EXPECT_EQ(game.computerMoves, 2);
    EXPECT_EQ(game.state, framework::GameState::Over);
    EXPECT_EQ(client->label("txt_result"), "您胜利了！");
    EXPECT_EQ(relayedArgs(*client, "GameOverWinParaRpc"), R"({"0":0})");
    EXPECT_EQ(callsNamed(*client, "StepAddServerRpc").size(), 5u);
    EXPECT_EQ(callsNamed(*client, "ScoreChangeServerRpc").size(), 2u);
    EXPECT_EQ(game.progressRecorder.totalSteps(), 6);
}

}  // namespace
}  // namespace testgame
