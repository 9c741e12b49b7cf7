// The flow controller of the four-seat mode: seat owners for one, two or four players (two
// players hold allied seat pairs and take over their eliminated seats), clicks that select and
// move on both boards, elimination of seats without a general or whose generals meet, the end
// by the last seat standing or both seats of a player, the check warning, the four-seat score
// rule, the step record and replay, the random computer player, and the view controls.
#pragma once

#include <string>
#include <vector>

#include "framework/four_seat_view_controls.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_model_manager.h"
#include "games/chinese_chess/four_seat/v4p_random_player.h"
#include "games/chinese_chess/model/chinese_chess_game_manager.h"

namespace framework {
class ModelMovement;
}

namespace games::chinese_chess::four_seat {

class V4P_ChineseChessGameUI;

class V4P_ChineseChessGameManager : public ChineseChessGameManager {
public:
    static constexpr const char* kKillEffectTemplate = "KillEffect";
    static constexpr const char* kSetWangDanger = "SetWangDangerRpc";

    std::vector<engine::Vec3> pawnInitAngles;  // the view of each seat, in seat order
    framework::ModelMovement* modelMovement = nullptr;
    bool isRotationMode = true;  // pointer input turns the view and clicks are ignored
    int camId = 0;
    V4P_ChineseChessModelManager* Model = nullptr;
    std::vector<int> pawnDeadOrders;  // seats in the order of their elimination
    bool is3D = true;

    void ReplayProgressUpdated(float p) override;
    void RecordStepRpc() override;
    void ProcessMessage(const std::string& m, const online::NetworkParas& p) override;
    void PawnDeadRpc(int id) override;
    void ScoreChange(bool win, bool draw, bool surrender) override;
    std::vector<int> MasterRandomPawnOwnerList() override;
    void SetPawnGroup() override;
    void GameStart() override;
    engine::Workers::Job AIChoice() override;
    int CheckWinner() override;
    void DoMouseClick() override;
    bool CheckWangMeet(std::vector<ChineseChessGrid*>& meetWang) override;

    // Applies the warning first, then relays it.
    virtual void Network_SetWangDanger(const std::vector<int>& attackers,
                                       const std::vector<int>& threatened);
    // Writes the check warnings and the eliminated seats on the panel.
    virtual void SetWangDangerRpc(const std::vector<int>& attackers,
                                  const std::vector<int>& threatened);
    virtual void KillEffect(const ChineseChessGrid& point);

    // Works out who gives check to whom after a move and sends the warning.
    void CheckWangDanger();
    // One click on a point, as DoMouseClick makes it from the pointer.
    void ClickPoint(V4P_ChineseChessGrid* point);

    void On3DMode();
    void OnSwitchCam();
    void OnSwitchMode();
    void OnAlphaChanged(float value);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    // Plays the random player's draw for the seat to move, then updates the check warning.
    void playComputerMove(const V4PRandomChoice& choice);
    int players() const;
    bool ownedByMe(const ChinesePieceBase* piece) const;
    // A click there would select one of the local seat's pieces or move the chosen one there.
    bool canAct(const V4P_ChineseChessGrid* point) const;
    // Eliminates every seat in play without a general, and both seats of generals that face
    // each other.
    void eliminateSeats();
    void showModeCaption();
    void receiveWangDanger(const online::NetworkParas& p);
    void fillProbe();

    V4P_ChineseChessGameUI* panel_ = nullptr;
    framework::FourSeatViewLink viewLink_;
};

}  // namespace games::chinese_chess::four_seat
