#include "games/game_scenes.h"

#include "games/chinese_chess/loop/loop_chinese_chess_scene.h"
#include "platform/core/world.h"

namespace games {

void registerGameScenes(engine::World& world) { chinese_chess::loop::registerLoopChineseChessScenes(world); }

}  // namespace games
