/*
 * Runs the base panel's start before raising the view events, keeping that order.
 */
#include "games/international_chess/four_seat/v4p_international_chess_game_ui.h"

namespace games::international_chess::four_seat {

void V4P_InternationalChessGameUI::start() {
    InternationalChess_GameUI::start();
    RaiseViewEvents();
}

}  // namespace games::international_chess::four_seat
