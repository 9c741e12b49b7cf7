// The flow controller of loop international chess: a click selects one of the local seat's
// pieces and shows its moves, or plays the selected piece's move (castling as an exchange with
// a rook of the king's own half, capture in passing, promotion through the chooser); the game
// ends when a king is captured, and the turn passes in any case, a promoting pawn's only once
// the new piece is chosen. Against the computer, a fresh search player answers each turn.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "games/international_chess/loop/loop_international_chess_ai_base.h"
#include "games/international_chess/loop/loop_international_chess_model_manager.h"
#include "games/international_chess/model/international_chess_game_manager.h"
#include "platform/core/event.h"
#include "platform/core/stopwatch.h"

namespace games::international_chess::loop {

class Loop_InternationalChessGameUI;

class Loop_InternationalChessGameManager : public InternationalChessGameManager {
public:
    int DefaultFirstPawn() const override { return 1; }
    Loop_InternationalChessModelManager* LoopModel() const;

    void GameStart() override;
    engine::Workers::Job AIChoice() override;
    int CheckWinner() override;
    void DoMouseClick() override;

    void OnScroll(int dir);
    // One click on a cell of any copy, as DoMouseClick makes it from the pointer.
    void ClickPoint(InternationalChessGrid* g);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Plays the search's answer for the computer seat, or passes when it found none.
    void playComputerAnswer(const std::string& seatName, const std::optional<AIRestlt>& answer);
    bool ownedByMe(const InternationalChessPieceBase* piece) const;
    // Takes the pawn a pawn passes when it steps diagonally onto the empty cell `to`.
    void TakeInPassing(const InternationalChessPieceBase& mover, const InternationalChessGrid& to);
    void fillProbe();

    Loop_InternationalChessGameUI* scrollPanel_ = nullptr;
    engine::SubscriptionId scrollSubscription_ = 0;
};

}  // namespace games::international_chess::loop
