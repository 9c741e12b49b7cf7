/*
 * Steps a server and its clients together, frame by frame, so that a test decides when anything
 * arrives. A client goes through a fixed sequence: it connects, gets its recording handlers, gets
 * an account and logs in. From then on the handlers fill the call and message lists, which are
 * keyed by client index, while the waiting helpers step the cluster until those lists or the clock
 * reach what the test wants. Helpers that look at a client's own state run inside that client's
 * world, because the static accessors they use take no client argument.
 */
#include "rooms_cluster.h"

#include "online/account_database.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/local_user.h"
#include "online/outbox.h"
#include "online/password_hasher.h"
#include "online/room_service.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/net/network.h"

namespace roomstest {

// The log is shared by the whole process, so lines left by an earlier test are cleared first. The
// cluster starts with no clients, and the server's wall clock is fixed so that results don't
// depend on when the test runs.
RoomsTest::RoomsTest() {
    engine::Log::setQuiet(true);
    engine::Log::clear();
    cluster_ = std::make_unique<onlinetest::OnlineCluster>(0);
    cluster_->server().setWallClock(std::make_unique<engine::FixedWallClock>(kMinute));
}

RoomsTest::~RoomsTest() = default;

// Numbering continues from the clients already there: with two present, adding three handles
// indices 2, 3 and 4. The options are captured by value, so the set-up function doesn't depend on
// the caller's object.
void RoomsTest::addClients(int count, const testgame::TestGameOptions& game) {
    int first = cluster_->clientCount();
    for (int n = 0; n < count; ++n)
        cluster_->addClient([game](engine::World& w) {
            w.service<engine::Input>().setSystemLanguage("en_US");
            testgame::registerTestGameScene(w, game);
        });
    // The connection has to stand before observe() stores the id the client was given, and
    // observing comes before the login so that no later room call is missed.
    ASSERT_TRUE(cluster_->waitForClients());
    for (int i = first; i < first + count; ++i) {
        observe(i);
        addAccount("user" + std::to_string(i), "Nick" + std::to_string(i));
        login(i, "user" + std::to_string(i));
    }
}

// Each handler records a call and then passes it on to the client's room manager, so the client
// still reacts as it would in play. A room call that gets no handler here is missing from calls_,
// and awaitCalls() won't count it.
void RoomsTest::observe(int i) {
    ids_[i] = cluster_->clientId(i);
    engine::net::Network& net = cluster_->clientNetwork(i);
    online::ChessRoomManager* rooms = &cluster_->rooms(i);
    auto record = [this, i](std::string name, std::optional<RoomInfo> room, std::string text = {}) {
        calls_[i].push_back({std::move(name), std::move(room), std::move(text)});
    };
    using Handler = void (online::ChessRoomManager::*)(const RoomInfo&);
    auto roomCall = [&](const char* name, Handler handler) {
        // The name and handler are captured by value because the call arrives long after roomCall
        // has gone out of scope.
        net.onClientRpc<RoomInfo>(name, [rooms, record, name, handler](RoomInfo r) {
            record(name, r);
            (rooms->*handler)(r);
        });
    };
    roomCall("CreateRoomSucceedClientRpc", &online::ChessRoomManager::CreateRoomSucceedClientRpc);
    roomCall("JoinSucceedClientRpc", &online::ChessRoomManager::JoinSucceedClientRpc);
    roomCall("GameStartClientRpc", &online::ChessRoomManager::GameStartClientRpc);
    roomCall("StartGameWithAIClientRpc", &online::ChessRoomManager::StartGameWithAIClientRpc);
    net.onClientRpc<std::string>("JoinFailedClientRpc", [rooms, record](std::string error) {
        record("JoinFailedClientRpc", std::nullopt, error);
        rooms->JoinFailedClientRpc(error);
    });
    net.onClientRpc<>("ForceLeaveRoomClientRpc", [rooms, record] {
        record("ForceLeaveRoomClientRpc", std::nullopt);
        rooms->ForceLeaveRoomClientRpc();
    });
    cluster_->in(client(i), [this, i] {
        online::ChessMessageManager::OnMessageReceived().subscribe(
            [this, i](ChessGameType type, const std::string& name, const online::NetworkParas& p) {
                messages_[i].push_back({type, name, p.text()});
            });
    });
}

// The password is always "pw-" plus the user name, which login() relies on. The minimum hashing
// cost keeps the set-up quick.
void RoomsTest::addAccount(const std::string& userName, const std::string& nickname) {
    online::AccountDatabase* db = cluster_->serverAccounts().Database();
    ASSERT_TRUE(db);
    std::string hashed =
        online::PasswordHasher::hashNow("pw-" + userName, online::PasswordHasher::Cost::minimum());
    ASSERT_TRUE(db->request("test account",
                            [&] { db->addAccount(online::User(userName, hashed, nickname), {}); }));
}

// Subscribes before sending, so the answer can't be missed, and unsubscribes afterwards because
// the handler refers to locals of this call. A refusal also ends the wait; the last assertion is
// what tells it from a success.
void RoomsTest::login(int i, const std::string& userName) {
    bool answered = false;
    cluster_->in(client(i), [&] {
        online::DBManager& accounts = cluster_->accounts(i);
        engine::SubscriptionId sub = 0;
        sub = accounts.LoginCallback.subscribe(
            [&](bool success, const std::string&, const online::User& user) {
                if (success) online::LocalUser::setLocalUser(user);
                answered = true;
            });
        accounts.TryLoginServerRpc(id(i), userName, "pw-" + userName);
        ASSERT_TRUE(cluster_->stepUntil([&] { return answered; }));
        accounts.LoginCallback.unsubscribe(sub);
    });
    ASSERT_TRUE(cluster_->in(client(i), [] { return online::LocalUser::localUser() != nullptr; }));
}

bool RoomsTest::requestRoom(int i, const RoomUnique& roomKey, int seats) {
    return cluster_->in(client(i),
                        [&] { return cluster_->rooms(i).JoinRandomOrCreateRoom(roomKey, seats); });
}

// The arguments must stay in the order the server's call expects, since they are sent by name
// without going through the room manager.
void RoomsTest::sendJoin(int i, const RoomUnique& roomKey, ClientId joinUser,
                         const std::string& userName, int seats) {
    client(i).service<online::Outbox>().send("JoinOrCreateRoomServerRpc", roomKey, joinUser,
                                             userName, seats);
}

// The count covers everything since the client was added: after two calls, waiting for one more
// means asking for 3. False means the stepping gave up first.
bool RoomsTest::awaitCalls(int i, std::size_t count) {
    return cluster_->stepUntil([&] { return calls_[i].size() >= count; });
}

// A client that has received nothing gives an empty list here, whereas calls() needs at least one
// recorded call, because at() throws on a missing entry.
std::vector<std::string> RoomsTest::callNames(int i) const {
    std::vector<std::string> out;
    auto it = calls_.find(i);
    if (it == calls_.end()) return out;
    for (const ReceivedCall& c : it->second) out.push_back(c.name);
    return out;
}

std::vector<ReceivedMessage> RoomsTest::messagesNamed(int i, const std::string& name) const {
    std::vector<ReceivedMessage> out;
    auto it = messages_.find(i);
    if (it == messages_.end()) return out;
    for (const ReceivedMessage& m : it->second)
        if (m.name == name) out.push_back(m);
    return out;
}

void RoomsTest::settle(int frames) {
    for (int n = 0; n < frames; ++n) cluster_->stepAll();
}

double RoomsTest::serverTime() {
    return cluster_->server().time().time;
}

// The step itself moves the clock by one frame, so only the rest is advanced beforehand: going
// from 10 s to 12 s advances 2 s less one frame. The target must therefore be at least a frame
// ahead; the tolerance and the clamp absorb rounding.
void RoomsTest::frameAt(double time) {
    double jump = time - serverTime() - onlinetest::OnlineCluster::kFrameSeconds;
    EXPECT_GT(jump, -1e-9) << "the clock only moves forward";
    cluster_->clock().advance(std::max(jump, 0.0));
    cluster_->stepAll();
}

// With the default frame, 1.2 s runs as frames at 0.5, 1.0 and 1.2 s. If less than the shortest
// frame remains, the last one overshoots the end slightly.
void RoomsTest::runFor(double seconds, double frame) {
    double end = serverTime() + seconds;
    const double shortest = onlinetest::OnlineCluster::kFrameSeconds;
    while (serverTime() < end - 1e-9)
        frameAt(std::max(serverTime() + shortest, std::min(end, serverTime() + frame)));
}

online::RoomService& RoomsTest::service() {
    online::RoomService* s = cluster_->serverRooms().Server();
    EXPECT_TRUE(s) << "the server serves no rooms";
    return *s;
}

const std::vector<RoomInfo>& RoomsTest::serverRooms() {
    return service().rooms();
}

// The pointer leads into the server's own table, so look the room up again after any step that may
// change the table.
const RoomInfo* RoomsTest::serverRoomOf(int i) {
    ClientId who = id(i);
    for (const RoomInfo& r : serverRooms())
        for (ClientId p : r.players)
            if (p == who) return &r;
    return nullptr;
}

const RoomInfo* RoomsTest::currentRoom(int i) {
    return cluster_->rooms(i).CurrentRoom();
}

testgame::TestGameManager* RoomsTest::game(int i) {
    return client(i).findObjectOfType<testgame::TestGameManager>();
}

// A missing row fails the test but still returns a default record, so the caller can carry on with
// its other checks.
online::UserGameScore RoomsTest::scoreRow(const std::string& userName, ChessGameType type) {
    auto db = online::AccountDatabase::MakeSureServerUserTableExist(cluster_->dataFolder());
    EXPECT_TRUE(db);
    std::optional<online::UserGameScore> row = db ? db->findScore(type, userName) : std::nullopt;
    EXPECT_TRUE(row) << "no row of " << userName;
    return row.value_or(online::UserGameScore{});
}

}  // namespace roomstest
