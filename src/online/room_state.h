// Where a room stands: open for players, playing, or left after its game ended.
#pragma once

namespace online {

enum class RoomState : int {
    Wait = 0,
    Start = 1,
    Finish = 2,
};

}  // namespace online
