// The game flow of 3D Go: the Go move rule with liberties through the six face neighbours,
// capture over the whole lattice, simple ko and no suicide; passing, the counting preview and
// the end by counting with the cluster scorer (the 20 edge and corner neighbours as diagonals);
// resignation is the framework's losing-seat form. The computer seat takes the first legal
// point of a shuffled list of empty points.
#pragma once

#include <vector>

#include "games/lattice/board/game_manager_3d.h"

namespace games::lattice::go3d {

class GameManager3D_Go : public GameManager3D {
public:
    void GameStart() override;
    void TryClick(ChessGrid3D* point) override;
    engine::Workers::Job AIChoice() override;
    void ProcessMessage(const std::string& m, const online::NetworkParas& p) override;
    void UpdateStepInfoRPC(int x, int y, int z, const std::vector<int>& xs,
                           const std::vector<int>& ys, const std::vector<int>& zs);
    void OnGiveUp() override;
    void OnCalculate() override;
    void OnGameOverClick() override;
    go::GoAreas CountAreas() const override;

private:
    // Plays the computer's stone, or passes when no point was legal.
    void playComputerStone(const std::vector<framework::ChessGridChange>& changes);
    // The Go rule's view of the lattice, liberties through the six face neighbours.
    go::GoBoardView board() const;
    // The move rule for `colour` on an empty point: the applied changes, or none when refused.
    std::vector<framework::ChessGridChange> tryMove(ChessGrid3D& point,
                                                    framework::GridBWState colour) const;
    // Applies an accepted move here (marked, relayed) and rebuilds the ko memory here.
    void applyMove(const std::vector<framework::ChessGridChange>& changes);
    void receiveUpdateStepInfo(const online::NetworkParas& p);
    void receiveGameOverWithScore(const online::NetworkParas& p);
};

}  // namespace games::lattice::go3d
