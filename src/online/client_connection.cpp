/*
 * Answers connection questions from the current world's network endpoint, looked up anew on each
 * call. A missing endpoint or one that is not a client reads as id 0, on which the connected state
 * rests.
 */
#include "online/client_connection.h"

#include "platform/core/world.h"
#include "platform/net/network_service.h"

namespace online {

namespace {

// The endpoint, or null when this world has none (a program or test without network).
engine::net::Network* endpoint() {
    engine::World& world = engine::World::current();
    return world.hasService<engine::net::NetworkService>()
               ? &world.service<engine::net::NetworkService>().network()
               : nullptr;
}

}  // namespace

bool ClientRunning() {
    engine::net::Network* network = endpoint();
    return network && network->isClient();
}

bool ClientConnected() {
    return LocalClientId() != 0;
}

bool RequestWouldBeLost() {
    return endpoint() != nullptr && !ClientConnected();
}

MenuState ConnectionState() {
    // Tested first because a connected client is also running and would otherwise show as
    // connecting.
    if (ClientConnected()) return MenuState::已连接;
    return ClientRunning() ? MenuState::正在连接服务器 : MenuState::未连接;
}

std::uint64_t LocalClientId() {
    engine::net::Network* network = endpoint();
    return network && network->isClient() ? network->localClientId() : 0;
}

void ShutdownClient() {
    // A server endpoint is left running.
    if (ClientRunning()) endpoint()->shutdown();
}

}  // namespace online
