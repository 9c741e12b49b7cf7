/*
 * Passes clicks on the mode button on as OnSwitchMode, which the game manager subscribes to while
 * enabled.
 */
#include "games/chinese_chess/double_layer/dl_chinese_chess_game_ui.h"

#include "platform/ui/widgets.h"

namespace games::chinese_chess::double_layer {

void DL_ChineseChessGameUI::start() {
    ChineseChessGameUI::start();
    if (btn_switch) btn_switch->onClick.subscribe([this] { OnSwitchMode.raise(); });
}

}  // namespace games::chinese_chess::double_layer
