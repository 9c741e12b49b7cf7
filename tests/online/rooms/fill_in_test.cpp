// The computer fill-in of waiting ten-minute rooms and the login sweep, timed on the manual clock.
#include <algorithm>

#include "online/chess_room_manager.h"
#include "online/computer_account_pool.h"
#include "online/computer_accounts.h"
#include "online/db_manager.h"
#include "online/login_table.h"
#include "online/room_service.h"
#include "rooms_cluster.h"

namespace roomstest {
namespace {

using online::UserLeaveRoomReason;
using Strings = std::vector<std::string>;

// Checks when the server seats computer accounts in waiting rooms, which rooms it leaves alone,
// and when it forgets logins without a connection. A test stores accounts with addComputers, has a
// client create a room, moves the clock with checkAtAge or runFor, and reads the calls the client
// received. A filled room reaches its human as StartGameWithAIClientRpc, which carries the
// complete seating. This key has the time limit whose rooms are filled.
const RoomUnique kTenMinutes = key(TimeLimitType::t_10min_60s);

class FillIn : public RoomsTest {
protected:
    // Fails unless each of the names was added, since a test that counts on the size of the pool
    // would otherwise mislead.
    void addComputers(const Strings& names) {
        ASSERT_EQ(online::AddComputerAccounts(cluster_->dataFolder(), names),
                  static_cast<int>(names.size()));
    }
    // Runs the fill-in check twice, the second time when the room is `age` seconds old (plus a
    // hair, so that float rounding cannot pull it below).
    void checkAtAge(const RoomInfo& room, double age) {
        // For a room created at 10 and an age of 5, the frames fall at 14.001 and 15.002, so the
        // first finds it too young and the second old enough. For 4.9 the second falls at 14.902,
        // still below five seconds.
        frameAt(room.createTime + age - 1 + 1e-3);
        frameAt(room.createTime + age + 2e-3);
        settle(5);
    }
};

// The age of the room at the second check, and whether it must have been filled by then.
struct AgeCase {
    double age;
    bool filled;
};

void PrintTo(const AgeCase& c, std::ostream* os) {
    *os << c.age << " s";
}

class FillInAge : public FillIn, public ::testing::WithParamInterface<AgeCase> {};

TEST_P(FillInAge, AWaitingTenMinuteRoomGetsComputersOnlyOnceFiveSecondsOld) {
    addComputers({"BotA", "BotB"});
    addClients(1);
    ASSERT_TRUE(requestRoom(0, kTenMinutes, 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    // A copy, because the server's own entry changes when the room is filled; the creation time
    // and id are needed afterwards.
    RoomInfo created = serverRooms()[0];
    checkAtAge(created, GetParam().age);
    if (!GetParam().filled) {
        EXPECT_EQ(serverRooms()[0].roomState, RoomState::Wait);
        EXPECT_EQ(callNames(0), Strings{"CreateRoomSucceedClientRpc"});
        return;
    }
    ASSERT_EQ(callNames(0), (Strings{"CreateRoomSucceedClientRpc", "StartGameWithAIClientRpc"}));
    const RoomInfo& started = *calls(0)[1].room;
    EXPECT_EQ(started.roomID, created.roomID);
    EXPECT_EQ(started.roomState, RoomState::Start);
    EXPECT_TRUE(started.isAI);
    EXPECT_EQ(started.players, (std::vector<ClientId>{id(0), RoomInfo::aiID}));
    // Either account may be picked, so the test accepts both and then requires the score row to
    // belong to the same one.
    EXPECT_TRUE(started.GetName(1) == "BotA" || started.GetName(1) == "BotB") << started.GetName(1);
    EXPECT_EQ(started.GetScore(1)->userName, started.GetName(1));
    // The human's client loads the scene and enters the game alone; no other client has to report
    // for a computer seat.
    ASSERT_TRUE(cluster_->stepUntil([&] { return sceneOf(0) == "Go_12"; }));
    ASSERT_TRUE(game(0));
    EXPECT_EQ(game(0)->state, framework::GameState::InGame);
}

// The ages lie just below and exactly on the limit, which shows that five seconds already count.
// The names are written out because a test name cannot contain the dot of 4.9.
INSTANTIATE_TEST_SUITE_P(Ages, FillInAge,
                         ::testing::Values(AgeCase{4.9, false}, AgeCase{5.0, true}),
                         [](const auto& param) {
                             return param.param.filled ? std::string("At5s") : "At4_9s";
                         });

TEST_F(FillIn, RoomsWithoutTheTenMinuteLimitOrWithTwoHumansKeepWaiting) {
    addComputers({"BotA"});
    addClients(4);
    ASSERT_TRUE(requestRoom(0, key(TimeLimitType::NoLimit), 2));
    ASSERT_TRUE(requestRoom(1, key(TimeLimitType::t_3min_30s), 2));
    ASSERT_TRUE(requestRoom(2, kTenMinutes, 4));
    ASSERT_TRUE(awaitCalls(2, 1));
    ASSERT_TRUE(requestRoom(3, kTenMinutes, 4));
    // Well past five seconds, so age cannot be the reason that these rooms are still waiting.
    runFor(8);
    ASSERT_EQ(serverRooms().size(), 3u);
    for (const RoomInfo& room : serverRooms()) {
        EXPECT_EQ(room.roomState, RoomState::Wait);
        EXPECT_FALSE(room.isAI);
    }
    // Requests of different clients in one frame may reach the server in any order.
    auto tenMinutes = std::find_if(serverRooms().begin(), serverRooms().end(),
                                   [](const RoomInfo& r) { return r.roomUnique == kTenMinutes; });
    // The room is looked up by its key, and the result must be checked before it is used below.
    ASSERT_NE(tenMinutes, serverRooms().end());
    EXPECT_EQ(tenMinutes->PlayerCurrent(), 2);
}

TEST_F(FillIn, AShortPoolHandsOutASeatedComputerAgain) {
    addComputers({"BotA", "BotB"});
    addClients(1);
    ASSERT_TRUE(requestRoom(0, kTenMinutes, 4));
    ASSERT_TRUE(awaitCalls(0, 1));
    // Three computer seats meet two accounts: seats 1 and 2 take one each, and seat 3 has to
    // repeat one of them.
    runFor(6.5);
    ASSERT_TRUE(awaitCalls(0, 2));
    const RoomInfo& started = *calls(0)[1].room;
    Strings seated = {started.GetName(1), started.GetName(2)};
    std::sort(seated.begin(), seated.end());
    EXPECT_EQ(seated, (Strings{"BotA", "BotB"})) << "free accounts first";
    EXPECT_TRUE(started.GetName(3) == "BotA" || started.GetName(3) == "BotB");
    // Computer seats share one id, so only their names tell them apart.
    EXPECT_EQ(started.players[3], RoomInfo::aiID);
}

TEST_F(FillIn, WithoutComputerAccountsTheComputerSeatsHaveNoNames) {
    addClients(1);
    ASSERT_TRUE(requestRoom(0, kTenMinutes, 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    // The room is started even with an empty pool; its computer seat then has the computer id but
    // neither a name nor a score row's user.
    runFor(6.5);
    ASSERT_TRUE(awaitCalls(0, 2));
    const RoomInfo& started = *calls(0)[1].room;
    EXPECT_EQ(started.players[1], RoomInfo::aiID);
    EXPECT_EQ(started.GetName(1), "");
    EXPECT_EQ(started.GetScore(1)->userName, "");
}

TEST_F(FillIn, AHumanLeftInALaterSeatIsStartedFromSeatZero) {
    addComputers({"BotA", "BotB", "BotC"});
    addClients(2);
    ASSERT_TRUE(requestRoom(0, kTenMinutes, 4));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, kTenMinutes, 4));
    settle();
    cluster_->in(client(0),
                 [&] { cluster_->rooms(0).LocalUserLeaveRoom(UserLeaveRoomReason::QuitMatch); });
    settle();
    // The quit leaves a hole in seat 0 with the human in seat 1, which is the arrangement the
    // fill-in has to cope with.
    ASSERT_EQ(serverRooms()[0].players, (std::vector<ClientId>{0, id(1), 0, 0}));
    runFor(6.5);
    // One call is enough here: client 1 joined without filling the room and so got no reply before
    // the start.
    ASSERT_TRUE(awaitCalls(1, 1));
    EXPECT_EQ(callNames(1), Strings{"StartGameWithAIClientRpc"});
    const RoomInfo& started = *calls(1)[0].room;
    EXPECT_EQ(started.players,
              (std::vector<ClientId>{id(1), RoomInfo::aiID, RoomInfo::aiID, RoomInfo::aiID}));
    // The nickname and the score row must move to seat 0 together with the id.
    EXPECT_EQ(started.GetName(0), "Nick1");
    EXPECT_EQ(started.GetScore(0)->userName, "user1");
    ASSERT_TRUE(cluster_->stepUntil([&] {
        return game(1) && game(1)->state == framework::GameState::InGame;
    })) << "the human plays the computer seats from seat 0";
}

TEST_F(FillIn, TheLoginSweepForgetsLoginsOfConnectionsThatAreGone) {
    addClients(1);
    online::LoginTable& logins = cluster_->serverAccounts().Logins();
    // No connection has this id, so the sweep must drop the entry while client 0's real login
    // stays.
    logins.add(9999, "ghost");
    runFor(3.5);
    EXPECT_EQ(logins.nameOf(9999), nullptr);
    ASSERT_NE(logins.nameOf(id(0)), nullptr);
    EXPECT_EQ(*logins.nameOf(id(0)), "user0");
}

}  // namespace
}  // namespace roomstest
