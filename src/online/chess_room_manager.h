// The client's room service: the current room, the local client's slot in it, the step count
// and leaving. One instance per process, kept across scene loads; the server side of matching
// is built on the same class.
#pragma once

#include <cstdint>
#include <optional>

#include "online/room_info.h"
#include "online/user_leave_room_reason.h"
#include "platform/core/component.h"

namespace online {

class ChessRoomManager : public engine::Component {
public:
    using UserLeaveRoomReason = online::UserLeaveRoomReason;

    static constexpr std::uint64_t aiID = RoomInfo::aiID;

    // The room manager of the current world, or null when it runs without network managers.
    static ChessRoomManager* Instance();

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

    // The server counts one step of the room holding user.
    void StepAddServerRpc(std::uint64_t user);
    // Tells the server that this client leaves its room and forgets the room at once.
    void LocalUserLeaveRoom(UserLeaveRoomReason reason);
    // Leaves the room at the end of this frame, after every message the frame sends, so that
    // the moves that ended a game still reach the other players of the room.
    void LocalUserLeaveRoomAtEndOfFrame(UserLeaveRoomReason reason);

protected:
    void awake() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void leavePending();

    std::uint64_t myClientID_ = 0;
    std::optional<UserLeaveRoomReason> pendingLeave_;
};

}  // namespace online
