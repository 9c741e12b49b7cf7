// The in-game panel of loop international chess: the loop scroll buttons and a zoom slider that
// narrows the main camera's field of view from 50 to 25 degrees.
#pragma once

#include "framework/loop_board_panel.h"
#include "games/international_chess/model/international_chess_game_ui.h"

namespace games::international_chess::loop {

class Loop_InternationalChessGameUI : public InternationalChess_GameUI,
                                      public framework::LoopBoardPanel {
public:
    static constexpr framework::LoopZoom kZoom{50, 25};

    Loop_InternationalChessGameUI() : LoopBoardPanel(kZoom) {}

    // The field of view for a zoom slider value.
    static float FieldOfView(float sliderValue) { return kZoom.FieldOfView(sliderValue); }

protected:
    void start() override;
    void update() override;
};

}  // namespace games::international_chess::loop
