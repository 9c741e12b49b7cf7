// The in-game panel of four-seat international chess: the international panel (promotion chooser,
// check and eliminated-seat labels) with the next-seat camera button, the board transparency
// slider, the rotate/move mode button and the 3D/2D button, each raising its event.
#pragma once

#include "games/international_chess/model/international_chess_game_ui.h"
#include "platform/core/event.h"

namespace engine {
class Button;
class Slider;
}  // namespace engine

namespace games::international_chess::four_seat {

class V4P_InternationalChessGameUI : public InternationalChess_GameUI {
public:
    engine::Button* btn_switchCam = nullptr;
    engine::Event<> OnSwitchCam;
    engine::Slider* slider_alpha = nullptr;
    engine::Event<float> OnAlphaSlide;
    engine::Event<> OnSwitchMode;
    engine::Button* btn_switch = nullptr;
    engine::Event<> On3DModeClick;
    engine::Button* btn_3d = nullptr;

protected:
    void start() override;
};

}  // namespace games::international_chess::four_seat
