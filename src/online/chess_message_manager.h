// The relay of game messages between the players of a room, through the server. A client
// sends a named message with positional arguments; every other human player's client raises
// it on the incoming-message event. Game messages that arrive before the game scene's manager
// listens (the scene is still loading after the room's start, or an old game scene is about to be
// replaced) are kept and delivered in order to the new scene's manager once it does.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "online/chess_game_type.h"
#include "online/network_paras.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/net/client_id.h"

namespace engine::net {
class Network;
}

namespace online {

class ChessMessageManager : public engine::Component {
public:
    using MessageEvent = engine::Event<ChessGameType, const std::string&, const NetworkParas&>;

    static ChessMessageManager* Instance();
    // Raised on a client for every message it receives; exists whether or not a relay does.
    static MessageEvent& OnMessageReceived();

    // Relays to the other players of the room; nothing while offline mode is set.
    static void SendMessageToRoomPlayer(const std::string& funcName, const NetworkParas& p = {});
    static void SendMessageToRoomPlayer(const std::string& funcName, const std::string& message);

    // A message from the server: type, message name and the bag's JSON text.
    void SendMessageToClientRpc(ChessGameType type, const std::string& message,
                                const std::string& paras);

    // Server: a client's message for the other human players of its room. Only game messages
    // of a mode are forwarded; the online counts are the server's own.
    void SendMessageViaServerRpc(engine::net::ClientId caller, engine::net::ClientId sender,
                                 ChessGameType type, const std::string& func,
                                 const std::string& message);
    // Server: sends a message to the given clients.
    void SendToClients(const std::vector<engine::net::ClientId>& targets, ChessGameType type,
                       const std::string& message, const std::string& paras);

    // Registers the relay call of the endpoint's role.
    void AttachNetwork(engine::net::Network& network);

protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

private:
    struct Held {
        ChessGameType type;
        std::string message;
        NetworkParas paras;
    };

    // Whether game messages may be delivered: the scene's game manager listens and no scene load
    // is about to replace it.
    static bool gameManagerListening();
    void deliverHeld();

    std::deque<Held> held_;
    engine::net::Network* network_ = nullptr;
};

}  // namespace online
