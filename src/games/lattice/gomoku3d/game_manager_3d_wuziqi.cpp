/*
 * Runs a 3D Gomoku game from both seats. A click sets the player's stone at once, while the
 * computer's turn is split in two: a job searches a snapshot of the stones, and the closure it
 * returns sets the chosen stone on the board. Both paths test for five around the stone just
 * placed.
 */
#include "games/lattice/gomoku3d/game_manager_3d_wuziqi.h"

#include "games/go/stones/go_move.h"
#include "games/lattice/gomoku3d/five_in_a_row.h"
#include "games/lattice/gomoku3d/wuziqi_ai.h"
#include "platform/core/world.h"

namespace games::lattice::gomoku3d {

using framework::GameState;
using framework::GridBWState;

void GameManager3DWuziqi::TryClick(ChessGrid3D* point) {
    if (!point || point->State() != GridBWState::Null) return;
    const GridBWState mine = GetMyState();
    modelMgr3D->SetGridStateByPoint(point->coord, mine, true);
    const bool five = MakesFive(modelMgr3D->Snapshot(), point->coord, mine);
    const int winner = myPawnID;
    NextPawn();
    RecountEverywhere();
    if (state == GameState::InGame) RecordStep();
    // The turn has passed already, so the winner is the seat that placed, not the seat to move.
    if (five && state == GameState::InGame) GameOverWinPara(winner);
}

engine::Workers::Job GameManager3DWuziqi::AIChoice() {
    // Colour, random source and stones are all captured before the job runs, so the search reads
    // nothing from the live board.
    const GridBWState computer = go::Opponent(GetMyState());
    std::shared_ptr<engine::RandomSource> random = world().random().fork();
    return [this, computer, random, stones = modelMgr3D->Snapshot()]() -> engine::Workers::Finish {
        std::optional<LatticeCoord> at = AIWuZiQi(stones, computer, *random);
        return [this, at, computer] { playComputerStone(at, computer); };
    };
}

void GameManager3DWuziqi::playComputerStone(const std::optional<LatticeCoord>& at,
                                            GridBWState computer) {
    // The search gives no point when the lattice is full, and then nothing is placed.
    if (!at) return;
    modelMgr3D->SetGridStateByPoint(*at, computer, true);
    const bool five = MakesFive(modelMgr3D->Snapshot(), *at, computer);
    CalCulateNum();
    if (five && state == GameState::InGame) GameOver(myPawnID, false);
}

}  // namespace games::lattice::gomoku3d
