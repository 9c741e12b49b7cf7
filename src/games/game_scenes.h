// The scenes of the game modes, each registered under its mode's name.
#pragma once

namespace engine {
class World;
}

namespace games {

// Registers every mode's scene builder with the world.
void registerGameScenes(engine::World& world);

}  // namespace games
