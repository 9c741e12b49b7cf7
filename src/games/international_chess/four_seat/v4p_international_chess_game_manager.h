// The flow controller of four-seat international chess: who owns the four seats in rooms of one,
// two and four players, a click becoming a selection, move, capture, castling or promotion on
// either board, the elimination of a seat whose king is captured (taken over in a two-player room,
// its pieces removed otherwise), the end when one seat or one player is left, the four-player
// score rule, the random computer seat, the check warning over both boards, step records and
// replay, and the view controls (seat camera, rotate or move mode, crossed or side-by-side boards,
// board transparency).
#pragma once

#include <vector>

#include "framework/four_seat_view_controls.h"
#include "games/international_chess/four_seat/random_player.h"
#include "games/international_chess/four_seat/v4p_international_chess_model_manager.h"
#include "games/international_chess/model/international_chess_game_manager.h"

namespace framework {
class ModelMovement;
}

namespace games::international_chess {
class InternationalChessPieceBase;
}

namespace games::international_chess::four_seat {

class V4P_InternationalChessGameUI;

class Vertical_4P_InternationalChessGameManager : public InternationalChessGameManager {
public:
    static constexpr const char* kRotationCaption = "旋转\n缩放";
    static constexpr const char* kMoveCaption = "落子\n模式";
    static constexpr const char* kKillEffectTemplate = "KillEffect";

    std::vector<engine::Vec3> pawnInitAngles;  // the view angle of each seat
    framework::ModelMovement* modelMovement = nullptr;
    bool isRotationMode = true;
    int camId = 0;
    std::vector<int> pawnDeadOrders;
    bool is3D = true;

    void ReplayProgressUpdated(float p) override;
    void RecordStepRpc() override;
    // An elimination is applied once per seat; a repeated one is logged and dropped.
    void PawnDeadRpc(int id) override;
    void ScoreChange(bool win, bool draw, bool surrender) override;
    std::vector<int> MasterRandomPawnOwnerList() override;
    void SetPawnGroup() override;
    void GameStart() override;
    engine::Workers::Job AIChoice() override;
    int CheckWinner() override;
    void DoMouseClick() override;
    void CheckWangDanger() override;
    // The capture effect at a cell, turned like the cell's board.
    virtual void KillEffect(InternationalChessGrid* grid);

    Vertical_4P_InternationalChessModelManager* V4PModel() const;
    // One click on a cell, as DoMouseClick makes it from the pointer.
    void ClickPoint(InternationalChessGrid* g);
    // The number of players of the room; 1 without a room.
    int players() const;

    void OnSwitchCam();
    void OnSwitchMode();
    void On3DMode();
    void OnAlphaChanged(float v);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Plays the random player's move for the seat to move, or passes when it has none.
    void playComputerMove(const std::optional<RandomMove>& move);
    bool ownedByMe(const InternationalChessPieceBase* piece) const;
    // A click there would select one of the local seat's pieces or move the chosen one there.
    bool canAct(const InternationalChessGrid* g) const;
    // Eliminates every seat in play that has no king left on either board.
    void eliminateKinglessSeats();
    // Ends the game when the eliminated seats decide it, after any move; the winning seat, -2
    // for a draw, -1 while the game goes on.
    int endIfDecided();
    void showModeCaption();
    void fillProbe();

    V4P_InternationalChessGameUI* panel_ = nullptr;
    framework::FourSeatViewLink viewLink_;
};

}  // namespace games::international_chess::four_seat
