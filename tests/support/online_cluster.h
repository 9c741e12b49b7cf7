// A whole online set-up in one test process: one server World and client Worlds built with the
// app's own scene table, all on one manual clock, talking over real loopback TLS. The server
// has a fresh data folder (database, settings, certificate) and listens on a free port; the
// clients trust its certificate. Delivery over loopback is asynchronous, so tests step frames
// until what they wait for holds (stepUntil), never sleep.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/password_hasher.h"
#include "platform/core/clock.h"
#include "platform/core/world.h"
#include "platform/net/client_id.h"
#include "platform/testing/driver.h"

namespace engine::net {
class Network;
}

namespace online {
class ChessMessageManager;
class ChessRoomManager;
class DBManager;
}  // namespace online

namespace onlinetest {

// How an OnlineCluster's server starts.
struct ClusterOptions {
    // Text of server-settings.json written into the data folder before the server starts;
    // empty writes no file.
    std::string serverSettings;
    // Use this data folder (kept afterwards) in place of a fresh temporary one.
    std::filesystem::path dataFolder;
    // Computer accounts made in the database before the server starts (the account tool's job).
    std::vector<std::string> computerAccounts;
    // Step until every client has its id (and the menu) before the constructor returns.
    bool waitForClients = true;
    // The server's password hashing cost; the minimum keeps suites fast.
    online::PasswordHasher::Cost hashCost = online::PasswordHasher::Cost::minimum();
};

class OnlineCluster {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    // The default bound of stepUntil: 30 simulated seconds.
    static constexpr int kDefaultMaxFrames = 1800;

    using Options = ClusterOptions;
    // Runs on a new client World before its first frame (its start-up scene's start hooks).
    using ClientSetup = std::function<void(engine::World&)>;

    // A server and `clients` clients.
    explicit OnlineCluster(int clients = 1, const Options& options = Options());
    ~OnlineCluster();
    OnlineCluster(const OnlineCluster&) = delete;
    OnlineCluster& operator=(const OnlineCluster&) = delete;

    // ---- time
    engine::ManualClock& clock() { return clock_; }
    // One frame of every world (server first), the clock advanced by 1/60 s before it.
    void stepAll();
    // Steps until done() holds, at most maxFrames frames; true when it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = kDefaultMaxFrames);
    // Is the server's password work queued, running or waiting for its frame?
    bool serverHashing();
    // Steps frames for that many simulated seconds.
    void advance(double seconds);

    // ---- the server
    bool hasServer() const { return server_ != nullptr; }
    engine::World& server();
    engine::net::Network& serverNetwork();
    online::DBManager& serverAccounts();
    online::ChessRoomManager& serverRooms();
    std::uint16_t port() const { return port_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    // Ends the server process: its world goes, and with it every connection.
    void stopServer();

    // ---- the clients
    // A new client of the server (also when it is stopped); returns its index. It starts in
    // the next stepAll.
    int addClient(const ClientSetup& setup = {});
    int clientCount() const { return static_cast<int>(clients_.size()); }
    engine::World& client(int i);
    engine::net::Network& clientNetwork(int i);
    online::DBManager& accounts(int i);
    online::ChessRoomManager& rooms(int i);
    online::ChessMessageManager& relay(int i);
    // Clicks, typing and taps on client i; each of its frames is a stepAll.
    engine::testing::Driver& driver(int i);
    // The id the server gave client i, or 0 before it learnt one.
    engine::net::ClientId clientId(int i);
    bool connected(int i);
    // Client i has its id and shows the menu scene.
    bool ready(int i);
    // Steps until every client is ready; true when they are.
    bool waitForClients(int maxFrames = kDefaultMaxFrames);
    // Ends client i's process: its world goes, its connection with it.
    void removeClient(int i);
    // Logs client i in as userName through the account calls, registering the account first
    // (nickname = userName) when it does not exist; true when the login succeeded.
    bool logIn(int i, const std::string& userName, const std::string& password = "pw");

    // Runs fn with w as the current world, for calls into its static instances.
    template <typename F>
    decltype(auto) in(engine::World& w, F&& fn) {
        engine::World::Scope scope(w);
        return fn();
    }

private:
    struct Client {
        std::unique_ptr<engine::World> world;
        std::unique_ptr<engine::testing::Driver> driver;
    };

    std::unique_ptr<engine::World> makeWorld();
    void startServer(const Options& options);
    Client& at(int i);

    engine::ManualClock clock_;
    std::filesystem::path dataFolder_;
    bool ownsFolder_ = false;
    std::uint16_t port_ = 0;
    std::unique_ptr<engine::World> server_;
    std::vector<Client> clients_;
};

}  // namespace onlinetest
