// The scenes of the game modes, each registered under its mode's name.
#pragma once

#include "online/chess_game_type.h"

namespace engine {
class World;
}

namespace games {

// The build index of a mode's scene: after the start-up (0) and menu (1) scenes, by mode value.
constexpr int gameSceneIndex(online::ChessGameType type) {
    return 1 + static_cast<int>(type);
}

// Registers every mode's scene builder with the world.
void registerGameScenes(engine::World& world);

}  // namespace games
