#include "online/chess_room_manager.h"

#include <algorithm>

#include "framework/world_instance.h"
#include "online/outbox.h"
#include "platform/core/world.h"

namespace online {

using Instances = framework::WorldInstance<ChessRoomManager>;

ChessRoomManager* ChessRoomManager::Instance() { return Instances::get(); }

void ChessRoomManager::awake() {
    Instances::set(this);
    world().dontDestroyOnLoad(&gameObject());
}

void ChessRoomManager::onDestroy() {
    leavePending();
    Instances::clear(this);
}

void ChessRoomManager::lateUpdate() { leavePending(); }

RoomInfo* ChessRoomManager::CurrentRoom() {
    return myRoom && myRoom->roomID != 0 ? &*myRoom : nullptr;
}

const RoomInfo* ChessRoomManager::CurrentRoom() const {
    return myRoom && myRoom->roomID != 0 ? &*myRoom : nullptr;
}

int ChessRoomManager::MyIndexInRoom() const { return std::max(PlayerIndexInRoom(myClientID_), 0); }

int ChessRoomManager::PlayerIndexInRoom(std::uint64_t player) const {
    const RoomInfo* room = CurrentRoom();
    if (room == nullptr) return -1;
    auto it = std::find(room->players.begin(), room->players.end(), player);
    return it == room->players.end() ? -1 : static_cast<int>(it - room->players.begin());
}

void ChessRoomManager::StepAddServerRpc(std::uint64_t user) {
    world().service<Outbox>().send("StepAddServerRpc", user);
}

void ChessRoomManager::LocalUserLeaveRoom(UserLeaveRoomReason reason) {
    pendingLeave_.reset();
    world().service<Outbox>().send("UserLeaveRoomServerRpc", myClientID_, reason);
    myRoom.reset();
}

void ChessRoomManager::LocalUserLeaveRoomAtEndOfFrame(UserLeaveRoomReason reason) {
    pendingLeave_ = reason;
}

void ChessRoomManager::leavePending() {
    if (pendingLeave_) LocalUserLeaveRoom(*pendingLeave_);
}

}  // namespace online
