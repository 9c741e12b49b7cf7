// The in-game panel of four-seat international chess: the international panel (promotion chooser,
// check and eliminated-seat labels) with the next-seat camera button, the board transparency
// slider, the rotate/move mode button and the 3D/2D button, each raising its event.
#pragma once

#include "framework/four_seat_view_controls.h"
#include "games/international_chess/model/international_chess_game_ui.h"

namespace games::international_chess::four_seat {

class V4P_InternationalChessGameUI : public InternationalChess_GameUI,
                                     public framework::FourSeatViewControls {
protected:
    void start() override;
};

}  // namespace games::international_chess::four_seat
