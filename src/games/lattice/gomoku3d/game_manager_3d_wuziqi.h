// The game flow of 3D Gomoku: a placement on an empty point, relayed as one stone, and the win
// on five in a row, tested after the turn has passed and the step is recorded; the computer
// seat plays the pattern-scoring player.
#pragma once

#include <optional>

#include "games/lattice/board/game_manager_3d.h"

namespace games::lattice::gomoku3d {

class GameManager3DWuziqi : public GameManager3D {
public:
    void TryClick(ChessGrid3D* point) override;
    engine::Workers::Job AIChoice() override;

private:
    // Plays the pattern player's point for the computer's colour, and ends the game on five.
    void playComputerStone(const std::optional<LatticeCoord>& at, framework::GridBWState colour);
};

}  // namespace games::lattice::gomoku3d
