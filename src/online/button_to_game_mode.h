// One game button of the main menu: the room key it asks for (its time limit is filled in by
// the time-limit button) and the room's seat count.
#pragma once

#include "online/room_unique.h"

namespace engine {
class Button;
}

namespace online {

class ButtonToGameMode {
public:
    engine::Button* btn = nullptr;
    RoomUnique roomUnique;
    int maxPlayer = 2;
};

}  // namespace online
