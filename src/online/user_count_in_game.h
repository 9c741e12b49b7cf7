// One entry of the online counts: a room key and the users counted for it.
#pragma once

#include "online/room_unique.h"

namespace online {

struct UserCountInGame {
    RoomUnique roomUnique;
    int count = 0;

    UserCountInGame() = default;
    explicit UserCountInGame(const RoomUnique& key, int n = 0) : roomUnique(key), count(n) {}

    // The JSON form of the "Query" broadcast: the key, then the count.
    template <typename Visitor>
    void fields(Visitor& v) {
        v("roomUnique", roomUnique);
        v("count", count);
    }
};

}  // namespace online
