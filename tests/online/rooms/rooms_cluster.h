// A server and logged-in clients over loopback TLS for the room, fill-in, count and relay tests:
// each client has the test game's scenes, records the room calls it receives in arrival order
// and the relayed messages its relay raises, and logs in with a real account.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/chess_game_type.h"
#include "online/room_info.h"
#include "online/room_unique.h"
#include "online/user_game_score.h"
#include "support/online_cluster.h"
#include "support/test_game.h"

namespace online {
class RoomService;
}

namespace roomstest {

using engine::net::ClientId;
using online::ChessGameType;
using online::RoomInfo;
using online::RoomState;
using online::RoomUnique;
using online::TimeLimitType;

// The mode of the test game's scenes in these tests.
inline constexpr ChessGameType kGame = ChessGameType::Go_12;

inline RoomUnique key(TimeLimitType limit = TimeLimitType::NoLimit, ChessGameType type = kGame) {
    return RoomUnique{type, false, false, 0, limit};
}

// A room call as a client received it.
struct ReceivedCall {
    std::string name;
    std::optional<RoomInfo> room;
    std::string text;
};

// A relayed message as a client's relay raised it.
struct ReceivedMessage {
    ChessGameType type;
    std::string name;
    std::string paras;
};

class RoomsTest : public ::testing::Test {
protected:
    static constexpr int kMinute = 17;

    RoomsTest();
    ~RoomsTest() override;

    // Adds `count` clients, each with the test game's scene of `game` options and an English
    // system language, waits until they
    // are connected and logs client i in as "user<i>" (nickname "Nick<i>").
    void addClients(int count, const testgame::TestGameOptions& game = {.type = kGame});
    // Makes an account directly in the server's database.
    void addAccount(const std::string& userName, const std::string& nickname);
    // Logs client i in through the account service; the reply sets its logged-in user.
    void login(int i, const std::string& userName);

    // The client's join request through the room manager; true when it was sent.
    bool requestRoom(int i, const RoomUnique& roomKey, int seats);
    // A join request sent by hand past the client's own checks.
    void sendJoin(int i, const RoomUnique& roomKey, ClientId joinUser, const std::string& userName,
                  int seats);

    // Steps until client i has received `count` room calls in all.
    bool awaitCalls(int i, std::size_t count);
    std::vector<std::string> callNames(int i) const;
    const std::vector<ReceivedCall>& calls(int i) const { return calls_.at(i); }
    const std::vector<ReceivedMessage>& messages(int i) const { return messages_.at(i); }
    // The received relayed messages of client i with that name.
    std::vector<ReceivedMessage> messagesNamed(int i, const std::string& name) const;

    // Steps a little so that what is on its way arrives.
    void settle(int frames = 30);
    // Runs the next frame of every world at that server time (s), jumping the clock forward.
    void frameAt(double serverTime);
    // Steps for `seconds`, in frames of at most half a second so no connection falls silent.
    void runFor(double seconds, double frame = 0.5);
    double serverTime();

    online::RoomService& service();
    const std::vector<RoomInfo>& serverRooms();
    // The room of the server's table holding the client, or null.
    const RoomInfo* serverRoomOf(int i);
    // The id client i was given; kept after the client is gone.
    ClientId id(int i) const { return ids_.at(i); }
    engine::World& client(int i) { return cluster_->client(i); }
    std::string sceneOf(int i) { return cluster_->client(i).activeScene().name; }
    const RoomInfo* currentRoom(int i);
    testgame::TestGameManager* game(int i);

    // The row of userName in the database file, read through a connection of its own.
    online::UserGameScore scoreRow(const std::string& userName, ChessGameType type = kGame);

    std::unique_ptr<onlinetest::OnlineCluster> cluster_;

private:
    void observe(int i);

    std::map<int, ClientId> ids_;
    std::map<int, std::vector<ReceivedCall>> calls_;
    std::map<int, std::vector<ReceivedMessage>> messages_;
};

}  // namespace roomstest
