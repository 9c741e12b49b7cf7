/*
 * Carries account requests from clients to the server and the answers back. On a client, a call
 * goes into the world's Outbox under its name, and the handlers set in registerClientCalls turn
 * each reply into an event. On the server, the handlers set in registerServerCalls pass a request,
 * with the id of its sender, to the account service and return an answer to that sender alone.
 * AttachNetwork and MakeSureServerUserTableExist may come in either order, since the handlers look
 * at service_ and the service's links look at network_ only when they run.
 */
#include "online/db_manager.h"

#include "framework/world_instance.h"
#include "online/account_database.h"
#include "online/account_service.h"
#include "online/chess_network_manager.h"
#include "online/chess_room_manager.h"
#include "online/computer_account_pool.h"
#include "online/local_user.h"
#include "online/outbox.h"
#include "online/room_service.h"
#include "online/server_calls.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/json/record.h"
#include "platform/net/network.h"

namespace online {
namespace {

using Instances = framework::WorldInstance<DBManager>;
using engine::net::ClientId;

constexpr const char* kModule = "DBManager";
// The test accounts are made this long after the server opened its database.
constexpr double kTestUsersDelaySeconds = 3;

// The server's room service, which knows who sits where; null before it serves.
RoomService* serverRooms() {
    // Either the manager or its server part can be absent; both cases come out as null, so callers
    // test one pointer.
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    return rooms ? rooms->Server() : nullptr;
}

}  // namespace

DBManager* DBManager::Instance() {
    return Instances::get();
}

// Constructor and destructor are defined here because the header only forward-declares the three
// classes held by unique_ptr, and deleting them needs their full types.
DBManager::DBManager() = default;
DBManager::~DBManager() = default;

// ---- engine hooks

void DBManager::awake() {
    Instances::set(this);
    world().dontDestroyOnLoad(&gameObject());
    // Without a role component in the scene isServer keeps its default, false. AttachNetwork does
    // not read this flag; it asks the network for its role.
    if (auto* role = world().findObjectOfType<ChessNetworkManager>(true)) isServer = role->server;
}

void DBManager::update() {
    // service_ is null until MakeSureServerUserTableExist succeeds, so a process that opens no
    // database does nothing here.
    if (service_) service_->poll();
}

void DBManager::onDestroy() {
    // The service holds a reference to the database and the pool's name lookup holds a raw pointer
    // to it, so both must go before db_.
    service_.reset();
    pool_.reset();
    db_.reset();
    Instances::clear(this);
}

// ---- client calls

void DBManager::TryLoginServerRpc(std::uint64_t user, const std::string& userName,
                                  const std::string& password) {
    // The call name and the argument order, here and in the calls below, must match the entries in
    // registerClientCalls and registerServerCalls; change all three together.
    world().service<Outbox>().send("TryLoginServerRpc", user, userName, password);
}

void DBManager::ExitLoginServerRpc(std::uint64_t user) {
    world().service<Outbox>().send("ExitLoginServerRpc", user);
}

void DBManager::AutoRegisterServerRpc(std::uint64_t user) {
    world().service<Outbox>().send("AutoRegisterServerRpc", user);
}

void DBManager::TryRegisterServerRpc(std::uint64_t user, const std::string& userName,
                                     const std::string& password, const std::string& name) {
    world().service<Outbox>().send("TryRegisterServerRpc", user, userName, password, name);
}

void DBManager::DeleteUserServerRpc(std::uint64_t user, const std::string& userName,
                                    const std::string& password) {
    world().service<Outbox>().send("DeleteUserServerRpc", user, userName, password);
}

void DBManager::ScoreChangeServerRpc(const std::string& userName, int chessGameType,
                                     int scoreChange, int win, int lose, int draw) {
    // No client id is sent: the account is named by userName, and the server learns the sender
    // from the connection.
    world().service<Outbox>().send("ScoreChangeServerRpc", userName, chessGameType, scoreChange,
                                   win, lose, draw);
}

void DBManager::SingleModeTimerServerRpc(std::uint64_t user, int chessGameType, int timeAdd) {
    // The mode travels as a plain int here and in the score change, but as ChessGameType in the
    // two calls below; the registered types follow that difference.
    world().service<Outbox>().send("SingleModeTimerServerRpc", user, chessGameType, timeAdd);
}

void DBManager::Rank100RequestServerRpc(std::uint64_t user, ChessGameType type) {
    world().service<Outbox>().send("Rank100RequestServerRpc", user, type);
}

void DBManager::ClearNegScoreServerRpc(std::uint64_t user, ChessGameType type) {
    world().service<Outbox>().send("ClearNegScoreServerRpc", user, type);
}

void DBManager::AddTestUserServerRpc(const std::string& userName, int score, int win) {
    // Unlike its neighbours this call sends nothing. It works directly on the service in this
    // process, and while service_ is null it only logs.
    if (!service_) {
        engine::Log::error(kModule, "test account: only the server process makes them");
        return;
    }
    service_->AddTestUser(userName, score, win);
}

// ---- client replies

void DBManager::LoginResultClientRpc(bool success, const std::string& info,
                                     const std::string& username, const std::string& password,
                                     const std::string& name) {
    User user(username, password, name);
    // The account is stored before the event is raised, so a subscriber can already read it
    // through LocalUser. A failed login leaves the stored account as it was, but subscribers still
    // get the User built from the reply.
    if (success) LocalUser::setLocalUser(user);
    LoginCallback.raise(success, info, user);
}

void DBManager::AutoRegisterResultClientRpc(bool success, const std::string& u,
                                            const std::string& p) {
    // Only passes the result on; LocalUser is not changed, so this reply by itself logs no one in.
    AutoRegisterCallback.raise(success, u, p);
}

void DBManager::RegisterResultClientRpc(bool success, const std::string& info) {
    RegisterCallback.raise(success, info);
}

void DBManager::DeleteUserResultClientRpc(bool success, const std::string& info) {
    DeleteCallback.raise(success, info);
}

void DBManager::Rank100ClientRpc(const std::string& scoresJ, const std::string& myScore) {
    // scoresJ holds a list of rows and myScore a single row. Each text must first parse as JSON
    // and then convert to its type; a failure at either step leaves a nullopt.
    auto scoresJson = engine::json::parse(scoresJ);
    auto myJson = engine::json::parse(myScore);
    auto scores =
        scoresJson ? engine::json::fromJson<std::vector<UserGameScore>>(*scoresJson) : std::nullopt;
    auto mine = myJson ? engine::json::fromJson<UserGameScore>(*myJson) : std::nullopt;
    // One bad text drops both. The test is on the optional, not on the list's length, so a list
    // with no rows still reaches the subscribers if the own row is valid.
    if (!scores || !mine) {
        engine::Log::error(kModule, "rank answer dropped: its rows are not score records");
        return;
    }
    Rank100Callback.raise(*scores, *mine);
}

// ---- the network

void DBManager::AttachNetwork(engine::net::Network& network) {
    // Set before the handlers are registered, because reply uses the pointer without a check. The
    // network is not owned here and must outlive its use by this object.
    network_ = &network;
    if (network.isServer())
        registerServerCalls(network);
    else
        registerClientCalls(network);
}

void DBManager::registerClientCalls(engine::net::Network& network) {
    // Lists the argument types of each outgoing call; they must agree with the onServerRpc list of
    // the same name. ClientId here is the user argument, not the sender. AddTestUserServerRpc is
    // absent because this class never sends it.
    auto& calls = world().service<ServerCalls>();
    calls.add<ClientId, std::string, std::string>("TryLoginServerRpc");
    calls.add<ClientId>("ExitLoginServerRpc");
    calls.add<ClientId>("AutoRegisterServerRpc");
    calls.add<ClientId, std::string, std::string, std::string>("TryRegisterServerRpc");
    calls.add<ClientId, std::string, std::string>("DeleteUserServerRpc");
    // The five ints are mode, score change, wins, losses and draws, in that order; a swap would
    // still compile.
    calls.add<std::string, int, int, int, int, int>("ScoreChangeServerRpc");
    calls.add<ClientId, int, int>("SingleModeTimerServerRpc");
    calls.add<ClientId, ChessGameType>("Rank100RequestServerRpc");
    calls.add<ClientId, ChessGameType>("ClearNegScoreServerRpc");

    // The four strings are info, username, password and name. They share one type, so only their
    // order tells them apart.
    network.onClientRpc<bool, std::string, std::string, std::string, std::string>(
        "LoginResultClientRpc", [this](bool success, std::string info, std::string username,
                                       std::string password, std::string name) {
            LoginResultClientRpc(success, info, username, password, name);
        });
    network.onClientRpc<bool, std::string, std::string>(
        "AutoRegisterResultClientRpc", [this](bool success, std::string u, std::string p) {
            AutoRegisterResultClientRpc(success, u, p);
        });
    network.onClientRpc<bool, std::string>(
        "RegisterResultClientRpc",
        [this](bool success, std::string info) { RegisterResultClientRpc(success, info); });
    network.onClientRpc<bool, std::string>(
        "DeleteUserResultClientRpc",
        [this](bool success, std::string info) { DeleteUserResultClientRpc(success, info); });
    network.onClientRpc<std::string, std::string>(
        "Rank100ClientRpc",
        [this](std::string scoresJ, std::string myScore) { Rank100ClientRpc(scoresJ, myScore); });
}

// The definition can stay in this file because the template is private and used only by the
// handlers below.
template <typename... Args>
void DBManager::reply(std::uint64_t caller, const char* call, const Args&... args) {
    // The target list holds one id, so no other client gets the answer. Handlers pass the sender
    // here, never the user id named in the request.
    network_->callClientRpc(call, {caller}, args...);
}

// Every handler takes the caller from the connection and leaves the caller check to the service;
// a request that arrives before the database is open is dropped with a log line.
void DBManager::registerServerCalls(engine::net::Network& network) {
    // Tests service_ anew for each request, so handlers registered before the database opened
    // start to work once it has. The handlers copy this lambda because the local one ends with the
    // function.
    auto serving = [this](std::string_view call) {
        if (!service_) engine::Log::errorf(kModule, "{}: the database is not open, ignored", call);
        return service_ != nullptr;
    };
    network.onServerRpc<ClientId, std::string, std::string>(
        "TryLoginServerRpc", [this, serving](ClientId sender, ClientId user, std::string userName,
                                             std::string password) {
            if (!serving("login")) return;
            // The service gets both ids: sender from the connection and user as the client stated
            // it. The answer comes through a callback that holds sender by value, so it stays
            // valid after this handler returns.
            service_->TryLogin(sender, user, userName, password,
                               [this, sender](const LoginReply& r) {
                                   reply(sender, "LoginResultClientRpc", r.success, r.info,
                                         r.username, r.password, r.name);
                               });
        });
    network.onServerRpc<ClientId>("ExitLoginServerRpc",
                                  [this, serving](ClientId sender, ClientId user) {
                                      // Log-out, like the score change, the play-time report and
                                      // the negative-score clearing, sends no reply from here.
                                      if (serving("log-out")) service_->ExitLogin(sender, user);
                                  });
    network.onServerRpc<ClientId>(
        "AutoRegisterServerRpc", [this, serving](ClientId sender, ClientId user) {
            if (!serving("quick registration")) return;
            service_->AutoRegister(sender, user, [this, sender](const AutoRegisterReply& r) {
                reply(sender, "AutoRegisterResultClientRpc", r.success, r.u, r.p);
            });
        });
    network.onServerRpc<ClientId, std::string, std::string, std::string>(
        "TryRegisterServerRpc",
        [this, serving](ClientId sender, ClientId user, std::string userName, std::string password,
                        std::string name) {
            if (!serving("registration")) return;
            service_->TryRegister(sender, user, userName, password, name,
                                  [this, sender](const ResultReply& r) {
                                      reply(sender, "RegisterResultClientRpc", r.success, r.info);
                                  });
        });
    network.onServerRpc<ClientId, std::string, std::string>(
        "DeleteUserServerRpc", [this, serving](ClientId sender, ClientId user, std::string userName,
                                               std::string password) {
            if (!serving("deletion")) return;
            service_->DeleteUser(sender, user, userName, password,
                                 [this, sender](const ResultReply& r) {
                                     reply(sender, "DeleteUserResultClientRpc", r.success, r.info);
                                 });
        });
    network.onServerRpc<std::string, int, int, int, int, int>(
        "ScoreChangeServerRpc", [this, serving](ClientId sender, std::string userName, int type,
                                                int change, int win, int lose, int draw) {
            if (serving("score change"))
                service_->ScoreChange(sender, userName, type, change, win, lose, draw);
        });
    network.onServerRpc<ClientId, int, int>(
        "SingleModeTimerServerRpc",
        [this, serving](ClientId sender, ClientId user, int type, int timeAdd) {
            if (serving("play-time report")) service_->SingleModeTimer(sender, user, type, timeAdd);
        });
    network.onServerRpc<ClientId, ChessGameType>(
        "Rank100RequestServerRpc",
        [this, serving](ClientId sender, ClientId user, ChessGameType type) {
            if (!serving("rank list")) return;
            // The rank list comes back as a return value instead of through a callback. An empty
            // result sends nothing, so the client's Rank100Callback is not raised for that
            // request.
            if (auto r = service_->Rank100Request(sender, user, type))
                reply(sender, "Rank100ClientRpc", r->scoresJ, r->myScore);
        });
    network.onServerRpc<ClientId, ChessGameType>(
        "ClearNegScoreServerRpc",
        [this, serving](ClientId sender, ClientId user, ChessGameType type) {
            if (serving("negative-score clearing")) service_->ClearNegScore(sender, user, type);
        });
    // Registered only to log the refusal: the arguments are ignored and the service is not
    // touched.
    network.onServerRpc<std::string, int, int>(
        "AddTestUserServerRpc", [](ClientId sender, std::string, int, int) {
            engine::Log::errorf(
                kModule, "test account asked for by client {}: only the server makes them, ignored",
                sender);
        });
}

// ---- server

bool DBManager::MakeSureServerUserTableExist(const std::filesystem::path& dataFolder,
                                             AccountSettings settings) {
    // On failure this returns before a service or pool is made, so the request handlers go on
    // dropping calls.
    db_ = AccountDatabase::MakeSureServerUserTableExist(dataFolder);
    if (!db_) return false;
    // Copied out first because settings is moved into the service on the next line and must not be
    // read afterwards.
    bool testUsers = settings.testUsers;
    service_ = std::make_unique<AccountService>(*db_, logins_, std::move(settings));
    AccountService::Links links;
    // The links give the service its clock, addresses and room checks as functions, each evaluated
    // at the time of the call.
    links.now = [this] { return world().time().time; };
    links.addressOf = [this](ClientId id) {
        // Until AttachNetwork has run there is no network to ask, and the address is an empty
        // string.
        return network_ ? network_->peerAddress(id) : std::string();
    };
    links.takeResultReport = [](ClientId caller, const std::string& name, ChessGameType type) {
        // Looked up on each report, so a room service that starts later is found. With none
        // running the report counts as not taken and the result is false.
        RoomService* rooms = serverRooms();
        return rooms && rooms->TakeResultReport(caller, name, type);
    };
    links.takePlayTimeReport = [](ClientId caller, ChessGameType type, int minutes) {
        RoomService* rooms = serverRooms();
        return rooms && rooms->TakePlayTimeReport(caller, type, minutes);
    };
    service_->setLinks(std::move(links));
    // The pool reads the account names through a raw pointer, which is why onDestroy releases the
    // pool before the database.
    pool_ = std::make_unique<ComputerAccountPool>(
        [db = db_.get()] { return db->computerAccountNames(); }, world().random());
    if (testUsers) after(kTestUsersDelaySeconds, [this] { service_->AddTestUsers(); });
    return true;
}

}  // namespace online
