// The base flow controller of the international chess modes: builds the board at the start,
// counts turn changes (the clock of capture in passing), shows and relays the check warning,
// records each step of the logical board and shows a recorded step in replay.
#pragma once

#include <vector>

#include "framework/game_manager_base.h"

namespace games::international_chess {

class InternationalChessModelManager;
class InternationalChess_GameUI;

class InternationalChessGameManager : public framework::GameManagerBase {
public:
    static constexpr const char* kSetWangDanger = "SetWangDangerRpc";

    int currentLoop = 0;  // turn changes so far

    virtual InternationalChessModelManager* Model() const { return model_; }
    virtual void SetModel(InternationalChessModelManager* model) { model_ = model; }

    void GameStart() override;
    void NextPawnRpc() override;
    void ProcessMessage(const std::string& m, const online::NetworkParas& p) override;
    void DoMouseClick() override;
    void RecordStepRpc() override;
    void ReplayProgressUpdated(float p) override;

    // Finds the threatened kings on the logical board and shows and relays the warning.
    virtual void CheckWangDanger();
    virtual void Network_SetWangDanger(const std::vector<int>& killer, const std::vector<int>& d);
    virtual void SetWangDangerRpc(const std::vector<int>& killer, const std::vector<int>& d);

    InternationalChess_GameUI* ChessUI() const;

protected:
    void awake() override;
    // Puts the recorded pieces back on every board and the mark on the recorded cell; returns the
    // recorded seat.
    int ShowRecordedStep(float p, float pieceScale);
    // Whether a king of the seat stands on the logical board.
    bool KingStands(const framework::Pawn& seat) const;

private:
    InternationalChessModelManager* model_ = nullptr;
};

}  // namespace games::international_chess
