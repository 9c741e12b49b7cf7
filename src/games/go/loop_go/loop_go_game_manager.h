// The game flow of both loop Go modes: a click tries the Go move on the clicked tile and, when
// accepted, applies it to every tile; the ko memory, the counters, the Benson scorer, the
// random computer player and the replay read the first tile; the scroll buttons move the tiling.
#pragma once

#include <vector>

#include "games/go/loop_go/loop_go_model_manager.h"
#include "games/go/stones/go_game_manager.h"

namespace games::go::loop_go {

class Loop_Go_GameManager : public GoGameManager {
public:
    Loop_Go_ModelManager* modelManager = nullptr;
    bool moving = false;
    engine::Vec2 moveDir{0, 0};

    void GameStart() override;
    void DoMouseClick() override;
    engine::Workers::Job AIChoice() override;
    void RecordStepRpc() override;
    void ReplayStart() override;
    void ReplayProgressUpdated(float p) override;
    void ProcessMessage(const std::string& m, const online::NetworkParas& p) override;
    void RotateAction(int id, bool down) override;

    // The local player's Go move on a point of any tile.
    void TryClick(framework::ChessGridBase* cell);
    void UpdateStepInfoRPC(int x, int y, const std::vector<int>& xs, const std::vector<int>& ys);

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
    // The Go rule's view of one tile, whose points wrap round by themselves.
    GoBoardView tileBoard(const Loop_Go_BoardPart& tile) const;
    // The move rule on one tile, capturing `colour`'s opponent there.
    std::vector<framework::ChessGridChange> tryOnTile(framework::ChessGridBase& cell,
                                                      framework::GridBWState colour) const;
    // Applies an accepted move on every tile, with the mark and the ko memory.
    void applyMove(const std::vector<framework::ChessGridChange>& changes);
    void receiveUpdateStepInfo(const online::NetworkParas& p);
    void fillProbe();
};

}  // namespace games::go::loop_go
