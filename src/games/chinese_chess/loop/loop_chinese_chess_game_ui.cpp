/*
 * Adds the loop controls' wiring and the held-scroll handling to the base panel's start and
 * update.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_game_ui.h"

namespace games::chinese_chess::loop {

void LoopChineseChessGameUI::start() {
    ChineseChessGameUI::start();
    WireLoopControls(world());
}

void LoopChineseChessGameUI::update() {
    ChineseChessGameUI::update();
    RaiseHeldScroll();
}

}  // namespace games::chinese_chess::loop
