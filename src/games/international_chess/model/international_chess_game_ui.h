// The in-game panel of the international chess modes: the framework's panel with the promotion
// chooser (four buttons: queen, rook, knight, bishop) and the check and eliminated-seat labels.
#pragma once

#include <functional>

#include "framework/game_ui_base.h"
#include "games/international_chess/model/international_chess_piece_type.h"

namespace games::international_chess {

class InternationalChess_GameUI : public framework::GameUIBase {
public:
    engine::GameObject* panel_bingChange = nullptr;  // hidden until a pawn promotes
    engine::Label* txt_wangDanger = nullptr;
    engine::Label* txt_diedPawn = nullptr;

    // The kind each chooser button gives, by button index.
    static InternationalChessPieceType ChosenKind(int buttonIndex);

    // Shows the chooser; the first button pressed calls OnSelect with its index, then the
    // chooser hides and forgets every listener, so one choice is taken per showing.
    void ShowBingChange(std::function<void(int)> OnSelect);
    bool choosing() const;
};

}  // namespace games::international_chess
