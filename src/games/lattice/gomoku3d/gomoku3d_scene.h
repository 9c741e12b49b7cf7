// The scene of 3D Gomoku, registered under its mode's name.
#pragma once

namespace engine {
class World;
}

namespace games::lattice::gomoku3d {

void registerGomoku3DScene(engine::World& world);

}  // namespace games::lattice::gomoku3d
