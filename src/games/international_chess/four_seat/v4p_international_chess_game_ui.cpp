#include "games/international_chess/four_seat/v4p_international_chess_game_ui.h"

#include "platform/ui/widgets.h"

namespace games::international_chess::four_seat {

void V4P_InternationalChessGameUI::start() {
    InternationalChess_GameUI::start();
    if (slider_alpha) slider_alpha->onValueChanged.subscribe([this](float v) { OnAlphaSlide.raise(v); });
    if (btn_switchCam) btn_switchCam->onClick.subscribe([this] { OnSwitchCam.raise(); });
    if (btn_switch) btn_switch->onClick.subscribe([this] { OnSwitchMode.raise(); });
    if (btn_3d) btn_3d->onClick.subscribe([this] { On3DModeClick.raise(); });
}

}  // namespace games::international_chess::four_seat
