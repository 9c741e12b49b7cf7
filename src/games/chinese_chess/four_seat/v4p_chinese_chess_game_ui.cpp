/*
 * Starts the base panel first, then raises the view events on the finished panel.
 */
#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_ui.h"

namespace games::chinese_chess::four_seat {

void V4P_ChineseChessGameUI::start() {
    ChineseChessGameUI::start();
    RaiseViewEvents();
}

}  // namespace games::chinese_chess::four_seat
