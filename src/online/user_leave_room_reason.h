// Why a client leaves its room: after its game ended, or by quitting the matching.
#pragma once

namespace online {

enum class UserLeaveRoomReason : int {
    FinishGame = 0,  // the room becomes Finish
    QuitMatch = 1,   // the room becomes Wait
};

}  // namespace online
