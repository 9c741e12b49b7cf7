#include "online/room_unique.h"

namespace online {

std::size_t RoomUnique::GetHashCode() const {
    std::size_t h = std::hash<int>()(static_cast<int>(type));
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<bool>()(isMini));
    mix(std::hash<bool>()(isCoorp));
    mix(std::hash<int>()(mapId));
    mix(std::hash<int>()(static_cast<int>(timeLimitType)));
    return h;
}

}  // namespace online
