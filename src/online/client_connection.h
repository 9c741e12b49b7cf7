// What the menus ask of this world's network endpoint: whether the client runs, its client id
// (the id every request names as its caller), and shutting the client down.
#pragma once

#include <cstdint>

#include "online/menu_state.h"

namespace online {

bool ClientRunning();
// The client has its id from the server, so its requests can be sent.
bool ClientConnected();
// Whether a request made now would be lost: this world has a network endpoint without an id
// from a server (still connecting, or never connected). A world without an endpoint hands its
// calls to the outbox alone.
bool RequestWouldBeLost();
// The connection as the screens show it: connected, connecting, or not connected.
MenuState ConnectionState();
// 0 until the server has told the client its id.
std::uint64_t LocalClientId();
void ShutdownClient();

}  // namespace online
