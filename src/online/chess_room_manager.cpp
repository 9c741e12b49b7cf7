/*
 * Carries out the client's side of matchmaking or, once StartServing has made a RoomService, the
 * server's side. Client requests go out through the Outbox; the answers arrive as the ClientRpc
 * methods, which set or clear myRoom and raise the menu's events or load a scene. A QuitMatch
 * leave raises unansweredQuits_, and until the server answers it, its calls that would change
 * myRoom are dropped. On the server, AttachNetwork has to come before StartServing; the registered
 * handlers pass calls on to server_, while timed routines and the frame hook drive its checks and
 * the online counts.
 */
#include "online/chess_room_manager.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "framework/game_manager_base.h"
#include "framework/world_instance.h"
#include "online/chess_message_manager.h"
#include "online/local_user.h"
#include "online/online_counts.h"
#include "online/outbox.h"
#include "online/server_calls.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/net/network.h"

namespace online {
namespace {

using Instances = framework::WorldInstance<ChessRoomManager>;
using engine::net::ClientId;

constexpr const char* kModule = "rooms";
constexpr int kMenuScene = 1;
// Shown in the menu after a game scene gave up waiting for its start.
constexpr const char* kGameDidNotStart = "对局没有开始，已返回菜单";

}  // namespace

ChessRoomManager* ChessRoomManager::Instance() {
    return Instances::get();
}

// ---- engine hooks

void ChessRoomManager::awake() {
    Instances::set(this);
    world().dontDestroyOnLoad(&gameObject());
}

void ChessRoomManager::start() {
    started_ = true;
    attachLogListeners();
    // When StartServing ran before this hook, it left the routines to be started here.
    if (server_) startServerRoutines();
}

void ChessRoomManager::update() {
    if (!server_) return;
    double now = world().time().time;
    if (now - lastSendTime_ > kCountSendingSeconds) {
        // Set even when no relay exists and nothing is sent, so the next attempt still waits the
        // full interval.
        lastSendTime_ = now;
        ServerSendGameUserCount();
    }
    sendCountShare();
}

void ChessRoomManager::lateUpdate() {
    leavePending();
}

void ChessRoomManager::onDestroy() {
    // A leave put off to the end of this frame is still sent when the manager is destroyed before
    // lateUpdate runs.
    leavePending();
    Instances::clear(this);
}

void ChessRoomManager::attachLogListeners() {
    RoomCreated.subscribe(
        [](const RoomInfo& r) { engine::Log::infof(kModule, "Room Created{}", r.roomID); });
    RoomJoined.subscribe(
        [](const RoomInfo& r) { engine::Log::infof(kModule, "Room Joined:{}", r.roomID); });
    RoomCreateFailed.subscribe([](const std::string& text) { engine::Log::error(kModule, text); });
    RoomJoinFailed.subscribe([](const std::string& text) { engine::Log::error(kModule, text); });
}

// ---- the current room

RoomInfo* ChessRoomManager::CurrentRoom() {
    // The pointer leads into myRoom itself, so it must not be kept across a leave or anything else
    // that resets myRoom.
    return myRoom && myRoom->roomID != 0 ? &*myRoom : nullptr;
}

const RoomInfo* ChessRoomManager::CurrentRoom() const {
    return myRoom && myRoom->roomID != 0 ? &*myRoom : nullptr;
}

int ChessRoomManager::MyIndexInRoom() const {
    // Turns the -1 of a client without a seat into 0, so callers cannot tell "no seat" from the
    // first seat; PlayerIndexInRoom can.
    return std::max(PlayerIndexInRoom(myClientID_), 0);
}

int ChessRoomManager::PlayerIndexInRoom(std::uint64_t player) const {
    const RoomInfo* room = CurrentRoom();
    if (room == nullptr) return -1;
    auto it = std::find(room->players.begin(), room->players.end(), player);
    return it == room->players.end() ? -1 : static_cast<int>(it - room->players.begin());
}

std::uint64_t ChessRoomManager::TwoPlayerRoomOtherClientID() const {
    const RoomInfo* room = CurrentRoom();
    if (room == nullptr || room->players.size() < 2) return 0;
    // Seat 0 gives (0 + 1) % 2 = 1 and seat 1 gives (1 + 1) % 2 = 0. The size check above keeps
    // both indexes valid.
    return room->players[static_cast<std::size_t>((MyIndexInRoom() + 1) % 2)];
}

// ---- client requests

bool ChessRoomManager::IsWaitingServer() {
    double now = world().time().time;
    bool waiting = sendServerTime_ && now - *sendServerTime_ <= kJoinThrottleSeconds;
    // A refused call leaves the time alone, so repeated tries do not prolong the wait. After a
    // pass at 10.0, calls at 10.6 and 11.0 are refused and one at 11.2 passes.
    if (!waiting) sendServerTime_ = now;
    return waiting;
}

bool ChessRoomManager::JoinRandomOrCreateRoom(const RoomUnique& roomUnique, int maxPlayer) {
    if (network_ == nullptr || !network_->isClient()) {
        engine::Log::error(kModule, "!Client");
        return false;
    }
    // Asking the throttle also starts its second, so a request turned down by the checks below
    // still makes the next one wait.
    if (IsWaitingServer()) {
        engine::Log::error(kModule, "waiting server");
        return false;
    }
    const User* user = LocalUser::localUser();
    if (user == nullptr) {
        engine::Log::error(kModule, "localUser null");
        return false;
    }
    if (CurrentRoom()) return false;
    world().service<Outbox>().send("JoinOrCreateRoomServerRpc", roomUnique, myClientID_,
                                   user->UserName, maxPlayer);
    return true;
}

void ChessRoomManager::StepAddServerRpc(std::uint64_t user) {
    world().service<Outbox>().send("StepAddServerRpc", user);
}

void ChessRoomManager::LocalUserLeaveRoom(UserLeaveRoomReason reason) {
    // Cleared first so that lateUpdate does not send a second leave after a direct one in the same
    // frame.
    pendingLeave_.reset();
    // Only a cancel is counted, because QuitMatchSucceedClientRpc is what lowers the count again;
    // after FinishGame the next room call is accepted at once.
    if (reason == UserLeaveRoomReason::QuitMatch) ++unansweredQuits_;
    world().service<Outbox>().send("UserLeaveRoomServerRpc", myClientID_, reason);
    myRoom.reset();
}

void ChessRoomManager::LocalUserLeaveRoomAtEndOfFrame(UserLeaveRoomReason reason) {
    // The last reason given in a frame wins, and only one leave is sent.
    pendingLeave_ = reason;
}

void ChessRoomManager::leavePending() {
    if (pendingLeave_) LocalUserLeaveRoom(*pendingLeave_);
}

// ---- client calls from the server

bool ChessRoomManager::staleAfterCancel(std::string_view call) const {
    // If the server starts a game just as the client cancels, GameStartClientRpc arrives while the
    // count is 1 and is dropped; otherwise the player would be pulled into a room already left.
    // The server's answer brings the count back to 0.
    if (unansweredQuits_ == 0) return false;
    engine::Log::infof(kModule,
                       "{} ignored: it was sent before the server saw this client's cancel", call);
    return true;
}

void ChessRoomManager::CreateRoomSucceedClientRpc(const RoomInfo& r) {
    if (staleAfterCancel("CreateRoomSucceedClientRpc")) return;
    myRoom = r;
    RoomCreated.raise(r);
}

void ChessRoomManager::JoinSucceedClientRpc(const RoomInfo& room) {
    if (staleAfterCancel("JoinSucceedClientRpc")) return;
    myRoom = room;
    RoomJoined.raise(room);
}

// Needs no stale check, since a failure only raises its text and leaves myRoom as it was.
void ChessRoomManager::JoinFailedClientRpc(const std::string& error) {
    RoomJoinFailed.raise(error);
}

void ChessRoomManager::CreateFailedClientRpc(const std::string& error) {
    RoomCreateFailed.raise(error);
}

void ChessRoomManager::GameStartClientRpc(const RoomInfo& newRoominfo) {
    if (staleAfterCancel("GameStartClientRpc")) return;
    engine::Log::infof(kModule, "GameStart!{}", newRoominfo.roomID);
    enterGame(newRoominfo);
}

void ChessRoomManager::StartGameWithAIClientRpc(const RoomInfo& newRoominfo) {
    if (staleAfterCancel("StartGameWithAIClientRpc")) return;
    enterGame(newRoominfo);
}

void ChessRoomManager::enterGame(const RoomInfo& room) {
    // Set before the scene is loaded, so that CurrentRoom() already gives the new room to whatever
    // the scene runs.
    myRoom = room;
    std::string_view scene = chessGameTypeName(room.roomUnique.type);
    if (!world().loadScene(scene)) {
        engine::Log::errorf(kModule, "room {}: no game scene {}", room.roomID, scene);
        return;
    }
    // The timer keeps its own entry number. If game 1 is left and game 2 entered 4 s later, the
    // first timer fires with entry 1 while gameEntries_ is 2, and so cannot end game 2.
    int entry = ++gameEntries_;
    after(kGameStartTimeoutSeconds, [this, entry] { giveUpUnstartedGame(entry); });
}

void ChessRoomManager::giveUpUnstartedGame(int entry) {
    if (entry != gameEntries_ || CurrentRoom() == nullptr) return;
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    // A missing game manager counts as not started, just like one still in Wait.
    if (game != nullptr && game->state != framework::GameState::Wait) return;
    // Logged before leaving, because LocalUserLeaveRoom clears the room whose number is read here.
    engine::Log::infof(kModule, "room {}: the game did not start within {} s, back to the menu",
                       CurrentRoom()->roomID, kGameStartTimeoutSeconds);
    // Leaving as a cancel makes a start that is still on its way count as stale, so it cannot pull
    // the player back out of the menu.
    LocalUserLeaveRoom(UserLeaveRoomReason::QuitMatch);
    // Stored before the menu is loaded, so that TakeNotice finds it when the menu starts.
    notice_ = kGameDidNotStart;
    world().loadScene(kMenuScene);
}

std::string ChessRoomManager::TakeNotice() {
    return std::exchange(notice_, {});
}

void ChessRoomManager::ForceLeaveRoomClientRpc() {
    // A room closed before the server saw the cancel is one this client has already left.
    if (staleAfterCancel("ForceLeaveRoomClientRpc")) return;
    // The server closed the room itself, so it is forgotten without sending a leave request.
    myRoom.reset();
    world().loadScene(kMenuScene);
}

void ChessRoomManager::QuitMatchSucceedClientRpc() {
    // The count must not fall below zero: staleAfterCancel tests for exactly 0 and would drop room
    // calls at -1.
    if (unansweredQuits_ > 0) --unansweredQuits_;
}

void ChessRoomManager::ClientDisConnected(std::uint64_t user) {
    if (server_) {
        server_->ClientDisConnected(user);
        return;
    }
    // No answer can arrive over the ended connection; a count left above zero would make room
    // calls be ignored after the next connect.
    unansweredQuits_ = 0;
    myRoom.reset();
    world().loadScene(kMenuScene);
}

// ---- the network

void ChessRoomManager::AttachNetwork(engine::net::Network& network) {
    // Kept as a plain pointer and also captured by the client's start handler, so the network must
    // outlive its use here.
    network_ = &network;
    if (network.isServer())
        registerServerCalls(network);
    else
        registerClientCalls(network);
}

void ChessRoomManager::registerClientCalls(engine::net::Network& network) {
    auto& calls = world().service<ServerCalls>();
    // The argument types stand in the same order as in the matching send calls and in
    // registerServerCalls; a change to one needs the same change in the others.
    calls.add<RoomUnique, ClientId, std::string, int>("JoinOrCreateRoomServerRpc");
    calls.add<ClientId>("StepAddServerRpc");
    calls.add<ClientId, UserLeaveRoomReason>("UserLeaveRoomServerRpc");
    calls.connect(world().service<Outbox>(), network);
    // Until this event fires myClientID_ stays 0, and requests would name 0 as their caller.
    network.onClientStarted.subscribe([this, &network] { SetMyClientID(network.localClientId()); });
    network.onClientRpc<RoomInfo>("CreateRoomSucceedClientRpc",
                                  [this](RoomInfo r) { CreateRoomSucceedClientRpc(r); });
    network.onClientRpc<RoomInfo>("JoinSucceedClientRpc",
                                  [this](RoomInfo r) { JoinSucceedClientRpc(r); });
    network.onClientRpc<std::string>("JoinFailedClientRpc",
                                     [this](std::string e) { JoinFailedClientRpc(e); });
    network.onClientRpc<std::string>("CreateFailedClientRpc",
                                     [this](std::string e) { CreateFailedClientRpc(e); });
    network.onClientRpc<RoomInfo>("GameStartClientRpc",
                                  [this](RoomInfo r) { GameStartClientRpc(r); });
    network.onClientRpc<RoomInfo>("StartGameWithAIClientRpc",
                                  [this](RoomInfo r) { StartGameWithAIClientRpc(r); });
    network.onClientRpc<>("ForceLeaveRoomClientRpc", [this] { ForceLeaveRoomClientRpc(); });
    network.onClientRpc<>("QuitMatchSucceedClientRpc", [this] { QuitMatchSucceedClientRpc(); });
}

void ChessRoomManager::registerServerCalls(engine::net::Network& network) {
    // Each handler reaches the service through the manager, which outlives no call: the network
    // is polled by the world that owns both.
    network.onServerRpc<RoomUnique, ClientId, std::string, int>(
        "JoinOrCreateRoomServerRpc", [this](ClientId sender, RoomUnique key, ClientId joinUser,
                                            std::string userName, int maxPlayer) {
            // Handlers are registered before StartServing creates the service, so a call arriving
            // in between is dropped. The sender comes from the network, while joinUser is an
            // argument of the call; the service receives both.
            if (server_) server_->JoinOrCreateRoom(sender, key, joinUser, userName, maxPlayer);
        });
    network.onServerRpc<ClientId>("StepAddServerRpc", [this](ClientId sender, ClientId user) {
        if (server_) server_->StepAdd(sender, user);
    });
    network.onServerRpc<ClientId, UserLeaveRoomReason>(
        "UserLeaveRoomServerRpc",
        [this](ClientId sender, ClientId user, UserLeaveRoomReason reason) {
            // The reason arrives over the network as a plain value, so anything but these two
            // stops here and is logged as a number.
            if (reason != UserLeaveRoomReason::FinishGame &&
                reason != UserLeaveRoomReason::QuitMatch) {
                engine::Log::errorf(kModule, "leaving from client {} with reason {}: ignored",
                                    sender, int(reason));
                return;
            }
            if (server_) server_->UserLeaveRoom(sender, user, reason);
        });
}

void ChessRoomManager::StartServing(AccountDatabase& db, LoginTable& logins,
                                    ComputerAccountPool& pool) {
    assert(network_ && network_->isServer());
    server_ = std::make_unique<RoomService>(*network_, world().time(), db, logins, pool);
    // If start() has not run yet, it will start the routines itself, so they are started in either
    // order.
    if (started_) startServerRoutines();
}

// The routines use server_ without a null check, so this may be called only once the service
// exists.
void ChessRoomManager::startServerRoutines() {
    every(
        kFillInCheckSeconds, [this] { server_->CheckAIMode(); }, kFillInCheckSeconds);
    every(
        kLoginSweepSeconds, [this] { server_->ServerCheckUserOnline(); }, kLoginSweepSeconds);
}

// ---- online counts

void ChessRoomManager::ServerSendGameUserCount() {
    ChessMessageManager* relay = ChessMessageManager::Instance();
    if (!server_ || relay == nullptr) return;
    std::vector<UserCountInGame> list =
        CountGameUsers(server_->rooms(), world().wallClock().minuteOfHour());
    // Replaces what is left of the previous broadcast, so newer counts never queue behind older
    // ones.
    countSending_.start(CountDeliveries(server_->rooms(), list, network_->connectedClientIds()));
}

void ChessRoomManager::sendCountShare() {
    ChessMessageManager* relay = ChessMessageManager::Instance();
    // Without a relay the position stays where it is, and the remaining clients are served once a
    // relay is there again.
    if (countSending_.done() || relay == nullptr) return;
    countSending_.sendShare(
        [&](const std::vector<engine::net::ClientId>& clients, const std::string& paras) {
            // A broadcast can span several frames, so clients that disconnected since its list was
            // built are filtered out here.
            std::vector<engine::net::ClientId> connected;
            for (engine::net::ClientId id : clients)
                if (network_->hasClient(id)) connected.push_back(id);
            relay->SendToClients(connected, ChessGameType::None, "Query", paras);
        });
}

}  // namespace online
