// The game flow of 3D Reversi: a placement must turn stones, a player may pass at any time, the
// game ends when neither colour can move and the colour with more stones wins; the turn passes
// after the end test in any case. The computer seat plays a legal point at random.
#pragma once

#include <optional>

#include "games/lattice/board/game_manager_3d.h"
#include "games/lattice/reversi3d/reversi_rules.h"

namespace games::lattice::reversi3d {

class GameManager3D_BW : public GameManager3D {
public:
    ReversiMoves FindAvaliableGrid(framework::GridBWState colour) const;
    void TryClick(ChessGrid3D* point) override;
    engine::Workers::Job AIChoice() override;
    int CheckWinner() override;
    void OnGiveUp() override;

private:
    // Plays the computer's drawn move, or passes when its colour had none.
    void playComputerMove(const std::optional<ReversiMoves::value_type>& move,
                          framework::GridBWState colour);
    // Places the stone of `colour` with every stone it turns, marked and relayed.
    void place(const std::pair<LatticeCoord, std::vector<LatticeCoord>>& move,
               framework::GridBWState colour);
};

}  // namespace games::lattice::reversi3d
