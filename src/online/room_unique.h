// The key by which join requests are matched into rooms: the mode, its board variant, the
// co-operative flag, the map and the time limit. The seat count is not part of it.
#pragma once

#include <cstddef>
#include <functional>

#include "online/chess_game_type.h"
#include "online/time_limit_type.h"

namespace engine::net {
class Stream;
}

namespace online {

struct RoomUnique {
    ChessGameType type = ChessGameType::None;
    bool isMini = false;
    bool isCoorp = false;
    int mapId = 0;
    TimeLimitType timeLimitType = TimeLimitType::NoLimit;

    friend bool operator==(const RoomUnique&, const RoomUnique&) = default;
    std::size_t GetHashCode() const;

    // The JSON form of the online counts: the five fields by name, in this order.
    template <typename Visitor>
    void fields(Visitor& v) {
        v("type", type);
        v("isMini", isMini);
        v("isCoorp", isCoorp);
        v("mapId", mapId);
        v("timeLimitType", timeLimitType);
    }
};

// The wire form: the five fields in order. A mode or time limit outside its values fails the read.
void serialize(engine::net::Stream& s, RoomUnique& key);

// Whether the time limit is one of its three values.
bool isTimeLimitType(TimeLimitType limit);

}  // namespace online

template <>
struct std::hash<online::RoomUnique> {
    std::size_t operator()(const online::RoomUnique& key) const { return key.GetHashCode(); }
};
