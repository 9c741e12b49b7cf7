/*
 * Carries a 3D Go move from choice to finished step. A click or the computer's pick yields a
 * change list from the Go rule, with the placed stone first and the captured ones after it.
 * applyMove puts the list on the board, relays it and rebuilds lastStepInfo, which the next
 * tryMove reads for the ko rule. After a click the step info is sent as well, so that a receiving
 * client rebuilds the same memory.
 */
#include "games/lattice/go3d/game_manager_3d_go.h"

#include "framework/utility.h"
#include "games/go/scoring/go12_result_manager.h"
#include "games/go/stones/go_move.h"
#include "games/go/stones/stone_messages.h"
#include "online/chess_message_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace games::lattice::go3d {

using framework::ChessGridBase;
using framework::ChessGridChange;
using framework::GridBWState;

namespace {

constexpr const char* kModule = "Go3D";

struct CapturedCoords {
    std::vector<int> xs, ys, zs;
};

// Every change after the placement is a captured stone.
CapturedCoords capturedCoords(const std::vector<ChessGridChange>& changes) {
    CapturedCoords out;
    // Starts at 1 to leave out the placement: a list of three changes gives two captured points,
    // and a list of one gives three empty arrays.
    for (std::size_t k = 1; k < changes.size(); ++k) {
        LatticeCoord c = static_cast<ChessGrid3D*>(changes[k].target)->coord;
        out.xs.push_back(c.x), out.ys.push_back(c.y), out.zs.push_back(c.z);
    }
    return out;
}

LatticeCoord coordOf(const ChessGridChange& change) {
    return static_cast<ChessGrid3D*>(change.target)->coord;
}

}  // namespace

void GameManager3D_Go::GameStart() {
    GameManager3D::GameStart();
    // Ko memory left from the previous game could otherwise forbid a move in the new one.
    lastStepInfo.reset();
}

// ---- moves

go::GoBoardView GameManager3D_Go::board() const {
    return go::GoBoardView{LogicalPoints(), modelMgr3D->DirectNeighbors()};
}

std::vector<ChessGridChange> GameManager3D_Go::tryMove(ChessGrid3D& point,
                                                       GridBWState colour) const {
    return go::TryGoMove(board(), point, colour, lastStepInfo);
}

// The list must not be empty, since its first entry is read below as the placed stone. Keeping its
// order also puts the last-move mark on that stone.
void GameManager3D_Go::applyMove(const std::vector<ChessGridChange>& changes) {
    std::vector<LatticeCoord> coords;
    std::vector<GridBWState> states;
    for (const ChessGridChange& c : changes) {
        coords.push_back(coordOf(c));
        states.push_back(c.newState);
    }
    modelMgr3D->SetManyGridState(coords, states, true);
    CapturedCoords captured = capturedCoords(changes);
    UpdateStepInfoRPC(coords[0].x, coords[0].y, coords[0].z, captured.xs, captured.ys, captured.zs);
}

void GameManager3D_Go::TryClick(ChessGrid3D* point) {
    if (!point || point->State() != GridBWState::Null) return;
    std::vector<ChessGridChange> changes = tryMove(*point, GetMyState());
    // An empty list is a refusal, for example by ko or suicide; nothing has changed and the same
    // seat may try another point.
    if (changes.empty()) return;
    applyMove(changes);
    CapturedCoords captured = capturedCoords(changes);
    // applyMove relays only the stones, so the ko memory needs this message of its own. It goes
    // out after the board change and before the turn passes on.
    online::ChessMessageManager::SendMessageToRoomPlayer(
        go::kUpdateStepInfoRPC,
        online::NetworkParas::of(point->coord.x, point->coord.y, point->coord.z, captured.xs,
                                 captured.ys, captured.zs));
    NextPawn();
    RecountEverywhere();
    // Tested after the recount, so nothing is recorded if the game is no longer running by then.
    if (state == framework::GameState::InGame) RecordStep();
}

engine::Workers::Job GameManager3D_Go::AIChoice() {
    // The chosen changes come back through the callback, which needs this manager to be alive when
    // it runs.
    return StoneChoice(
        board(), go::ChooseShuffledStone,
        [this](const std::vector<ChessGridChange>& changes) { playComputerStone(changes); });
}

