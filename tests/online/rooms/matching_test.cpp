// Matching over the network: rooms by key, reply order, starts, leaving, refusals and caller
// checks, each played by real clients against the server.
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/local_user.h"
#include "online/outbox.h"
#include "online/room_service.h"
#include "platform/core/log.h"
#include "rooms_cluster.h"

namespace roomstest {
namespace {

using online::UserLeaveRoomReason;
using Strings = std::vector<std::string>;

using Matching = RoomsTest;

// Sends room requests from several clients and compares the calls they get back with the server's
// room list. A request joins a waiting room with the same key or creates one, and the last free
// seat starts the game for everybody in it. Most tests await the first client's reply before the
// next client asks, which fixes who creates the room and who sits where. requestRoom goes through
// the client's own checks and reports whether it sent anything, while sendJoin also gets requests
// to the server that those checks would stop.
TEST_F(Matching, TwoClientsShareATwoSeatRoomAndBothLoadTheModesScene) {
    addClients(2);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    EXPECT_EQ(callNames(0), Strings{"CreateRoomSucceedClientRpc"});
    const RoomInfo created = *calls(0)[0].room;  // later calls may move the list
    EXPECT_EQ(created.roomState, RoomState::Wait);
    // The list is as long as the room has seats, and 0 marks the seat that is still free.
    EXPECT_EQ(created.players, (std::vector<ClientId>{id(0), 0}));
    EXPECT_EQ(created.GetName(0), "Nick0");
    EXPECT_EQ(created.GetScore(0)->userName, "user0");
    ASSERT_TRUE(currentRoom(0));

    ASSERT_TRUE(requestRoom(1, key(), 2));
    // The client that fills the room gets two calls, its join reply and then the start; the
    // creator gets only the start on top of its first reply.
    ASSERT_TRUE(awaitCalls(1, 2));
    ASSERT_TRUE(awaitCalls(0, 2));
    EXPECT_EQ(callNames(1), (Strings{"JoinSucceedClientRpc", "GameStartClientRpc"}));
    EXPECT_EQ(callNames(0), (Strings{"CreateRoomSucceedClientRpc", "GameStartClientRpc"}));
    EXPECT_EQ(calls(1)[0].room->startGameTime, 0)
        << "the join reply leaves before the start time is set";
    for (int i : {0, 1}) {
        const RoomInfo& started = *calls(i).back().room;
        EXPECT_EQ(started.roomID, created.roomID);
        EXPECT_EQ(started.roomState, RoomState::Start);
        EXPECT_EQ(started.players, (std::vector<ClientId>{id(0), id(1)}));
        EXPECT_EQ(started.GetName(1), "Nick1");
        EXPECT_GT(started.startGameTime, 0);
    }
    ASSERT_TRUE(
        cluster_->stepUntil([&] { return sceneOf(0) == "Go_12" && sceneOf(1) == "Go_12"; }));
    EXPECT_TRUE(engine::Log::contains("GameStart!" + std::to_string(created.roomID)));
}

TEST_F(Matching, AFourSeatRoomStartsOnItsFourthJoinerAndTakesTwoSeatRequestsOfItsKey) {
    addClients(4);
    ASSERT_TRUE(requestRoom(0, key(), 4));
    ASSERT_TRUE(awaitCalls(0, 1));
    for (int i : {1, 2})
        ASSERT_TRUE(requestRoom(i, key(), 2)) << "the seat count is not part of the key";
    // Gives a reply time to arrive, so that the empty call lists below mean that none was sent.
    settle();
    EXPECT_TRUE(callNames(1).empty());
    EXPECT_TRUE(callNames(2).empty());
    EXPECT_FALSE(currentRoom(1)) << "a joiner waits without a room";
    ASSERT_EQ(serverRooms().size(), 1u);
    // The room keeps the four seats of its creator; had the later requests changed that to two, it
    // would have started with client 1.
    EXPECT_EQ(serverRooms()[0].PlayerCurrent(), 3);

    ASSERT_TRUE(requestRoom(3, key(), 4));
    ASSERT_TRUE(awaitCalls(3, 2));
    // The creator has its creation reply and the start, the two silent joiners just the start.
    for (int i : {0, 1, 2}) ASSERT_TRUE(awaitCalls(i, i == 0 ? 2 : 1));
    EXPECT_EQ(callNames(3), (Strings{"JoinSucceedClientRpc", "GameStartClientRpc"}));
    EXPECT_EQ(callNames(1), Strings{"GameStartClientRpc"});
    // The start carries the full seating, so a client that heard nothing while waiting learns of
    // all four players here.
    EXPECT_EQ(calls(2)[0].room->players, (std::vector<ClientId>{id(0), id(1), id(2), id(3)}));
}

TEST_F(Matching, AOneSeatRequestGetsItsOwnRoomStartedAtOnce) {
    addClients(2);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    // Client 0's room has the same key and a free seat, yet a request for one seat must not be put
    // there.
    ASSERT_TRUE(requestRoom(1, key(), 1));
    ASSERT_TRUE(awaitCalls(1, 2));
    EXPECT_EQ(callNames(1), (Strings{"CreateRoomSucceedClientRpc", "GameStartClientRpc"}));
    EXPECT_NE(calls(1)[1].room->roomID, calls(0)[0].room->roomID);
    EXPECT_EQ(calls(1)[1].room->players, std::vector<ClientId>{id(1)});
    ASSERT_EQ(serverRooms().size(), 2u);
    // The waiting room must be untouched by the other one starting.
    EXPECT_EQ(serverRooms()[0].players, (std::vector<ClientId>{id(0), 0}));
    EXPECT_EQ(serverRooms()[0].roomState, RoomState::Wait);
}

TEST_F(Matching, KeysThatDifferInOneFieldStayApart) {
    RoomUnique base{kGame, false, false, 0, TimeLimitType::t_3min_30s};
    // keys[0] stays as the base and each other entry changes one of the five fields. If matching
    // ignored a field, that client would join the base room instead of creating its own.
    std::vector<RoomUnique> keys(6, base);
    keys[1].type = ChessGameType::Go_3D;
    keys[2].isMini = true;
    keys[3].isCoorp = true;
    keys[4].mapId = 1;
    // The base has a real time limit so that NoLimit is a change.
    keys[5].timeLimitType = TimeLimitType::NoLimit;
    addClients(static_cast<int>(keys.size()));
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) ASSERT_TRUE(requestRoom(i, keys[i], 2));
    // Replies are read only after all requests are out, so no test client waits for another. None
    // of these rooms fills, and all six stay open together.
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        ASSERT_TRUE(awaitCalls(i, 1));
        EXPECT_EQ(callNames(i), Strings{"CreateRoomSucceedClientRpc"}) << "client " << i;
    }
    EXPECT_EQ(serverRooms().size(), keys.size());
}

