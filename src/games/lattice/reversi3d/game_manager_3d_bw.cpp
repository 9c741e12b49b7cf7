/*
 * Runs 3D Reversi on one list of legal moves, which decides whether a click counts, what the
 * computer may draw and whether the game is over. A placement sends the new stone and the stones
 * it turns as one change. The end test compares the stone counts, so it has to follow the recount.
 */
#include "games/lattice/reversi3d/game_manager_3d_bw.h"

#include <algorithm>

#include "games/go/stones/go_move.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace games::lattice::reversi3d {

using framework::GameState;
using framework::GridBWState;

namespace {

constexpr const char* kModule = "Reversi3D";

}  // namespace

ReversiMoves GameManager3D_BW::FindAvaliableGrid(GridBWState colour) const {
    return reversi3d::FindAvaliableGrid(modelMgr3D->Snapshot(), colour);
}

void GameManager3D_BW::place(const std::pair<LatticeCoord, std::vector<LatticeCoord>>& move,
                             GridBWState colour) {
    // The placed stone goes first and the turned ones after it, all set to the same colour.
    std::vector<LatticeCoord> coords{move.first};
    coords.insert(coords.end(), move.second.begin(), move.second.end());
    modelMgr3D->SetManyGridState(coords, std::vector<GridBWState>(coords.size(), colour), true);
}

void GameManager3D_BW::TryClick(ChessGrid3D* point) {
    if (!point || point->State() != GridBWState::Null) return;
    const GridBWState mine = GetMyState();
    ReversiMoves moves = FindAvaliableGrid(mine);
    auto move = std::find_if(moves.begin(), moves.end(),
                             [&](const auto& m) { return m.first == point->coord; });
    // A point that turns nothing is missing from the list, so the click ends here and the turn
    // stays with the player.
    if (move == moves.end()) {
        engine::Log::info(kModule, "Not avaliable");
        return;
    }
    place(*move, mine);
    RecountEverywhere();
    CheckWinner();
    NextPawn();
    // CheckWinner may just have ended the game, so Over is accepted too and the last move is still
    // recorded.
    if (state == GameState::InGame || state == GameState::Over) RecordStep();
}

engine::Workers::Job GameManager3D_BW::AIChoice() {
    const GridBWState computer = go::Opponent(GetMyState());
    std::shared_ptr<engine::RandomSource> random = world().random().fork();
    return [this, computer, random, stones = modelMgr3D->Snapshot()]() -> engine::Workers::Finish {
        ReversiMoves moves = reversi3d::FindAvaliableGrid(stones, computer);
        std::optional<ReversiMoves::value_type> move;
        // The upper bound of range is exclusive, so the draw is a valid index. With no legal move
        // the value stays empty, which playComputerMove takes as a pass.
        if (!moves.empty())
            move =
                moves[static_cast<std::size_t>(random->range(0, static_cast<int>(moves.size())))];
        return [this, move, computer] { playComputerMove(move, computer); };
    };
}

void GameManager3D_BW::playComputerMove(const std::optional<ReversiMoves::value_type>& move,
                                        GridBWState computer) {
    if (!move) {
        engine::Log::info(kModule, "No avaliable,skip");
        return;
    }
    place(*move, computer);
    CalCulateNum();
}

int GameManager3D_BW::CheckWinner() {
    if (state != GameState::InGame) return -1;
    if (!FindAvaliableGrid(GridBWState::Black).empty() ||
        !FindAvaliableGrid(GridBWState::White).empty())
        return -1;
    // A draw returns -1 just like an unfinished game, so the return value alone does not tell them
    // apart.
    if (black == white) {
        GameOverDraw();
        return -1;
    }
    // Seat 0 stands for Black and seat 1 for White.
    int winner = white > black ? 1 : 0;
    GameOverWinPara(winner);
    return winner;
}

void GameManager3D_BW::OnGiveUp() {
    GoGameManager::OnGiveUp();
}

}  // namespace games::lattice::reversi3d
