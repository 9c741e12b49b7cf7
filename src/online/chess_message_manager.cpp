/*
 * Carries named game messages from one client through the server to the others in its room. A sent
 * message goes through the Outbox to SendMessageViaServerRpc, which checks it, asks the room
 * service for the targets and calls SendMessageToClientRpc on them. The receiving client either
 * raises the shared event at once or queues the message in held_, which update empties when a game
 * manager listens. AttachNetwork has to run before the server can forward, because network_ is
 * null until then.
 */
#include "online/chess_message_manager.h"

#include "framework/game_manager_base.h"
#include "framework/world_instance.h"
#include "online/chess_room_manager.h"
#include "online/outbox.h"
#include "online/server_calls.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/network.h"

namespace online {
namespace {

using Instances = framework::WorldInstance<ChessMessageManager>;

// The name of the online-count broadcast, which only the server sends.
constexpr const char* kOnlineCountMessage = "Query";

// The incoming-message event of a world.
struct MessageEventSlot {
    // Lives in the world's services and not in the relay, so listeners can subscribe without a
    // relay object.
    ChessMessageManager::MessageEvent event;
};

bool inRoom() {
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    return rooms != nullptr && rooms->CurrentRoom() != nullptr;
}

}  // namespace

ChessMessageManager* ChessMessageManager::Instance() {
    return Instances::get();
}

ChessMessageManager::MessageEvent& ChessMessageManager::OnMessageReceived() {
    return engine::World::current().service<MessageEventSlot>().event;
}

void ChessMessageManager::awake() {
    Instances::set(this);
    // The object has to survive scene changes, because held_ keeps messages meant for the scene
    // still loading.
    world().dontDestroyOnLoad(&gameObject());
}

void ChessMessageManager::onDestroy() {
    Instances::clear(this);
}

void ChessMessageManager::SendMessageToRoomPlayer(const std::string& funcName,
                                                  const NetworkParas& p) {
    // Returns before the bag is turned into text; the other overload tests again because it can be
    // called directly.
    if (framework::GameManagerBase::offlineMode()) return;
    SendMessageToRoomPlayer(funcName, p.text());
}

void ChessMessageManager::SendMessageToRoomPlayer(const std::string& funcName,
                                                  const std::string& message) {
    if (framework::GameManagerBase::offlineMode() || Instance() == nullptr) return;
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    // Without a game manager the type is None, which the server refuses as mode 0.
    std::uint64_t sender = rooms ? rooms->MyClientID() : 0;
    ChessGameType type = game ? game->gameType : ChessGameType::None;
    engine::World::current().service<Outbox>().send("SendMessageViaServerRpc", sender, type,
                                                    funcName, message);
}

void ChessMessageManager::SendMessageToClientRpc(ChessGameType type, const std::string& message,
                                                 const std::string& paras) {
    // Parsed before any queueing, so held_ contains only messages with a valid bag.
    std::optional<NetworkParas> bag = NetworkParas::parse(paras);
    if (!bag) {
        engine::Log::errorf("relay", "dropped message {}: its arguments are not a JSON object",
                            engine::Log::clientText(message));
        return;
    }
    bool gameMessage = type != ChessGameType::None;
    // While older messages wait, a new one joins them even if the manager now listens; otherwise
    // it would overtake them. Messages of type None skip the queue.
    if (gameMessage && (!held_.empty() || !gameManagerListening())) {
        // Outside a room no coming game could take the message, and deliverHeld would discard it
        // anyway.
        if (!inRoom()) {
            engine::Log::errorf("relay", "dropped message {}: no game and no room to hold it for",
                                engine::Log::clientText(message));
            return;
        }
        held_.push_back({type, message, std::move(*bag)});
        return;
    }
    OnMessageReceived().raise(type, message, *bag);
}

void ChessMessageManager::update() {
    deliverHeld();
}

void ChessMessageManager::SendMessageViaServerRpc(engine::net::ClientId caller,
                                                  engine::net::ClientId sender, ChessGameType type,
                                                  const std::string& func,
                                                  const std::string& message) {
    // The caller comes from the network layer, while sender is an argument the client filled in,
    // so a client could otherwise speak for another.
    if (caller != sender) {
        engine::Log::errorf("relay", "message {} from client {} names client {}: dropped",
                            engine::Log::clientText(func), caller, sender);
        return;
    }
    // The enum arrives as a raw number and may hold any value, so it is compared as an int: 1 to
    // 12 pass, while 0 and 13 are dropped.
    int mode = static_cast<int>(type);
    if (mode < 1 || mode > kChessGameTypeCount || func == kOnlineCountMessage) {
        engine::Log::errorf("relay",
                            "message {} of type {} from client {}: not a game message, dropped",
                            engine::Log::clientText(func), mode, caller);
        return;
    }
    ChessRoomManager* rooms = ChessRoomManager::Instance();
    RoomService* service = rooms ? rooms->Server() : nullptr;
    std::optional<std::vector<engine::net::ClientId>> targets =
        service ? service->GetRoomOtherPlayerId(sender) : std::nullopt;
    // No room service, no room for this sender or nobody else in it all end here without a log
    // entry.
    if (!targets || targets->empty()) return;
    SendToClients(*targets, type, func, message);
}

void ChessMessageManager::SendToClients(const std::vector<engine::net::ClientId>& targets,
                                        ChessGameType type, const std::string& message,
                                        const std::string& paras) {
    if (network_ == nullptr || !network_->isServer()) return;
    network_->callClientRpc("SendMessageToClientRpc", targets, type, message, paras);
}

void ChessMessageManager::AttachNetwork(engine::net::Network& network) {
    network_ = &network;
    if (network.isServer()) {
        network.onServerRpc<engine::net::ClientId, ChessGameType, std::string, std::string>(
            "SendMessageViaServerRpc",
            [this](engine::net::ClientId caller, engine::net::ClientId sender, ChessGameType type,
                   std::string func, std::string message) {
                SendMessageViaServerRpc(caller, sender, type, func, message);
            });
        return;
    }
    auto& calls = world().service<ServerCalls>();
    // The argument types and their order must match the send in SendMessageToRoomPlayer and the
    // server's handler: sender, type, name, text.
    calls.add<engine::net::ClientId, ChessGameType, std::string, std::string>(
        "SendMessageViaServerRpc");
    calls.connect(world().service<Outbox>(), network);
    network.onClientRpc<ChessGameType, std::string, std::string>(
        "SendMessageToClientRpc",
        [this](ChessGameType type, std::string message, std::string paras) {
            SendMessageToClientRpc(type, message, paras);
        });
}

bool ChessMessageManager::gameManagerListening() {
    // While a scene is being replaced the manager listening is the old scene's: what arrives now
    // is for the game of the scene to come.
    if (engine::World::current().sceneLoadPending()) return false;
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    return game != nullptr && game->ListensToRelay();
}

void ChessMessageManager::deliverHeld() {
    if (held_.empty()) return;
    // Messages of a room that was left must not reach the game of the next one.
    if (!inRoom()) {
        engine::Log::errorf("relay", "dropped {} held messages: the room was left", held_.size());
        held_.clear();
        return;
    }
    // Tested again before each message, since a handler may start a scene load: if the second of
    // three does, the third stays queued for the new scene.
    while (!held_.empty() && gameManagerListening()) {
        Held next = std::move(held_.front());
        // Removed before it is raised, so a handler that leads back here does not deliver it
        // twice.
        held_.pop_front();
        OnMessageReceived().raise(next.type, next.message, next.paras);
    }
}

}  // namespace online
