/*
 * Runs a game around the model's logical board: it starts the model, advances the turn counter,
 * and turns the board into check warnings and recorded steps. A warning is computed from a board
 * snapshot, shown locally and sent to the room, where `ProcessMessage` checks it before showing it
 * through the same method. Recording flattens the logical board into one record per cell; replay
 * writes those records onto every board, then derives the eliminated seats and the warning from
 * the result. Both directions rely on the same cell order.
 */
#include "games/international_chess/model/international_chess_game_manager.h"

#include "framework/game_ui_base.h"
#include "framework/step_mark.h"
#include "games/international_chess/model/check_warning.h"
#include "games/international_chess/model/international_chess_game_ui.h"
#include "games/international_chess/model/international_chess_grid.h"
#include "games/international_chess/model/international_chess_model_manager.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "online/chess_message_manager.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/widgets.h"

namespace games::international_chess {
namespace {

constexpr const char* kModule = "InternationalChess";

}  // namespace

void InternationalChessGameManager::awake() {
    GameManagerBase::awake();
    SetModel(world().findObjectOfType<InternationalChessModelManager>(true));
}

InternationalChess_GameUI* InternationalChessGameManager::ChessUI() const {
    // Null when there is no panel or it is of another type, so callers have to test the result.
    return dynamic_cast<InternationalChess_GameUI*>(GameUI());
}

void InternationalChessGameManager::GameStart() {
    // The model builds its board first, so the base class starts the game with the cells already
    // in place. A model must have been set by then.
    Model()->InitModel();
    GameManagerBase::GameStart();
}

void InternationalChessGameManager::NextPawnRpc() {
    GameManagerBase::NextPawnRpc();
    ++currentLoop;
}

void InternationalChessGameManager::ProcessMessage(const std::string& m,
                                                   const online::NetworkParas& p) {
    GameManagerBase::ProcessMessage(m, p);
    if (m != kSetWangDanger) return;
    auto killer = p.getIntArray(0), d = p.getIntArray(1);
    // True when each entry is a valid index into `allPawns`. An empty list passes, so a message
    // saying that no king is threatened is accepted.
    auto seats = [this](const std::vector<int>& list) {
        for (int seat : list) {
            if (seat < 0 || seat >= static_cast<int>(allPawns.size())) return false;
        }
        return true;
    };
    // The lists are parallel: entry i of `killer` threatens the seat in entry i of `d`. With
    // killers {0} and threatened {1}, seat 0 threatens seat 1; unequal lengths would leave an
    // entry without a partner.
    if (!killer || !d || killer->size() != d->size() || !seats(*killer) || !seats(*d)) {
        engine::Log::error(
            kModule, "dropped SetWangDangerRpc: its arguments are not two equal lists of seats");
        return;
    }
    SetWangDangerRpc(*killer, *d);
}

void InternationalChessGameManager::DoMouseClick() {
    if (!world().service<engine::Input>().getMouseButtonDown(0)) return;
    // A left press records a step only while the game is in progress, but the warning is
    // recomputed in any state.
    if (state == framework::GameState::InGame) RecordStep();
    CheckWangDanger();
}

void InternationalChessGameManager::CheckWangDanger() {
    if (!Model() || !Model()->board) return;
    std::vector<int> killer, d;
    // The qualified name picks the free function that examines a snapshot; unqualified, the name
    // would find this method instead.
    for (const KingThreat& t : international_chess::CheckWangDanger(Model()->board->snapshot())) {
        killer.push_back(t.attacker);
        d.push_back(t.threatened);
    }
    // Sent even when both lists are empty, so that a warning from an earlier position is replaced
    // here and in the room.
    Network_SetWangDanger(killer, d);
}

void InternationalChessGameManager::Network_SetWangDanger(const std::vector<int>& killer,
                                                          const std::vector<int>& d) {
    SetWangDangerRpc(killer, d);
    online::ChessMessageManager::SendMessageToRoomPlayer(kSetWangDanger,
                                                         online::NetworkParas::of(killer, d));
}

void InternationalChessGameManager::SetWangDangerRpc(const std::vector<int>& killer,
                                                     const std::vector<int>& d) {
    InternationalChess_GameUI* panel = ChessUI();
    if (!panel) return;
    // `names` keeps the order of `allPawns`, dead seats included, because the numbers in `killer`
    // and `d` are indexes into that order. Dropping the dead would shift them.
    std::vector<std::string> names, dead;
    for (const framework::Pawn& p : allPawns) {
        names.push_back(p.pawnName);
        if (p.isDead) dead.push_back(p.pawnName);
    }
    if (panel->txt_wangDanger) panel->txt_wangDanger->text = WangDangerText(names, killer, d);
    if (panel->txt_diedPawn) panel->txt_diedPawn->text = DiedPawnText(dead);
}

void InternationalChessGameManager::RecordStepRpc() {
    if (!Model() || !Model()->board) return;
    std::vector<InternationalChessGrid*> grids = Model()->AllGrids();
    std::vector<framework::GridStateRecord> records;
    for (InternationalChessGrid* grid : grids) {
        InternationalChessPieceBase* piece = grid->chessPiece();
        if (!piece) {
            // An empty cell still gets a record, since a record is matched to its cell by position
            // alone. Skipping it would move every later piece to the wrong cell in replay.
            records.emplace_back("", "", "");
            continue;
        }
        // The object's name is stored as the template name, which `ClearAndCreateChess` looks up
        // when the step is shown again.
        records.emplace_back(piece->seatName(), piece->gameObject().name(), piece->GetPieceData());
    }
    progressRecorder.Record(grids, records, currentPawnID,
                            framework::ColumnRowStepMark(Model()->currentMarks));
}

int InternationalChessGameManager::ShowRecordedStep(float p, float pieceScale) {
    std::vector<InternationalChessGrid*> grids;
    std::vector<framework::GridStateRecord> records;
    std::string mark;
    // The recorder fills `grids`, `records` and `mark` for position `p`; only the last two are
    // used, as the cells are taken from each board in turn.
    int seat = progressRecorder.GetStepAt(p, grids, records, mark);
    InternationalChessModelManager& model = *Model();
    for (InternationalChessboard* board : model.Boards()) {
        // Bounded by both lists, so a record without a cell, or a cell without a record, is left
        // alone.
        for (std::size_t i = 0; i < records.size() && i < board->Grids().size(); ++i) {
            auto* grid = static_cast<InternationalChessGrid*>(board->Grids()[i].get());
            InternationalChessPieceBase* piece =
                grid->ClearAndCreateChess(records[i].pawnName, records[i].prefabName, pieceScale);
            // The piece comes back null for a record of an empty cell, whose old piece has been
            // removed by then. Otherwise the new piece receives its saved move history, which a
            // fresh one lacks.
            if (piece) piece->RestorePieceData(records[i].chessData);
        }
    }
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    std::vector<framework::ChessGridBase*> marks;
    std::vector<engine::GameObject*> parents;
    // The mark holds a column and a row, in that order. Text that doesn't parse to exactly two
    // numbers gives no cells, and `LastStepMark` is then called with empty lists.
    if (at && at->size() == 2) {
        for (InternationalChessboard* board : model.Boards()) {
            if (InternationalChessGrid* cell = board->cell({(*at)[0], (*at)[1]})) {
                marks.push_back(cell);
                // `parents` must stay in step with `marks`, so a board without a transform adds a
                // null instead of nothing.
                parents.push_back(board->chessboardTrans ? &board->chessboardTrans->gameObject()
                                                         : nullptr);
            }
        }
    }
    model.LastStepMark(marks, parents);
    return seat;
}

bool InternationalChessGameManager::KingStands(const framework::Pawn& seat) const {
    // Reads the model without a null check; the caller makes sure it exists.
    for (InternationalChessGrid* g : Model()->AllGrids()) {
        InternationalChessPieceBase* piece = g->chessPiece();
        if (piece && piece->type == InternationalChessPieceType::王 &&
            piece->seatName() == seat.pawnName)
            return true;
    }
    return false;
}

void InternationalChessGameManager::ReplayProgressUpdated(float p) {
    GameManagerBase::ReplayProgressUpdated(p);
    if (!Model() || !Model()->board) return;
    currentPawnID = ShowRecordedStep(p, Model()->board->PieceScale());
    ShowReplaySeat();
    // The warning below lists the seats eliminated by the shown step, not those of the game's end.
    for (framework::Pawn& seat : allPawns) seat.isDead = !KingStands(seat);
    Model()->Network_SelectChess(nullptr);
    Model()->SetHighlights(nullptr);
    // Last, as the labels it fills use both the restored board and the `isDead` flags just set.
    CheckWangDanger();
}

}  // namespace games::international_chess
