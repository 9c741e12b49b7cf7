#include "online/chess_network_manager.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace online {

void ChessNetworkManager::start() {
    world().dontDestroyOnLoad(&gameObject());
    if (server) {
        world().mutableTime().targetFrameRate = 60;
        engine::Log::info("network", "Server Start!");
        return;
    }
    engine::Log::info("network", "Client Start");
    world().loadScene(1);
}

}  // namespace online
