// The scene of 3D Reversi, registered under its mode's name.
#pragma once

namespace engine {
class World;
}

namespace games::lattice::reversi3d {

void registerReversi3DScene(engine::World& world);

}  // namespace games::lattice::reversi3d
