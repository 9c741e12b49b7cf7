// Client ids: the server's name for each connection, handed out in connection order.
#pragma once

#include <cstdint>

namespace engine::net {

using ClientId = std::uint64_t;

// No client: the id of a server endpoint and of a client that has not yet learnt its own.
inline constexpr ClientId kNoClientId = 0;
// Never given to a connection, so a game may use it for seats that no connection holds.
inline constexpr ClientId kReservedClientId = ~ClientId{0};

}  // namespace engine::net
