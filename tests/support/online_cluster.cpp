/*
 * Runs one server World and a list of client Worlds in a single process and moves them forward
 * together. startServer prepares the data folder, loads the start-up scene and learns the port,
 * which addClient hands to its client, so the server comes first. The waiting calls all rest on
 * stepAll, which advances the shared clock and then runs a frame of the worlds still alive.
 * Managers are found through static instances that depend on the current world. A removed client
 * keeps its slot, so the indices of the others stay valid.
 */
#include "support/online_cluster.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cassert>
#include <chrono>
#include <fstream>

#include "app/scene_table.h"
#include "online/account_service.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/client_stores.h"
#include "online/computer_accounts.h"
#include "online/db_manager.h"
#include "platform/net/network_service.h"

namespace onlinetest {
namespace {

// A world's view of the cluster's one clock, so every world reads the same time.
class SharedClock : public engine::Clock {
public:
    // Holds a reference, so the cluster's clock must outlive the worlds; OnlineCluster declares it
    // before them and so destroys it after them.
    explicit SharedClock(const engine::ManualClock& clock) : clock_(clock) {}
    double nowSeconds() const override { return clock_.nowSeconds(); }
    bool manual() const override { return true; }

private:
    const engine::ManualClock& clock_;
};

std::filesystem::path freshFolder() {
    static int made = 0;
    // The process id keeps parallel test processes apart and the counter keeps clusters within one
    // process apart. Leftovers under a reused id are removed first.
    auto path = std::filesystem::temp_directory_path() /
                ("oddboards_cluster_" + std::to_string(::getpid()) + "_" + std::to_string(++made));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path;
}

template <typename T>
T& instanceIn(engine::World& w) {
    // The scope ends on return. A later call on the manager that needs its world to be current
    // must go through in(), as logIn does.
    engine::World::Scope scope(w);
    T* instance = T::Instance();
    assert(instance && "the world has no such manager");
    return *instance;
}

}  // namespace

OnlineCluster::OnlineCluster(int clients, const Options& options) {
    startServer(options);
    for (int i = 0; i < clients; ++i) addClient();
    if (options.waitForClients && clients > 0) {
        EXPECT_TRUE(waitForClients()) << "the clients did not connect";
    }
}

OnlineCluster::~OnlineCluster() {
    clients_.clear();
    server_.reset();
    // Comes after the worlds are gone, because the server works in this folder. A folder given by
    // the caller is kept.
    if (ownsFolder_) std::filesystem::remove_all(dataFolder_);
}

std::unique_ptr<engine::World> OnlineCluster::makeWorld() {
    return std::make_unique<engine::World>(std::make_unique<SharedClock>(clock_));
}

void OnlineCluster::startServer(const Options& options) {
    ownsFolder_ = options.dataFolder.empty();
    dataFolder_ = ownsFolder_ ? freshFolder() : options.dataFolder;
    if (!options.serverSettings.empty())
        std::ofstream(dataFolder_ / "server-settings.json") << options.serverSettings;
    if (!options.computerAccounts.empty()) {
        EXPECT_EQ(online::AddComputerAccounts(dataFolder_, options.computerAccounts),
                  static_cast<int>(options.computerAccounts.size()));
    }
    app::StartupSettings s;
    s.server = true;
    s.address = "127.0.0.1";
    // Port 0 lets the system pick a free port; boundPort() gives the real one after the first
    // frame.
    s.port = 0;
    s.dataFolder = dataFolder_.string();
    s.hashCost = options.hashCost;
    server_ = makeWorld();
    app::registerScenes(*server_, s);
    server_->loadScene(app::kStartupScene);
    server_->runFrame();
    port_ = serverNetwork().boundPort();
    EXPECT_NE(port_, 0) << "the server did not start";
}

// ---- time

void OnlineCluster::stepAll() {
    clock_.advance(kFrameSeconds);
    // Stepping goes on after stopServer, so a test can watch how clients take the loss.
    if (server_) server_->runFrame();
    for (Client& c : clients_) {
        if (c.world) c.world->runFrame();
    }
}

// Frames that pass while the server's hash workers are still busy do not count towards
// maxFrames: on a loaded machine a password check can outlast any number of quick frames, and
// whether a test passes must not depend on that. A bound in real time stays.
bool OnlineCluster::stepUntil(const std::function<bool()>& done, int maxFrames) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The header has no increment because a frame spent hashing is free. Once the 30 real seconds
    // are over, each frame counts, so the loop still ends if hashing does not.
    for (int i = 0; i < maxFrames;) {
        if (done()) return true;
        stepAll();
        if (!serverHashing() || std::chrono::steady_clock::now() > deadline) ++i;
    }
    // The last frame may have made the condition true after the check at the top of the loop.
    return done();
}

bool OnlineCluster::serverHashing() {
    return server_ && serverAccounts().Service() && serverAccounts().Service()->busy();
}

