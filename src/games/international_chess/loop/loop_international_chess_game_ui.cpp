/*
 * Lets the base panel start and update first, then wires the loop controls once and raises held
 * scrolling on each update.
 */
#include "games/international_chess/loop/loop_international_chess_game_ui.h"

namespace games::international_chess::loop {

void Loop_InternationalChessGameUI::start() {
    InternationalChess_GameUI::start();
    WireLoopControls(world());
}

void Loop_InternationalChessGameUI::update() {
    InternationalChess_GameUI::update();
    RaiseHeldScroll();
}

}  // namespace games::international_chess::loop
