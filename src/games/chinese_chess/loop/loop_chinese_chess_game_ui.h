// The in-game panel of both loop modes: the loop scroll buttons and a zoom slider that narrows the
// main camera's field of view from 60 to 30 degrees.
#pragma once

#include "framework/loop_board_panel.h"
#include "games/chinese_chess/model/chinese_chess_game_ui.h"

namespace games::chinese_chess::loop {

class LoopChineseChessGameUI : public ChineseChessGameUI, public framework::LoopBoardPanel {
public:
    static constexpr framework::LoopZoom kZoom{60, 30};

    LoopChineseChessGameUI() : LoopBoardPanel(kZoom) {}

    // The field of view for a zoom slider value.
    static float FieldOfView(float sliderValue) { return kZoom.FieldOfView(sliderValue); }

protected:
    void start() override;
    void update() override;
};

}  // namespace games::chinese_chess::loop
