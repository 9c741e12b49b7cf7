// The in-game panel of the four-seat mode: the framework panel with buttons for the next seat's
// view, rotation or move mode and crossed or side-by-side boards, a board transparency slider,
// and the two warning texts (eliminated seats, checks).
#pragma once

#include "framework/four_seat_view_controls.h"
#include "games/chinese_chess/model/chinese_chess_game_ui.h"

namespace engine {
class Label;
}  // namespace engine

namespace games::chinese_chess::four_seat {

class V4P_ChineseChessGameUI : public ChineseChessGameUI, public framework::FourSeatViewControls {
public:
    engine::Label* txt_diedPawn = nullptr;
    engine::Label* txt_wangDanger = nullptr;

protected:
    void start() override;
};

}  // namespace games::chinese_chess::four_seat
