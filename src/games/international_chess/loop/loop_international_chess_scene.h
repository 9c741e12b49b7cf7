// The scene of loop international chess, registered under its mode's name: camera, three copies
// of the ring, the two seats, the panel with its scroll and zoom controls and the promotion
// chooser, and the piece templates.
#pragma once

namespace engine {
class World;
}

namespace games::international_chess::loop {

void registerLoopInternationalChessScene(engine::World& world);

}  // namespace games::international_chess::loop
