/*
 * Passes one world to the registration function of each game mode in turn, covering Chinese chess,
 * Go, international chess and the lattice games. A new mode needs its scene header included and
 * its call added here.
 */
#include "games/game_scenes.h"

#include "games/chinese_chess/double_layer/dl_chinese_chess_scene.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_scene.h"
#include "games/chinese_chess/loop/loop_chinese_chess_scene.h"
#include "games/go/go12/go_12_scene.h"
#include "games/go/loop_go/loop_go_scene.h"
#include "games/international_chess/four_seat/v4p_international_chess_scene.h"
#include "games/international_chess/loop/loop_international_chess_scene.h"
#include "games/lattice/go3d/go3d_scene.h"
#include "games/lattice/gomoku3d/gomoku3d_scene.h"
#include "games/lattice/reversi3d/reversi3d_scene.h"
#include "platform/core/world.h"

namespace games {

// The calls share nothing here but the world. gameSceneIndex works from the mode's enum value, not
// from the order of these calls: a mode of value 1 gets index 2, right after the menu.
void registerGameScenes(engine::World& world) {
    chinese_chess::loop::registerLoopChineseChessScenes(world);
    chinese_chess::double_layer::registerDoubleLayerChineseChessScene(world);
    chinese_chess::four_seat::registerFourSeatChineseChessScene(world);
    go::loop_go::registerLoopGoScenes(world);
    go::go12::registerGo12Scene(world);
    international_chess::four_seat::registerFourSeatInternationalChessScene(world);
    international_chess::loop::registerLoopInternationalChessScene(world);
    lattice::gomoku3d::registerGomoku3DScene(world);
    lattice::reversi3d::registerReversi3DScene(world);
    lattice::go3d::registerGo3DScene(world);
}

}  // namespace games
