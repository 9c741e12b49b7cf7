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

std::uint64_t LocalClientId() {
    engine::net::Network* network = endpoint();
    return network && network->isClient() ? network->localClientId() : 0;
}

void ShutdownClient() {
    if (ClientRunning()) endpoint()->shutdown();
}

}  // namespace online