TEST_F(Matching, QuittingAWaitingRoomRemovesItAndQuittingAStartedOneClosesIt) {
    addClients(3);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    // The client forgets its room before the server has answered, which is why this is checked at
    // once while the server's list is awaited.
    cluster_->in(client(0),
                 [&] { cluster_->rooms(0).LocalUserLeaveRoom(UserLeaveRoomReason::QuitMatch); });
    EXPECT_FALSE(currentRoom(0)) << "the room is forgotten at once";
    ASSERT_TRUE(cluster_->stepUntil([&] { return serverRooms().empty(); }));

    // The client refuses a second request within a second of the last one, so the clock has to
    // move past that first.
    cluster_->advance(1.1);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    // The call list runs on over both rooms: one creation reply from the first and one from this.
    ASSERT_TRUE(awaitCalls(0, 2));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    ASSERT_TRUE(awaitCalls(1, 2));
    // Kept by value, because the entry is gone by the time it is compared.
    int roomId = serverRooms()[0].roomID;
    // A quit from a started room leaves a game nobody can finish: the room closes.
    cluster_->in(client(1),
                 [&] { cluster_->rooms(1).LocalUserLeaveRoom(UserLeaveRoomReason::QuitMatch); });
    ASSERT_TRUE(cluster_->stepUntil([&] { return serverRooms().empty(); }));
    // The four calls are two creation replies, the start and the forced leave.
    ASSERT_TRUE(cluster_->stepUntil([&] { return callNames(0).size() == 4; }));
    EXPECT_EQ(callNames(0).back(), "ForceLeaveRoomClientRpc");
    ASSERT_TRUE(cluster_->stepUntil([&] { return client(0).activeScene().buildIndex == 1; }));
    EXPECT_FALSE(currentRoom(0));
    for (const char* name : {"user0", "user1"})
        EXPECT_EQ(scoreRow(name).score, 0) << name << ": no step was played";

    // Asks with the closed room's key, so a leftover entry would show up as a join.
    ASSERT_TRUE(requestRoom(2, key(), 2));
    ASSERT_TRUE(awaitCalls(2, 1));
    EXPECT_EQ(callNames(2), Strings{"CreateRoomSucceedClientRpc"});
    EXPECT_NE(calls(2)[0].room->roomID, roomId) << "the closed room is never matched again";
}

