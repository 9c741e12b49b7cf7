// The room service of both roles. On a client: the current room, the join request with its
// throttle, the room events for the menu, the local client's slot in the room, the step count
// and leaving. On the server: the room table with matching, the computer fill-in and the login
// sweep as timed routines, the disconnect rules and the online counts sent every 1.5 s. One
// instance per process, kept across scene loads.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "online/count_sending.h"
#include "online/room_info.h"
#include "online/room_service.h"
#include "online/user_leave_room_reason.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace engine::net {
class Network;
}

namespace online {

class AccountDatabase;
class ComputerAccountPool;
class LoginTable;

class ChessRoomManager : public engine::Component {
public:
    using UserLeaveRoomReason = online::UserLeaveRoomReason;

    static constexpr std::uint64_t aiID = RoomInfo::aiID;
    // A join request is sent only when more than this many seconds passed since the last one.
    static constexpr double kJoinThrottleSeconds = 1;
    static constexpr double kFillInCheckSeconds = 1;
    static constexpr double kLoginSweepSeconds = 3;
    static constexpr double kCountSendingSeconds = 1.5;
    // A game scene whose game has not started this long after the room's start gives up.
    static constexpr double kGameStartTimeoutSeconds = 10;

    // The room manager of the current world, or null when it runs without network managers.
    static ChessRoomManager* Instance();

    // ---- client
    engine::Event<const RoomInfo&> RoomCreated;
    engine::Event<const RoomInfo&> RoomJoined;
    engine::Event<const std::string&> RoomCreateFailed;
    engine::Event<const std::string&> RoomJoinFailed;

    // The current room as received from the server; none when the client is in no room.
    std::optional<RoomInfo> myRoom;
    // The current room, or null; a record with room number 0 counts as no room.
    RoomInfo* CurrentRoom();
    const RoomInfo* CurrentRoom() const;

    std::uint64_t MyClientID() const { return myClientID_; }
    void SetMyClientID(std::uint64_t id) { myClientID_ = id; }
    // The first seat of the current room holding the local client id; 0 when none.
    int MyIndexInRoom() const;
    // The first seat of the current room holding player; -1 when none.
    int PlayerIndexInRoom(std::uint64_t player) const;
    // The other seat of a two-seat room.
    std::uint64_t TwoPlayerRoomOtherClientID() const;

    // Asks the server for a seat in a room with this key; true when the request was sent.
    bool JoinRandomOrCreateRoom(const RoomUnique& roomUnique, int maxPlayer);
    // The join throttle: true while a request passed it at most a second ago; a request that
    // passes it restarts the second.
    bool IsWaitingServer();

    // The server counts one step of the room holding user.
    void StepAddServerRpc(std::uint64_t user);
    // Tells the server that this client leaves its room and forgets the room at once.
    void LocalUserLeaveRoom(UserLeaveRoomReason reason);
    // Leaves the room at the end of this frame, after every message the frame sends, so that
    // the moves that ended a game still reach the other players of the room.
    void LocalUserLeaveRoomAtEndOfFrame(UserLeaveRoomReason reason);

    // A connection ended: on the server a client's (its rooms and login are settled), on a
    // client its own (it forgets its room and returns to the menu).
    void ClientDisConnected(std::uint64_t user);

    // The client calls of the room service, as the server sends them.
    void CreateRoomSucceedClientRpc(const RoomInfo& r);
    void JoinSucceedClientRpc(const RoomInfo& room);
    void JoinFailedClientRpc(const std::string& error);
    void CreateFailedClientRpc(const std::string& error);
    void GameStartClientRpc(const RoomInfo& newRoominfo);
    void StartGameWithAIClientRpc(const RoomInfo& newRoominfo);
    void ForceLeaveRoomClientRpc();
    // The server has handled this client's cancel: room starts count again.
    void QuitMatchSucceedClientRpc();

    // What the menu should tell the player on its next start (the dictionary's Chinese form);
    // empty when nothing. Reading it clears it.
    std::string TakeNotice();

    // ---- both roles: the network this manager talks through
    // Registers the room calls of the endpoint's role; a client also learns its id from it.
    void AttachNetwork(engine::net::Network& network);
    // Makes this process serve rooms over the attached server network, with the accounts it
    // seats and scores; the timed routines start with the manager (or at once when it has).
    void StartServing(AccountDatabase& db, LoginTable& logins, ComputerAccountPool& pool);
    bool IsServing() const { return server_ != nullptr; }
    // The room table; null unless serving.
    RoomService* Server() { return server_.get(); }

    // Builds the online counts for every connected client and starts sending them; the frame
    // hook sends a share of the clients each frame, the first share in the same frame.
    void ServerSendGameUserCount();

protected:
    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void leavePending();
    void attachLogListeners();
    void startServerRoutines();
    void sendCountShare();
    void registerServerCalls(engine::net::Network& network);
    void registerClientCalls(engine::net::Network& network);
    // Takes the room and loads the scene of its mode.
    void enterGame(const RoomInfo& room);
    // Whether a room call is stale: it was sent before the server saw this client's cancel.
    bool staleAfterCancel(std::string_view call) const;
    // Leaves a room whose game scene never received its start and returns to the menu.
    void giveUpUnstartedGame(int entry);

    std::uint64_t myClientID_ = 0;
    std::optional<UserLeaveRoomReason> pendingLeave_;
    // Cancels sent that the server has not answered yet.
    int unansweredQuits_ = 0;
    // Counts the game scenes entered, so a start check finds whether its scene is still the one.
    int gameEntries_ = 0;
    std::string notice_;
    std::optional<double> sendServerTime_;
    engine::net::Network* network_ = nullptr;
    std::unique_ptr<RoomService> server_;
    bool started_ = false;
    double lastSendTime_ = 0;
    CountSending countSending_;
};

}  // namespace online
