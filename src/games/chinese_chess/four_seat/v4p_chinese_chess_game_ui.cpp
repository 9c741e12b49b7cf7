#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_ui.h"

#include "platform/ui/widgets.h"

namespace games::chinese_chess::four_seat {

void V4P_ChineseChessGameUI::start() {
    ChineseChessGameUI::start();
    if (btn_switch) btn_switch->onClick.subscribe([this] { OnSwitchMode.raise(); });
    if (slider_alpha) slider_alpha->onValueChanged.subscribe([this](float v) { OnAlphaSlide.raise(v); });
    if (btn_switchCam) btn_switchCam->onClick.subscribe([this] { OnSwitchCam.raise(); });
    if (btn_3d) btn_3d->onClick.subscribe([this] { On3DModeClick.raise(); });
}

}  // namespace games::chinese_chess::four_seat
