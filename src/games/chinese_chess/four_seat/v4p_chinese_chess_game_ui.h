// The in-game panel of the four-seat mode: the framework panel with buttons for the next seat's
// view, rotation or move mode and crossed or side-by-side boards, a board transparency slider,
// and the two warning texts (eliminated seats, checks).
#pragma once

#include "games/chinese_chess/model/chinese_chess_game_ui.h"
#include "platform/core/event.h"

namespace engine {
class Button;
class Label;
class Slider;
}  // namespace engine

namespace games::chinese_chess::four_seat {

class V4P_ChineseChessGameUI : public ChineseChessGameUI {
public:
    engine::Button* btn_switchCam = nullptr;
    engine::Event<> OnSwitchCam;
    engine::Event<> OnSwitchMode;
    engine::Event<float> OnAlphaSlide;
    engine::Event<> On3DModeClick;
    engine::Slider* slider_alpha = nullptr;
    engine::Button* btn_switch = nullptr;
    engine::Label* txt_diedPawn = nullptr;
    engine::Label* txt_wangDanger = nullptr;
    engine::Button* btn_3d = nullptr;

protected:
    void start() override;
};

}  // namespace games::chinese_chess::four_seat
