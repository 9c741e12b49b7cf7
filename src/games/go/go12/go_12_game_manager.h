// The game flow of Go on the twelve-faced body: builds the body when the game starts, turns it
// while a turning button is held, plays clicks on a face as Go moves, plays the random computer
// seat, dispatches the ko message and records and shows the replay.
#pragma once

#include <string>
#include <vector>

#include "games/go/go12/go_12_model_mgr.h"
#include "games/go/stones/go_game_manager.h"

namespace games::go::go12 {

class GO_12_GameManager : public GoGameManager {
public:
    float rotateSpeed = 30;  // degrees per second
    Go_12_ModelMgr* modelMgr = nullptr;
    bool rotating = false;
    engine::Vec2 rotateDir{0, 0};

    void GameStart() override;
    void DoMouseClick() override;
    engine::Workers::Job AIChoice() override;
    void RecordStepRpc() override;
    void ReplayStart() override;
    void ReplayProgressUpdated(float p) override;
    void ProcessMessage(const std::string& m, const online::NetworkParas& p) override;
    void RotateAction(int id, bool down) override;

    // The local player's Go move on point g.
    void TryClick(FaceChessGrid* g);
    // Rebuilds the ko memory from the placed point and the captured points.
    void UpdateStepInfoRPC(int currentFace, int currentGridX, int currentGridY,
                           const std::vector<int>& removedFaces,
                           const std::vector<int>& removedGridsX,
                           const std::vector<int>& removedGridsY);

    std::vector<framework::ChessGridBase*> LogicalPoints() const override;
    GoAreas CountAreas() const override;

protected:
    void awake() override;
    void update() override;
    void ShowAreaCrosses(const GoAreas& areas) override;
    void HideAllCrosses() override;

private:
    // Plays the computer's stone, or passes when no point was legal.
    void playComputerStone(const std::vector<framework::ChessGridChange>& changes);
    // The Go rule's view of the whole body.
    GoBoardView board() const;
    // The move rule over the whole body for `colour`; the applied changes, or none when refused.
    std::vector<framework::ChessGridChange> tryMove(FaceChessGrid& g,
                                                    framework::GridBWState colour) const;
    // Applies and relays an accepted move and rebuilds the ko memory here.
    void applyMove(const std::vector<framework::ChessGridChange>& changes);
    void receiveUpdateStepInfo(const online::NetworkParas& p);
    void fillProbe();
};

}  // namespace games::go::go12
