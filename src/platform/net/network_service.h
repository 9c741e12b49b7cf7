// The world's multiplayer endpoint: one per World, on the world's clock, polled in the frame's
// network phase and served between frames while the main loop waits, so a call is handled as soon
// as it arrives; a test that only steps frames sees calls at the same point of every frame.
#pragma once

#include "platform/net/network.h"

namespace engine {
class World;
}

namespace engine::net {

class NetworkService {
public:
    explicit NetworkService(World& world);

    Network& network() { return network_; }

private:
    Network network_;
};

}  // namespace engine::net
