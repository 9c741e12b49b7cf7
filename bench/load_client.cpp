/*
 * Each request goes out as a server RPC, and the handlers set up in the constructor turn the
 * server's replies into the flags and times that callers watch. login() must come before join(),
 * which sends the user name login() stored, and join() before relay(), which sends the game type
 * join() stored.
 */
#include "load_client.h"

#include "online/room_info.h"

namespace bench {

using engine::net::ClientId;
using online::ChessGameType;

LoadClient::LoadClient(const engine::Clock& clock) : network_(clock) {
    network_.onClientRpc<bool, std::string, std::string, std::string, std::string>(
        "LoginResultClientRpc",
        [this](bool success, std::string, std::string, std::string, std::string) {
            loginAnswer_ = success;
            loginAnswered_ = std::chrono::steady_clock::now();
        });
    network_.onClientRpc<online::RoomInfo>("CreateRoomSucceedClientRpc",
                                           [this](online::RoomInfo) { seated_ = true; });
    // A client that joins an existing room counts as started at once. The one that created the
    // room has only seated_ set until GameStartClientRpc arrives.
    auto started = [this](online::RoomInfo) { seated_ = gameStarted_ = true; };
    network_.onClientRpc<online::RoomInfo>("JoinSucceedClientRpc", started);
    network_.onClientRpc<online::RoomInfo>("GameStartClientRpc", started);
    network_.onClientRpc<ChessGameType, std::string, std::string>(
        "SendMessageToClientRpc", [this](ChessGameType, std::string func, std::string message) {
            // Messages that arrive before onRelayed() has set a callback are dropped.
            if (relayed_) relayed_(func, message);
        });
}

bool LoadClient::start(std::uint16_t port, const std::filesystem::path& certificate) {
    engine::net::ClientSettings settings;
    settings.caFile = certificate;
    return network_.startClient("127.0.0.1", port, settings);
}

void LoadClient::login(const std::string& userName, const std::string& password) {
    userName_ = userName;
    // Clearing the old answer lets loginAnswer() tell a pending login from a finished one when the
    // client logs in again.
    loginAnswer_.reset();
    loginSent_ = std::chrono::steady_clock::now();
    network_.callServerRpc("TryLoginServerRpc", network_.localClientId(), userName, password);
}

void LoadClient::join(const online::RoomUnique& key) {
    type_ = key.type;
    network_.callServerRpc("JoinOrCreateRoomServerRpc", key, network_.localClientId(), userName_,
                           2);
}

void LoadClient::relay(const std::string& func, const std::string& message) {
    network_.callServerRpc("SendMessageViaServerRpc", network_.localClientId(), type_, func,
                           message);
}

}  // namespace bench
