// The scene of 3D Go, registered under its mode's name.
#pragma once

namespace engine {
class World;
}

namespace games::lattice::go3d {

void registerGo3DScene(engine::World& world);

}  // namespace games::lattice::go3d
