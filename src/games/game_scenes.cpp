#include "games/game_scenes.h"

#include "platform/core/world.h"

namespace games {

void registerGameScenes(engine::World&) {}

}  // namespace games