void GameManager3D_Go::playComputerStone(const std::vector<ChessGridChange>& changes) {
    // No changes means no legal point was found; board and ko memory stay as they were.
    if (changes.empty()) {
        engine::Log::info(kModule, "No move,skip");
        return;
    }
    // A room with the computer has no other human client: only the board change is relayed.
    applyMove(changes);
    CalCulateNum();
}

// Called by applyMove for a move made here and by receiveUpdateStepInfo for a relayed one. If the
// placed point is outside the lattice, the old memory stays.
void GameManager3D_Go::UpdateStepInfoRPC(int x, int y, int z, const std::vector<int>& xs,
                                         const std::vector<int>& ys, const std::vector<int>& zs) {
    ChessGrid3D* placed = modelMgr3D->Get({x, y, z});
    if (!placed) return;
    std::vector<ChessGridBase*> captured;
    for (std::size_t k = 0; k < xs.size() && k < ys.size() && k < zs.size(); ++k) {
        if (ChessGrid3D* c = modelMgr3D->Get({xs[k], ys[k], zs[k]})) captured.push_back(c);
    }
    // Replaces the memory as a whole, so a ko from an earlier move does not linger.
    lastStepInfo = go::MakeKoMemory(placed, captured);
}

// ---- passing and counting

void GameManager3D_Go::OnGiveUp() {
    // The qualified name runs GoGameManager's own version directly, as in the two methods below.
    GoGameManager::OnGiveUp();
}
void GameManager3D_Go::OnCalculate() {
    GoGameManager::OnCalculate();
}
void GameManager3D_Go::OnGameOverClick() {
    GoGameManager::OnGameOverClick();
}

go::GoAreas GameManager3D_Go::CountAreas() const {
    go::GoAreas areas;
    // The scorer writes both totals into areas by reference; it gets the face neighbours and the
    // edge and corner neighbours as separate functions.
    go::scoring::Go12_ResultManager::CalculateResult(LogicalPoints(), modelMgr3D->DirectNeighbors(),
                                                     modelMgr3D->BiasNeighbours(), areas.black,
                                                     areas.white);
    return areas;
}

// ---- messages

void GameManager3D_Go::ProcessMessage(const std::string& m, const online::NetworkParas& p) {
    GameManager3D::ProcessMessage(m, p);
    if (m == go::kUpdateStepInfoRPC) receiveUpdateStepInfo(p);
    if (m == go::kGameOverWithScoreRpc) receiveGameOverWithScore(p);
}

void GameManager3D_Go::receiveGameOverWithScore(const online::NetworkParas& p) {
    // A message the reader rejects has no effect on the game.
    if (auto r = go::ReadGameOverWithScore(p, static_cast<int>(allPawns.size())))
        GameOverWithScoreRpc(r->loseID, r->showScore, r->bS, r->wS);
}

void GameManager3D_Go::receiveUpdateStepInfo(const online::NetworkParas& p) {
    auto placed = go::ReadInts(p, 0, 3, go::kUpdateStepInfoRPC);
    // Fields 3 to 5 hold the captured x, y and z. They are empty after a move without captures,
    // which is still a valid message.
    auto captured = go::ReadIntArrays(p, 3, 3, 0, go::kUpdateStepInfoRPC);
    if (!placed || !captured) return;
    bool inside = modelMgr3D->Get({(*placed)[0], (*placed)[1], (*placed)[2]}) != nullptr;
    const auto& c = *captured;
    // One captured point outside the lattice drops the whole message, so the ko memory is never
    // built from part of a move.
    for (std::size_t k = 0; k < c[0].size(); ++k)
        inside = inside && modelMgr3D->Get({c[0][k], c[1][k], c[2][k]});
    if (!inside) {
        go::LogDropped(go::kUpdateStepInfoRPC, "a coordinate lies outside the lattice");
        return;
    }
    UpdateStepInfoRPC((*placed)[0], (*placed)[1], (*placed)[2], c[0], c[1], c[2]);
}

}  // namespace games::lattice::go3d