TEST_F(Matching, AFinishedRoomIsNeverMatchedAndGoesWithItsLastPlayer) {
    addClients(3);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    ASSERT_TRUE(awaitCalls(1, 2));
    // Unlike a quit, a finish keeps the room while client 1 is still in it, and only its state
    // changes.
    cluster_->in(client(0),
                 [&] { cluster_->rooms(0).LocalUserLeaveRoom(UserLeaveRoomReason::FinishGame); });
    ASSERT_TRUE(
        cluster_->stepUntil([&] { return serverRooms()[0].roomState == RoomState::Finish; }));

    ASSERT_TRUE(requestRoom(2, key(), 2));
    ASSERT_TRUE(awaitCalls(2, 1));
    EXPECT_EQ(callNames(2), Strings{"CreateRoomSucceedClientRpc"});
    // The finished room is still listed beside the new one, so it was passed over and not merely
    // removed.
    ASSERT_EQ(serverRooms().size(), 2u);

    // With the last player out the finished room is removed, and client 2's room moves to the
    // front of the list.
    cluster_->in(client(1),
                 [&] { cluster_->rooms(1).LocalUserLeaveRoom(UserLeaveRoomReason::FinishGame); });
    ASSERT_TRUE(cluster_->stepUntil([&] { return serverRooms().size() == 1; }));
    EXPECT_EQ(serverRooms()[0].players[0], id(2));
}

TEST_F(Matching, TheServerCountsTheStepsOfTheCallersRoomOnly) {
    addClients(2);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    ASSERT_TRUE(requestRoom(1, key(), 2));
    ASSERT_TRUE(awaitCalls(1, 2));
    cluster_->in(client(0), [&] {
        // Two steps count from here and one from client 1, giving 3; a total of 4 would mean that
        // the foreign id was accepted.
        cluster_->rooms(0).StepAddServerRpc(id(0));
        cluster_->rooms(0).StepAddServerRpc(id(0));
        cluster_->rooms(0).StepAddServerRpc(id(1));  // another client's id: ignored
    });
    cluster_->in(client(1), [&] {
        cluster_->rooms(1).StepAddServerRpc(id(1));
        // LocalUserLeaveRoom takes only a reason, so the call is sent through the outbox to be
        // able to name client 0.
        client(1).service<online::Outbox>().send("UserLeaveRoomServerRpc", id(0),
                                                 UserLeaveRoomReason::QuitMatch);
    });
    // The ignored calls must have had time to arrive, or the unchanged room would show nothing.
    settle();
    EXPECT_EQ(serverRooms()[0].totalSteps, 3);
    EXPECT_EQ(serverRooms()[0].roomState, RoomState::Start)
        << "a leave naming another client is ignored";
    EXPECT_EQ(serverRooms()[0].players, (std::vector<ClientId>{id(0), id(1)}));
}

