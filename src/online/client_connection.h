// What the menus ask of this world's network endpoint: whether the client runs, its client id
// (the id every request names as its caller), and shutting the client down.
#pragma once

#include <cstdint>

namespace online {

bool ClientRunning();
// 0 until the server has told the client its id.
std::uint64_t LocalClientId();
void ShutdownClient();

}  // namespace online