void OnlineCluster::advance(double seconds) {
    // The small tolerance in the loop absorbs rounding in the summed frame times, so 1 second is
    // 60 frames and not 61. Part frames round up: 0.02 seconds takes two.
    double end = clock_.nowSeconds() + seconds;
    while (clock_.nowSeconds() < end - 1e-9) stepAll();
}

// ---- the server

engine::World& OnlineCluster::server() {
    assert(server_ && "the server is stopped");
    return *server_;
}

engine::net::Network& OnlineCluster::serverNetwork() {
    return server().service<engine::net::NetworkService>().network();
}

online::DBManager& OnlineCluster::serverAccounts() {
    return instanceIn<online::DBManager>(server());
}

online::ChessRoomManager& OnlineCluster::serverRooms() {
    return instanceIn<online::ChessRoomManager>(server());
}

void OnlineCluster::stopServer() {
    server_.reset();
}

// ---- the clients

int OnlineCluster::addClient(const ClientSetup& setup) {
    app::StartupSettings s;
    s.address = "127.0.0.1";
    s.port = port_;
    s.caFile = (dataFolder_ / "server.crt").string();
    s.noticeUrl.clear();  // the menu fetches no notice from outside loopback
    Client c;
    c.world = makeWorld();
    // Each client remembers its login in the test's folder, never in the user's own stores.
    auto& stores = c.world->service<online::ClientStores>();
    // The stores are replaced before the scene loads, so start-up code finds these. The folder
    // number is the index this client is about to get.
    stores.setPreferences(std::make_unique<engine::store::PreferenceStore>(
        dataFolder_ / ("client-" + std::to_string(clients_.size()))));
    stores.setCredentials(std::make_unique<engine::store::MemoryCredentialStore>());
    app::registerScenes(*c.world, s);
    if (setup) setup(*c.world);
    c.world->loadScene(app::kStartupScene);
    // Driving one client steps the whole cluster, so the server can answer it. The driver refers
    // to the World on the heap, which stays put when c is moved into the vector.
    c.driver = std::make_unique<engine::testing::Driver>(*c.world, [this] { stepAll(); });
    clients_.push_back(std::move(c));
    return clientCount() - 1;
}

OnlineCluster::Client& OnlineCluster::at(int i) {
    assert(i >= 0 && i < clientCount() && clients_[i].world && "no such client");
    return clients_[i];
}

engine::World& OnlineCluster::client(int i) {
    return *at(i).world;
}

engine::net::Network& OnlineCluster::clientNetwork(int i) {
    return client(i).service<engine::net::NetworkService>().network();
}

online::DBManager& OnlineCluster::accounts(int i) {
    return instanceIn<online::DBManager>(client(i));
}

online::ChessRoomManager& OnlineCluster::rooms(int i) {
    return instanceIn<online::ChessRoomManager>(client(i));
}

online::ChessMessageManager& OnlineCluster::relay(int i) {
    return instanceIn<online::ChessMessageManager>(client(i));
}

engine::testing::Driver& OnlineCluster::driver(int i) {
    return *at(i).driver;
}

engine::net::ClientId OnlineCluster::clientId(int i) {
    return clientNetwork(i).localClientId();
}

bool OnlineCluster::connected(int i) {
    return clientNetwork(i).isConnected();
}

bool OnlineCluster::ready(int i) {
    return connected(i) && client(i).activeScene().buildIndex == app::kMenuScene;
}

bool OnlineCluster::waitForClients(int maxFrames) {
    return stepUntil(
        [this] {
            // Removed clients are skipped, or the wait could not succeed after a removal.
            for (int i = 0; i < clientCount(); ++i)
                if (clients_[i].world && !ready(i)) return false;
            return true;
        },
        maxFrames);
}

void OnlineCluster::removeClient(int i) {
    Client& c = at(i);
    // The driver goes first because it refers to the world.
    c.driver.reset();
    c.world.reset();
}

bool OnlineCluster::logIn(int i, const std::string& userName, const std::string& password) {
    online::DBManager& accounts = this->accounts(i);
    engine::net::ClientId id = clientId(i);
    std::optional<bool> registered;
    std::optional<bool> loggedIn;
    // Either outcome of the registration counts as an answer: an account that already exists is
    // fine, and the login decides the result.
    auto r =
        accounts.RegisterCallback.subscribe([&](bool, const std::string&) { registered = true; });
    auto l = accounts.LoginCallback.subscribe(
        [&](bool success, const std::string&, const online::User&) { loggedIn = success; });
    in(client(i), [&] { accounts.TryRegisterServerRpc(id, userName, password, userName); });
    // Waits for the answer so that the login finds the new account.
    stepUntil([&] { return registered.has_value(); });
    in(client(i), [&] { accounts.TryLoginServerRpc(id, userName, password); });
    stepUntil([&] { return loggedIn.has_value(); });
    // The listeners capture locals by reference and must be gone before this returns.
    accounts.RegisterCallback.unsubscribe(r);
    accounts.LoginCallback.unsubscribe(l);
    return loggedIn.value_or(false);
}

}  // namespace onlinetest