TEST_F(Matching, TheClientRefusesRequestsWithinASecondWithoutALoginOrInARoom) {
    addClients(1);
    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    // Half a second after the request, so this refusal is the one for asking too soon.
    cluster_->advance(0.5);
    EXPECT_FALSE(requestRoom(0, key(), 2));
    EXPECT_TRUE(engine::Log::contains("waiting server"));
    // Now more than a second has passed, which leaves the room the client is in as the reason for
    // the refusal.
    cluster_->advance(1.1);
    EXPECT_FALSE(requestRoom(0, key(), 2)) << "a client in a room sends nothing";

    // Leaves the room and logs out on both sides, so that only the missing login can stop the next
    // request.
    cluster_->in(client(0), [&] {
        cluster_->rooms(0).LocalUserLeaveRoom(UserLeaveRoomReason::QuitMatch);
        cluster_->accounts(0).ExitLoginServerRpc(id(0));
        online::LocalUser::setLocalUser(std::nullopt);
    });
    // Moves past the one-second limit, so the log must name the missing user and not the wait.
    cluster_->advance(1.1);
    EXPECT_FALSE(requestRoom(0, key(), 2));
    EXPECT_TRUE(engine::Log::contains("localUser null"));
    // Logged in again at once: a login over the network takes frames, and so clock time.
    cluster_->in(client(0),
                 [&] { online::LocalUser::setLocalUser(online::User("user0", "", "Nick0")); });
    EXPECT_FALSE(requestRoom(0, key(), 2)) << "the refused request restarted the second";
    cluster_->advance(1.1);
    EXPECT_TRUE(requestRoom(0, key(), 2));

    // The server's own room service is asked here; it refuses because it does not run on a client.
    EXPECT_FALSE(cluster_->in(cluster_->server(), [&] {
        return cluster_->serverRooms().JoinRandomOrCreateRoom(key(), 2);
    }));
    EXPECT_TRUE(engine::Log::contains("!Client"));
}

// One join the server must refuse, with the text it must give as the reason.
struct Refusal {
    const char* name;
    int seats;
    ChessGameType type;
    bool ownName;  // false: a user name that is not the connection's login
    const char* reply;
};

void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class RefusedJoins : public RoomsTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedJoins, AreAnsweredWithAFailureAndChangeNothing) {
    addClients(1);
    const Refusal& r = GetParam();
    // Sent with sendJoin so that the bad values reach the server whatever the client would check.
    sendJoin(0, key(TimeLimitType::NoLimit, r.type), id(0), r.ownName ? "user0" : "someone",
             r.seats);
    ASSERT_TRUE(awaitCalls(0, 1));
    EXPECT_EQ(callNames(0), Strings{"JoinFailedClientRpc"});
    EXPECT_EQ(calls(0)[0].text, r.reply);
    // A refusal must come before a room is made, or an empty one would be left waiting.
    EXPECT_TRUE(serverRooms().empty());
}

// Each case has one bad value and is valid otherwise, so the reply can come only from the check
// for that value.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedJoins,
    ::testing::Values(Refusal{"NotTheLogin", 2, kGame, false, "User not found"},
                      Refusal{"ThreeSeats", 3, kGame, true, "Seat count not allowed"},
                      Refusal{"NoSeat", 0, kGame, true, "Seat count not allowed"},
                      Refusal{"FiveSeats", 5, kGame, true, "Seat count not allowed"},
                      Refusal{"NegativeSeats", -2, kGame, true, "Seat count not allowed"},
                      Refusal{"NoMode", 2, ChessGameType::None, true, "Game type not allowed"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(Matching, JoinsWithoutALoginFromASeatedClientOrNamingAnotherClientAreRefused) {
    addClients(2);
    // The server forgets the login, but the join below still claims user1; the connection's login
    // decides, not the name that was sent.
    cluster_->in(client(1), [&] { cluster_->accounts(1).ExitLoginServerRpc(id(1)); });
    settle();
    sendJoin(1, key(), id(1), "user1", 2);
    ASSERT_TRUE(awaitCalls(1, 1));
    EXPECT_EQ(calls(1)[0].text, "User not found");

    ASSERT_TRUE(requestRoom(0, key(), 2));
    ASSERT_TRUE(awaitCalls(0, 1));
    // The key differs from that of the client's room, so the refusal depends on its being seated
    // and not on a match.
    sendJoin(0, key(TimeLimitType::t_3min_30s), id(0), "user0", 2);
    ASSERT_TRUE(awaitCalls(0, 2));
    EXPECT_EQ(calls(0)[1].text, "Already in a room");

    // Client 0 sends client 1's id and name. Neither gets a further call, so the counts stay at 2
    // and 1, and nobody takes the free seat.
    sendJoin(0, key(), id(1), "user1", 2);  // names the other client: no answer at all
    settle();
    EXPECT_EQ(calls(0).size(), 2u);
    EXPECT_EQ(calls(1).size(), 1u);
    ASSERT_EQ(serverRooms().size(), 1u);
    EXPECT_EQ(serverRooms()[0].PlayerCurrent(), 1);
}

}  // namespace
}  // namespace roomstest
