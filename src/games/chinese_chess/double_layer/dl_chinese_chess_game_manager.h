// The flow controller of the double-layer mode: in move mode a click selects the local seat's
// top piece and shows its moves, or plays the selected piece onto a point of its list (a capture
// of the top piece or a stacking move); a seat is eliminated when its last general is taken and
// a move into facing generals loses; the turn passes only when the move did not end the game;
// the computer seat plays random moves.
#pragma once

#include "games/chinese_chess/double_layer/dl_chinese_chess_model_manager.h"
#include "games/chinese_chess/double_layer/dl_random_player.h"
#include "games/chinese_chess/model/chinese_chess_game_manager.h"
#include "platform/core/event.h"

namespace framework {
class CamMovement;
}

namespace games::chinese_chess::double_layer {

class DL_ChineseChessGameUI;

class DL_ChineseChessGameManager : public ChineseChessGameManager {
public:
    static constexpr const char* kKillEffectTemplate = "KillEffect";

    framework::CamMovement* camMovement = nullptr;
    // Pointer input turns the camera and clicks are ignored; off, clicks play.
    bool isRotationMode = true;
    DL_ChineseChessModelManager* Model = nullptr;

    void ReplayProgressUpdated(float p) override;
    void RecordStepRpc() override;
    void GameStart() override;
    engine::Workers::Job AIChoice() override;
    int CheckWinner() override;
    void DoMouseClick() override;
    bool CheckWangFacing() override;
    // The capture effect on a point, shown on this client only.
    virtual void KillEffect(const ChineseChessGrid& point);

    void OnSwitchMode();
    // The pieces of a seat and kind on the whole board, covered pieces included.
    int GetPieceCount(int seat, ChinesePieceType kind) const;
    // One click on a point, as DoMouseClick makes it from the pointer.
    void ClickPoint(ChineseChessGrid* point);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Plays the random player's draw for the computer seat.
    void playComputerMove(const DLRandomChoice& choice);
    bool ownedByMe(const ChinesePieceBase* piece) const;
    void playSelected(DL_ChineseChessGrid& selected, DL_ChineseChessGrid& target);
    void fillProbe();

    DL_ChineseChessGameUI* switchPanel_ = nullptr;
    engine::SubscriptionId switchSubscription_ = 0;
};

}  // namespace games::chinese_chess::double_layer
