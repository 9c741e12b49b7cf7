/*
 * Ties one Network to the world's loop: polled in the network phase, serving sockets during the
 * idle wait.
 */
#include "platform/net/network_service.h"

#include "platform/core/world.h"

namespace engine::net {

NetworkService::NetworkService(World& world) : network_(world.clock()) {
    world.addFramePump(FramePhase::Network, [this] { network_.poll(); });
    world.setIdleWait([this](World::Deadline deadline) { network_.serveUntil(deadline); });
}

}  // namespace engine::net
