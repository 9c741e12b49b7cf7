// The role component of the start-up scene: whether this process serves or plays, and where
// the server is. It starts the network in that role, brings up the networked managers and
// hands the network's disconnect events to the account service and the room manager.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "online/password_hasher.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/net/client_id.h"

namespace engine::net {
class Network;
}

namespace online {

struct AccountSettings;
struct ServerSettingsFile;

class ChessNetworkManager : public engine::Component {
public:
    // True makes the process the server; set in the start-up scene only.
    bool server = false;
    // The server's address (a client connects to it; a server binds to it).
    std::string address = "127.0.0.1";
    std::uint16_t port = 7777;
    // Server: its data folder (database, settings, certificate and key). Client: the file it
    // verifies the server's certificate against.
    std::string dataFolder;
    std::string caFile;
    // The server's password hashing cost; test set-ups lower it.
    PasswordHasher::Cost hashCost = PasswordHasher::Cost::interactive();

    // Whether a system locale ("zh_CN", "zh-Hans-SG", "zh_TW.UTF-8" ...) is Simplified Chinese.
    static bool IsSimplifiedChinese(std::string_view locale);

    // The client has started (connected or not): on to the menu, which shows the connection.
    void OnClientStart();
    // A client connection ended: on the server the leaver's, on a client its own.
    void OnConnectionEvent(engine::net::ClientId disconnected);

protected:
    void start() override;
    void onDestroy() override;

private:
    bool startServer(engine::net::Network& network, const ServerSettingsFile& file);
    void startClient(engine::net::Network& network);
    // Brings up the managers of the start-up scene on the started network; a server's account
    // manager opens the database with serverSettings. False when it cannot.
    bool bringUp(engine::net::Network& network, const AccountSettings* serverSettings);

    engine::net::Network* network_ = nullptr;
    engine::SubscriptionId serverStarted_ = 0;
    engine::SubscriptionId disconnected_ = 0;
};

}  // namespace online
