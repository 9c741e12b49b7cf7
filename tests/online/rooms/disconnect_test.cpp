// What a disconnect does to rooms and scores, the scores read back from the database file.
#include <algorithm>
#include <sstream>

#include "online/chess_room_manager.h"
#include "online/computer_account_pool.h"
#include "online/computer_accounts.h"
#include "online/db_manager.h"
#include "online/login_table.h"
#include "online/room_service.h"
#include "platform/net/network.h"
#include "rooms_cluster.h"

namespace roomstest {
namespace {

using online::UserLeaveRoomReason;
using Strings = std::vector<std::string>;

// Plays rooms between one server and several clients, ends a client's process and checks what the
// server leaves behind: the room list, the score rows, the computer account pool and the login
// table. A test adds clients, gets a room through startRoom or requestRoom, may raise its step
// count with steps, and then calls drop. Both steps and drop end by settling, so the server's
// state can be read right after them. The parameterised classes repeat this for different game
// lengths and for different ways of leaving a computer room.
class Disconnect : public RoomsTest {
protected:
    // Seats clients first .. first + seats - 1 in one started room of `seats` seats.
    void startRoom(int seats, int first = 0, const RoomUnique& roomKey = key()) {
        for (int i = first; i < first + seats; ++i) {
            ASSERT_TRUE(requestRoom(i, roomKey, seats));
            // The first client must have its room before the others ask, so that it is the creator
            // and holds seat 0. The others are not awaited, since a joiner that does not fill the
            // room gets no call until the start.
            if (i == first) {
                ASSERT_TRUE(awaitCalls(i, 1));
            }
        }
        // The lookup gives nothing until the server has seated the client, so it is tested before
        // the state is read.
        ASSERT_TRUE(cluster_->stepUntil([&] {
            return serverRoomOf(first) && serverRoomOf(first)->roomState == RoomState::Start;
        }));
        settle();
    }
    void steps(int i, int count) {
        cluster_->in(client(i), [&] {
            // Each call adds one step to the caller's room. The client passes its own id because
            // the server ignores a step that names another client.
            for (int n = 0; n < count; ++n) cluster_->rooms(i).StepAddServerRpc(id(i));
        });
        settle();
    }
    // Client i's process ends; steps until the server has handled it.
    void drop(int i) {
        ClientId gone = id(i);
        cluster_->removeClient(i);
        // The server may notice the lost connection some frames later, so the loop watches its
        // list of connected ids instead of running a fixed number of frames.
        ASSERT_TRUE(cluster_->stepUntil([&] {
            auto connected = cluster_->serverNetwork().connectedClientIds();
            return std::find(connected.begin(), connected.end(), gone) == connected.end();
        }));
        settle();
    }
    bool inMenu(int i) { return client(i).activeScene().buildIndex == 1; }
};

// Client 0 plays `steps` steps and drops once the game is `seconds` old; `otherGains` is the score
// the remaining player must then have.
struct ScoreCase {
    const char* name;
    int steps;
    double seconds;
    int otherGains;
};

// GoogleTest finds this function by its name and uses it to print the parameter in its messages.
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class DisconnectScores : public Disconnect, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(DisconnectScores, TheLeaverLosesAPointAndALongGameRewardsTheOther) {
    addClients(2);
    startRoom(2);
    steps(0, GetParam().steps);
    ASSERT_EQ(serverRooms()[0].totalSteps, GetParam().steps);
    // The time counts from the start of the game.
    double played = serverTime() - serverRooms()[0].startGameTime;
    // Playing the steps has already used some server time, so only the rest is run. With 2 s
    // played, a case of 299 runs 297 more; a case of 0 runs none.
    if (GetParam().seconds > played) runFor(GetParam().seconds - played);
    drop(0);

    EXPECT_TRUE(serverRooms().empty());
    ASSERT_TRUE(cluster_->stepUntil([&] { return inMenu(1); }));
    EXPECT_EQ(callNames(1).back(), "ForceLeaveRoomClientRpc");
    EXPECT_FALSE(currentRoom(1));
    online::UserGameScore leaver = scoreRow("user0");
    online::UserGameScore other = scoreRow("user1");
    // The leaver loses its point in each case, however short the game was; only the other player's
    // gain depends on steps and time.
    EXPECT_EQ(leaver.score, -1);
    EXPECT_EQ(other.score, GetParam().otherGains);
    // The point is a change of score alone: neither player is given a win, a loss or a draw.
    for (const online::UserGameScore& row : {leaver, other}) {
        EXPECT_EQ(row.win, 0);
        EXPECT_EQ(row.lose, 0);
        EXPECT_EQ(row.draw, 0);
    }
    EXPECT_EQ(cluster_->serverAccounts().Logins().nameOf(id(1)) != nullptr, true);
}

// The cases enclose both limits. 21 steps earn the point without any waiting, while 20 steps earn
// nothing at 299 s and one point at 301 s.
INSTANTIATE_TEST_SUITE_P(Cases, DisconnectScores,
                         ::testing::Values(ScoreCase{"TwentyOneSteps", 21, 0, 1},
                                           ScoreCase{"TwentyStepsAfter299s", 20, 299, 0},
                                           ScoreCase{"TwentyStepsAfter301s", 20, 301, 1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Disconnect, TheHumanOfAComputerRoomLosesAPointAndItsComputersReturnToThePool) {
    ASSERT_EQ(online::AddComputerAccounts(cluster_->dataFolder(), {"BotA"}), 1);
    addClients(1);
    ASSERT_TRUE(requestRoom(0, key(TimeLimitType::t_10min_60s), 2));
    // A waiting ten-minute room is filled once it is five seconds old, so 6.5 s leaves room for
    // the check to run. The second call awaited next is the start with computers.
    runFor(6.5);
    ASSERT_TRUE(awaitCalls(0, 2));
    // 30 steps would earn a human opponent a point, so BotA's 0 below comes from its being a
    // computer.
    steps(0, 30);
    drop(0);
    EXPECT_TRUE(serverRooms().empty());
    EXPECT_EQ(scoreRow("user0").score, -1);
    EXPECT_EQ(scoreRow("BotA").score, 0) << "computer seats gain nothing";
    EXPECT_EQ(cluster_->serverAccounts().Pool()->aiInGame(), Strings{})
        << "a room closed by a disconnect frees its computer accounts";
}

TEST_F(Disconnect, AfterAComputerRoomIsClosedByADisconnectTheNextRoomSeatsEachAccountOnce) {
    // Three accounts exactly fill the computer seats of a four-seat room. If the first room kept
    // one of them, the second would have to seat another account twice.
    const Strings bots = {"BotA", "BotB", "BotC"};
    ASSERT_EQ(online::AddComputerAccounts(cluster_->dataFolder(), bots), 3);
    addClients(2);
    for (int i : {0, 1}) {
        ASSERT_TRUE(requestRoom(i, key(TimeLimitType::t_10min_60s), 4));
        runFor(6.5);
        ASSERT_TRUE(awaitCalls(i, 2));
        // Call 0 is the reply to the creation and call 1 the start, whose room carries the
        // computers' names in seats 1 to 3.
        const RoomInfo& started = *calls(i)[1].room;
        Strings seated = {started.GetName(1), started.GetName(2), started.GetName(3)};
        // The order in which the pool hands out accounts is not part of the check, so the names
        // are sorted before they are compared.
        std::sort(seated.begin(), seated.end());
        EXPECT_EQ(seated, bots) << "room of client " << i;
        if (i == 0) {
            steps(0, 5);
            drop(0);
            ASSERT_TRUE(serverRooms().empty());
            EXPECT_EQ(cluster_->serverAccounts().Pool()->aiInGame(), Strings{});
        }
    }
}

// The ways the human of a started computer room leaves it.
enum class Close { FinishGame, QuitMatch, Disconnect };

void PrintTo(Close c, std::ostream* os) {
    *os << (c == Close::FinishGame  ? "FinishGame"
            : c == Close::QuitMatch ? "QuitMatch"
                                    : "Disconnect");
}

class ComputerRoomClose : public Disconnect, public ::testing::WithParamInterface<Close> {};

TEST_P(ComputerRoomClose, ReturnsTheRoomsComputerAccountsToThePool) {
    ASSERT_EQ(online::AddComputerAccounts(cluster_->dataFolder(), {"BotA", "BotB", "BotC"}), 3);
    addClients(1);
    ASSERT_TRUE(requestRoom(0, key(TimeLimitType::t_10min_60s), 4));
    runFor(6.5);
    ASSERT_TRUE(awaitCalls(0, 2));
    // Checked before leaving, so that the empty list at the end shows a return and not accounts
    // that were never taken.
    ASSERT_EQ(cluster_->serverAccounts().Pool()->aiInGame().size(), 3u);
    if (GetParam() == Close::Disconnect) {
        drop(0);
    } else {
        UserLeaveRoomReason reason = GetParam() == Close::FinishGame
                                         ? UserLeaveRoomReason::FinishGame
                                         : UserLeaveRoomReason::QuitMatch;
        // Unlike drop, this leaves through a call while the connection stays open, so the test has
        // to settle by itself.
        cluster_->in(client(0), [&] { cluster_->rooms(0).LocalUserLeaveRoom(reason); });
        settle();
    }
    EXPECT_TRUE(serverRooms().empty());
    EXPECT_EQ(cluster_->serverAccounts().Pool()->aiInGame(), Strings{});
}

INSTANTIATE_TEST_SUITE_P(Ways, ComputerRoomClose,
                         ::testing::Values(Close::FinishGame, Close::QuitMatch, Close::Disconnect),
                         [](const auto& param) {
                             // Uses PrintTo for the test name too, so a new way of leaving needs
                             // its text in one place. GoogleTest allows only letters, digits and
                             // underscores there, and no name twice.
                             std::ostringstream name;
                             PrintTo(param.param, &name);
                             return name.str();
                         });

TEST_F(Disconnect, ASingleModeRoomGoesWithoutAScoreChange) {
    addClients(1);
    ASSERT_TRUE(requestRoom(0, key(), 1));
    ASSERT_TRUE(awaitCalls(0, 2));
    // The same 30 steps and drop cost a point in a computer room; with a single seat the score
    // must stay 0.
    steps(0, 30);
    drop(0);
    EXPECT_TRUE(serverRooms().empty());
    EXPECT_EQ(scoreRow("user0").score, 0);
    EXPECT_EQ(cluster_->serverAccounts().Logins().nameOf(id(0)), nullptr);
}

TEST_F(Disconnect, AFinishedRoomSendsItsOtherHumansToTheMenuWithoutScores) {
    addClients(4);
    startRoom(4);
    // Enough steps to earn points in a running game, so the zeros at the end depend on the room
    // being finished.
    steps(1, 30);
    // One player's finish puts the room in the Finish state while the other three still sit in it.
    cluster_->in(client(0),
                 [&] { cluster_->rooms(0).LocalUserLeaveRoom(UserLeaveRoomReason::FinishGame); });
    settle();
    ASSERT_EQ(serverRooms()[0].roomState, RoomState::Finish);
    // One disconnect closes the finished room for everybody left, so clients 2 and 3 are sent out
    // although they did nothing.
    drop(1);
    EXPECT_TRUE(serverRooms().empty());
    for (int i : {2, 3}) {
        ASSERT_TRUE(cluster_->stepUntil([&] { return inMenu(i); }));
        EXPECT_EQ(callNames(i).back(), "ForceLeaveRoomClientRpc");
    }
    EXPECT_NE(callNames(0).back(), "ForceLeaveRoomClientRpc")
        << "the player who left is not in the room";
    for (const char* name : {"user0", "user1", "user2", "user3"})
        EXPECT_EQ(scoreRow(name).score, 0) << name;
}

TEST_F(Disconnect, AWaitingRoomLosesOnlyTheLeaverAndGoesWithItsLastHuman) {
    addClients(3);
    ASSERT_TRUE(requestRoom(0, key(), 4));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, key(), 4));
    // Another time limit makes another key, so client 2 gets a room of its own with nobody else in
    // it.
    ASSERT_TRUE(requestRoom(2, key(TimeLimitType::t_3min_30s), 2));
    settle();
    drop(0);
    ASSERT_EQ(serverRooms().size(), 2u);
    // Seats do not move up: client 1 stays in seat 1, and 0 marks an empty seat.
    EXPECT_EQ(serverRooms()[0].players, (std::vector<ClientId>{0, id(1), 0, 0}));
    EXPECT_EQ(serverRooms()[0].GetName(0), "");
    // The game had not started, so leaving costs nothing.
    EXPECT_EQ(scoreRow("user0").score, 0);

    drop(2);
    ASSERT_EQ(serverRooms().size(), 1u) << "the creator's room goes with the creator";
    EXPECT_EQ(serverRooms()[0].players[1], id(1));
}

}  // namespace
}  // namespace roomstest
