/*
 * Hashes, checks and serializes the matching key; the hash and the wire form cover the same five
 * fields that equality compares.
 */
#include "online/room_unique.h"

#include "platform/net/stream.h"

namespace online {

std::size_t RoomUnique::GetHashCode() const {
    std::size_t h = std::hash<int>()(static_cast<int>(type));
    // Each step builds on the value so far, so the order of the fields matters too.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<bool>()(isMini));
    mix(std::hash<bool>()(isCoorp));
    mix(std::hash<int>()(mapId));
    mix(std::hash<int>()(static_cast<int>(timeLimitType)));
    return h;
}

bool isTimeLimitType(TimeLimitType limit) {
    int v = static_cast<int>(limit);
    return v >= static_cast<int>(TimeLimitType::NoLimit) &&
           v <= static_cast<int>(TimeLimitType::t_10min_60s);
}

void serialize(engine::net::Stream& s, RoomUnique& key) {
    using engine::net::serialize;
    serialize(s, key.type);
    serialize(s, key.isMini);
    serialize(s, key.isCoorp);
    serialize(s, key.mapId);
    serialize(s, key.timeLimitType);
    // An enum read from the stream may hold any number, hence the test after reading.
    if (!chessGameTypeFromInt(static_cast<int>(key.type)) || !isTimeLimitType(key.timeLimitType))
        s.fail();
}

}  // namespace online
