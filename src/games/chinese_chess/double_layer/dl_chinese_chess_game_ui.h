// The in-game panel of the double-layer mode: the framework panel with a button that switches
// between turning the camera and playing pieces.
#pragma once

#include "games/chinese_chess/model/chinese_chess_game_ui.h"
#include "platform/core/event.h"

namespace engine {
class Button;
}

namespace games::chinese_chess::double_layer {

class DL_ChineseChessGameUI : public ChineseChessGameUI {
public:
    engine::Button* btn_switch = nullptr;
    engine::Event<> OnSwitchMode;

protected:
    void start() override;
};

}  // namespace games::chinese_chess::double_layer
