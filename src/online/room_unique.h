// The key by which join requests are matched into rooms: the mode, its board variant, the
// co-operative flag, the map and the time limit. The seat count is not part of it.
#pragma once

#include <cstddef>
#include <functional>

#include "online/chess_game_type.h"
#include "online/time_limit_type.h"

namespace online {

struct RoomUnique {
    ChessGameType type = ChessGameType::None;
    bool isMini = false;
    bool isCoorp = false;
    int mapId = 0;
    TimeLimitType timeLimitType = TimeLimitType::NoLimit;

    friend bool operator==(const RoomUnique&, const RoomUnique&) = default;
    std::size_t GetHashCode() const;
};

}  // namespace online

template <>
struct std::hash<online::RoomUnique> {
    std::size_t operator()(const online::RoomUnique& key) const { return key.GetHashCode(); }
};
