/*
 * Runs a game of four seats over two crossed boards, for the local player, the computer seats, the
 * step records and the replay. A click is traced to a cell, and ClickPoint turns that cell into a
 * selection, a move, an exchange or a capture; the computer's choice comes from a worker job and
 * reaches the same model. The model manager holds the live position, while the rules read
 * snapshots of it. After a move, eliminations come before the turn passes and before the step is
 * recorded. The order of eliminations is kept, because the score depends on it.
 */
#include "games/international_chess/four_seat/v4p_international_chess_game_manager.h"

#include <algorithm>

#include "framework/board_pick.h"
#include "framework/flat_view_framing.h"
#include "framework/four_seat_rules.h"
#include "framework/game_ui_base.h"
#include "framework/language_dic.h"
#include "framework/model_movement.h"
#include "framework/pawn.h"
#include "framework/step_mark.h"
#include "games/international_chess/four_seat/crossed_move_rules.h"
#include "games/international_chess/four_seat/random_player.h"
#include "games/international_chess/four_seat/v4p_international_chess_board.h"
#include "games/international_chess/four_seat/v4p_international_chess_game_ui.h"
#include "games/international_chess/four_seat/v4p_international_chess_grid.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/local_user.h"
#include "online/room_info.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"

namespace games::international_chess::four_seat {
namespace {

using enum InternationalChessPieceType;

constexpr const char* kModule = "FourSeatInternationalChess";
constexpr float kClickRayLength = 100;

online::RoomInfo* roomOfThisClient() {
    online::ChessRoomManager* rooms = online::ChessRoomManager::Instance();
    return rooms ? rooms->CurrentRoom() : nullptr;
}

bool isKind(const InternationalChessPieceBase* piece, InternationalChessPieceType kind) {
    return piece && piece->type == kind;
}

BoardCell cellOf(const InternationalChessGrid* g) {
    // The cast is unchecked, so the cell must be non-null and belong to one of the two crossed
    // boards.
    return static_cast<const Vertical_4P_InternationalChessGrid*>(g)->cell();
}

}  // namespace

// ---- engine hooks

void Vertical_4P_InternationalChessGameManager::awake() {
    InternationalChessGameManager::awake();
    SetModel(world().findObjectOfType<Vertical_4P_InternationalChessModelManager>(true));
    modelMovement = world().findObjectOfType<framework::ModelMovement>(true);
}

Vertical_4P_InternationalChessModelManager* Vertical_4P_InternationalChessGameManager::V4PModel()
    const {
    // Gives null when there is no model or it is of another type, which is why many callers test
    // the result first.
    return dynamic_cast<Vertical_4P_InternationalChessModelManager*>(Model());
}

void Vertical_4P_InternationalChessGameManager::onEnable() {
    InternationalChessGameManager::onEnable();
    panel_ = world().findObjectOfType<V4P_InternationalChessGameUI>(true);
    if (!panel_) return;
    // The handlers capture this manager, so the link made here is undone in onDisable.
    viewLink_.connect(*panel_, *panel_,
                      {[this] { OnSwitchMode(); }, [this] { On3DMode(); },
                       [this](float v) { OnAlphaChanged(v); }, [this] { OnSwitchCam(); }});
}

void Vertical_4P_InternationalChessGameManager::onDisable() {
    viewLink_.disconnect(world());
    panel_ = nullptr;
    InternationalChessGameManager::onDisable();
}

// ---- seats, teams and start

int Vertical_4P_InternationalChessGameManager::players() const {
    const online::RoomInfo* room = roomOfThisClient();
    // Without a room the game counts as a one-player game.
    return room ? room->maxPlayer : 1;
}

std::vector<int> Vertical_4P_InternationalChessGameManager::MasterRandomPawnOwnerList() {
    // An empty result means that no fixed seating applies, and the base class draws the owners
    // instead.
    if (auto owners = framework::fixedSeatOwners(players())) return *owners;
    return InternationalChessGameManager::MasterRandomPawnOwnerList();
}

void Vertical_4P_InternationalChessGameManager::SetPawnGroup() {
    InternationalChessGameManager::SetPawnGroup();
    if (players() != 2) return;
    // Seats 0 and 2 face each other on one board and seats 1 and 3 on the other, so each group
    // holds both halves of a board.
    pawnGroups.emplace_back(std::vector<int>{0, 2});
    pawnGroups.emplace_back(std::vector<int>{1, 3});
}

void Vertical_4P_InternationalChessGameManager::GameStart() {
    InternationalChessGameManager::GameStart();
    // The local seat's number indexes the angles, so both ends of the range are checked before the
    // camera turns to that seat's side.
    if (modelMovement && myPawnID >= 0 && myPawnID < static_cast<int>(pawnInitAngles.size())) {
        modelMovement->SetCamEuler(pawnInitAngles[static_cast<std::size_t>(myPawnID)], false);
    }
    fillProbe();
}

// ---- elimination, end and score

void Vertical_4P_InternationalChessGameManager::PawnDeadRpc(int id) {
    // Each seat may be eliminated once. A repeated call would enter the seat twice in
    // pawnDeadOrders, and since the score reads the first two entries, {2, 2} would hide the
    // second seat to fall.
    if (id < 0 || id >= static_cast<int>(allPawns.size()) ||
        allPawns[static_cast<std::size_t>(id)].isDead) {
        engine::Log::errorf(kModule, "dropped PawnDeadRpc: seat {} is no seat still in play", id);
        return;
    }
    InternationalChessGameManager::PawnDeadRpc(id);
    pawnDeadOrders.push_back(id);
    if (players() == 2) {
        // With two players the eliminated seat's pieces stay on the boards and the seat is marked
        // as taken over; the return skips the clearing below.
        allPawns[static_cast<std::size_t>(id)].takeOver = true;
        return;
    }
    Vertical_4P_InternationalChessModelManager* model = V4PModel();
    if (!model) return;
    for (InternationalChessGrid* g : model->AllGrids()) {
        InternationalChessPieceBase* piece = g->chessPiece();
        // The pieces are found by their owner's index on both boards, since they may have crossed
        // from their home board.
        if (piece && piece->owner && piece->owner->index == id) {
            BoardCell at = cellOf(g);
            model->ClearChessRPC(at.board, at.at.x, at.at.y);
        }
    }
}

void Vertical_4P_InternationalChessGameManager::eliminateKinglessSeats() {
    // One snapshot serves the whole loop. Clearing an eliminated seat's pieces does not alter
    // whether another seat has a king, so the snapshot need not be taken again. The model must
    // exist here.
    CrossedBoards boards = V4PModel()->snapshot();
    for (const framework::Pawn& seat : allPawns) {
        if (!seat.isDead && !boards.hasKing(seat.index)) PawnDead(seat.index);
    }
}

int Vertical_4P_InternationalChessGameManager::CheckWinner() {
    // The flags must be brought up to date first, because the end test reads isDead and does not
    // look at the boards.
    eliminateKinglessSeats();
    return endIfDecided();
}

int Vertical_4P_InternationalChessGameManager::endIfDecided() {
    // Returns the seat of the verdict for a win or a loss, -2 for a draw and -1 while play goes
    // on. After a loss the number is therefore the losing local seat, not a winner.
    std::vector<bool> dead;
    for (const framework::Pawn& p : allPawns) dead.push_back(p.isDead);
    online::ChessRoomManager* rooms = online::ChessRoomManager::Instance();
    int otherDead = rooms ? DeadPawnCountByPlayerId(rooms->TwoPlayerRoomOtherClientID()) : 0;
    // The at() call throws when myPawnID is not a seat, so the local seat must be assigned before
    // the end can be tested.
    int myDead = DeadPawnCountByPlayerId(allPawns.at(static_cast<std::size_t>(myPawnID)).playerID);
    framework::FourSeatEndDecision end =
        framework::decideFourSeatEnd(players(), dead, otherDead, myDead, myPawnID);
    switch (end.end) {
        case framework::FourSeatEnd::Win:
            GameOverWinPara(end.seat);
            return end.seat;
        case framework::FourSeatEnd::Lose:
            GameOver(end.seat, false);
            return end.seat;
        case framework::FourSeatEnd::Draw:
            GameOverDraw();
            return -2;
        case framework::FourSeatEnd::None:
            break;
    }
    return -1;
}

void Vertical_4P_InternationalChessGameManager::ScoreChange(bool win, bool draw, bool surrender) {
    // The base class receives false for the surrender whatever was passed; the real flag goes to
    // the four-seat rule below.
    InternationalChessGameManager::ScoreChange(win, draw, false);
    const online::RoomInfo* room = roomOfThisClient();
    const online::User* user = online::LocalUser::localUser();
    online::DBManager* db = online::DBManager::Instance();
    if (!room || room->maxPlayer != 4 || !user || !db) return;
    std::optional<framework::FourSeatScore> score =
        framework::fourSeatScore(win, draw, surrender, pawnDeadOrders, myPawnID);
    // No score means that too few seats were eliminated to tell winners from losers, so nothing is
    // reported.
    if (!score) return;
    auto report = [&](const std::string& name, const framework::FourSeatScoreReport& r) {
        db->ScoreChangeServerRpc(name, static_cast<int>(gameType), r.change, r.win, r.lose, r.draw);
    };
    report(user->UserName, score->local);
    if (!room->isAI) return;
    // Slots 1 to 3 are reported under the names the room gives them, and the three share one
    // computer report.
    for (int slot = 1; slot <= 3; ++slot) report(room->GetName(slot), score->computer);
}

// ---- the check warning, the capture effect

void Vertical_4P_InternationalChessGameManager::CheckWangDanger() {
    if (!V4PModel() || !V4PModel()->boards[0]) return;
    // The two lists run in parallel: killer[i] is the seat that threatens seat d[i]. They are sent
    // even when both are empty.
    std::vector<int> killer, d;
    for (const KingThreat& t : four_seat::CheckWangDanger(V4PModel()->snapshot())) {
        killer.push_back(t.attacker);
        d.push_back(t.threatened);
    }
    Network_SetWangDanger(killer, d);
}

void Vertical_4P_InternationalChessGameManager::KillEffect(InternationalChessGrid* grid) {
    if (!grid) return;
    engine::Transform* board = grid->ParentBoard()->chessboardTrans;
    engine::Quat rotation = board ? board->rotation() : engine::Quat(1, 0, 0, 0);
    world().service<engine::Templates>().instantiate(kKillEffectTemplate, nullptr, grid->WorldPos(),
                                                     rotation);
}

// ---- the computer seat

engine::Workers::Job Vertical_4P_InternationalChessGameManager::AIChoice() {
    // The search works on copies: a forked random source, the seat number and a snapshot, all
    // captured when the job is made. The live model is changed only in the returned Finish step,
    // so the boards can be read by the search without depending on later changes to them.
    std::shared_ptr<engine::RandomSource> random = world().random().fork();
    return [this, random, seat = currentPawnID,
            boards = V4PModel()->snapshot()]() -> engine::Workers::Finish {
        std::optional<RandomMove> move = chooseRandomMove(boards, seat, *random);
        return [this, move] { playComputerMove(move); };
    };
}

void Vertical_4P_InternationalChessGameManager::playComputerMove(
    const std::optional<RandomMove>& move) {
    Vertical_4P_InternationalChessModelManager& model = *V4PModel();
    if (move) {
        model.Network_MoveChess(move->from.board, {move->from.at.x, move->from.at.y},
                                move->to.board, {move->to.at.x, move->to.at.y});
        // The effect needs only the cell's position, so it can follow the move that has already
        // replaced the captured piece.
        if (move->capture) KillEffect(model.grid(move->to));
    } else {
        // The seat had no move or drew a castling entry. The boards stay as they are, but the
        // elimination and warning steps below still run.
        engine::Log::infof(kModule, "the computer seat {} plays nothing; the turn passes",
                           currentPawnID);
    }
    // As after a player's move, a seat whose king was taken leaves play before the turn passes
    // and the step is recorded.
    eliminateKinglessSeats();
    CheckWangDanger();
}

// ---- the local player's clicks

void Vertical_4P_InternationalChessGameManager::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    // In rotation mode the mouse belongs to the view, so a press plays nothing.
    if (isRotationMode || !input.getMouseButtonDown(0)) return;
    Vertical_4P_InternationalChessModelManager* model = V4PModel();
    if (!model) return;
    std::vector<InternationalChessGrid*> alongRay;
    for (const engine::RaycastHit& hit : engine::physics::raycastAllFromPointer(
             world(), kClickRayLength, engine::physics::withTag("Board"))) {
        // The board object is the manager's child the hit object lies under.
        engine::Transform* board = &hit.object->transform();
        while (board && board->parent() != &model->transform()) board = board->parent();
        if (!board) continue;
        // The child's sibling index is used as the board number, so the order of the boards under
        // the manager matters.
        if (InternationalChessGrid* cell = model->WorldToGrid(board->siblingIndex(), hit.point))
            alongRay.push_back(cell);
    }
    if (alongRay.empty()) return;
    // One ray can pass through cells of both boards. Candidates are gathered first, and canAct
    // tells the picker which of them the local player could use.
    ClickPoint(
        framework::PickAlongRay(alongRay, [this](InternationalChessGrid* g) { return canAct(g); }));
}

bool Vertical_4P_InternationalChessGameManager::canAct(const InternationalChessGrid* g) const {
    // An own piece can be selected whatever is chosen now. Other cells count only when the
    // selected piece is the local player's and lists them.
    if (ownedByMe(g->chessPiece())) return true;
    InternationalChessGrid* selected = V4PModel() ? V4PModel()->currentSelected : nullptr;
    InternationalChessPieceBase* chosen = selected ? selected->chessPiece() : nullptr;
    return ownedByMe(chosen) && chosen->IsReachable(g);
}

bool Vertical_4P_InternationalChessGameManager::ownedByMe(
    const InternationalChessPieceBase* piece) const {
    return piece && piece->owner && piece->owner->index == myPawnID;
}

void Vertical_4P_InternationalChessGameManager::ClickPoint(InternationalChessGrid* g) {
    InternationalChess_GameUI* panel = ChessUI();
    // While the chooser is open the promoting seat still holds the turn, and plays nothing more.
    Vertical_4P_InternationalChessModelManager* model = V4PModel();
    if (!g || !model || (panel && panel->choosing())) return;
    InternationalChessGrid* s = model->currentSelected;
    InternationalChessPieceBase* clicked = g->chessPiece();
    InternationalChessPieceBase* chosen = s ? s->chessPiece() : nullptr;
    // The owner test compares the king with the clicked cell, not with the rook. A rook of another
    // seat can thus pass it, and the capture flag separates that case further down.
    bool castling =
        isKind(clicked, 车) && isKind(chosen, 王) && framework::SamePawn(chosen->owner, g->owner);
    // Clicking another own piece moves the selection to it. The castling pair is excluded, so with
    // the king selected a click on that rook is tried as a move, and does nothing if the king does
    // not list it.
    bool reselect = !castling && s && clicked && g != s && ownedByMe(chosen) &&
                    clicked->seatName() == chosen->seatName();
    if ((!s && ownedByMe(clicked)) || reselect) {
        model->Network_SelectChess(g);
        std::vector<InternationalChessGrid*> list = clicked->GetMoveable();
        // The selected cell itself is added, so it is highlighted together with its targets.
        list.push_back(g);
        model->SetHighlights(&list);
        return;
    }
    if (!chosen) return;
    const framework::Pawn& me = allPawns.at(static_cast<std::size_t>(myPawnID));
    // Any piece not named after the local seat is a capture, which includes the pieces of an
    // allied seat.
    bool capture = clicked && clicked->seatName() != me.pawnName;
    bool empty = !clicked;
    // An own piece that is neither a reselection nor a castling partner ends here, as does a cell
    // missing from the chosen piece's list.
    if ((!capture && !empty && !castling) || !chosen->IsReachable(g)) return;
    BoardCell from = cellOf(s), to = cellOf(g);
    // The seat of a captured king is noted now, because once the move is made the king no longer
    // stands on the cell.
    int kingTaken = -1;
    if (capture) {
        if (isKind(clicked, 王) && clicked->owner && clicked->seatName() != chosen->seatName())
            kingTaken = clicked->owner->index;
        KillEffect(g);
    }
    // Capture takes precedence: a king going onto another seat's rook is an ordinary move, and
    // only an own rook is exchanged with it.
    if (castling && !capture) {
        model->Network_SwapPiecePosition(from.board, {from.at.x, from.at.y}, to.board,
                                         {to.at.x, to.at.y});
    } else {
        model->Network_MoveChess(from.board, {from.at.x, from.at.y}, to.board, {to.at.x, to.at.y});
    }
    model->ClearHighlights();
    model->Network_SelectChess(nullptr);
    if (state == framework::GameState::Replay) {
        // A move in replay only changes the position shown: no seat is eliminated, nothing
        // recorded.
        NextPawnRpc();
        return;
    }
    // A seat already out is passed over, since PawnDeadRpc would drop a second elimination. The
    // end is tested at once, before a promotion is offered or the turn passes.
    if (kingTaken >= 0 && !allPawns.at(static_cast<std::size_t>(kingTaken)).isDead) {
        PawnDead(kingTaken);
        endIfDecided();
    }
    // A move that ended the game needs no choice: made after the end it would reach no one.
    auto* pawn = dynamic_cast<InternationalChessPiece_Bing*>(g->chessPiece());
    // Besides a running game and a pawn that may change, the cell's owner must not be in the
    // pawn's group. In a two-player room seat 0's pawn is therefore offered no choice on a cell
    // owned by seat 2.
    bool promotes = state == framework::GameState::InGame && pawn && ownedByMe(pawn) &&
                    pawn->CanChange() && panel &&
                    !(g->owner && IsGroup(pawn->owner->index, g->owner->index));
    if (promotes) {
        // The turn waits for the choice. The callback keeps the target by value, switches the
        // piece first and then passes the turn; the warning is worked out again because the new
        // piece has a different move list.
        panel->ShowBingChange([this, to](int index) {
            V4PModel()->Network_SwitchPiece(to.board, {to.at.x, to.at.y},
                                            InternationalChess_GameUI::ChosenKind(index));
            NextPawn();
            CheckWangDanger();
        });
    } else {
        NextPawn();
    }
    if (state == framework::GameState::InGame) RecordStep();
    CheckWangDanger();
}

// ---- step records and replay

void Vertical_4P_InternationalChessGameManager::RecordStepRpc() {
    Vertical_4P_InternationalChessModelManager* model = V4PModel();
    if (!model || !model->boards[0]) return;
    std::vector<InternationalChessGrid*> grids = model->AllGrids();
    std::vector<framework::GridStateRecord> records;
    for (InternationalChessGrid* grid : grids) {
        InternationalChessPieceBase* piece = grid->chessPiece();
        if (!piece) {
            // Empty cells get a blank record, so record i belongs to cell i of AllGrids. The
            // replay pairs them by that index.
            records.emplace_back("", "", "");
            continue;
        }
        records.emplace_back(piece->seatName(), piece->gameObject().name(), piece->GetPieceData());
    }
    // The mark is stored as board, column and row, the three numbers that the replay parses back.
    progressRecorder.Record(grids, records, currentPawnID,
                            framework::BoardColumnRowStepMark(model->currentMarks));
}

void Vertical_4P_InternationalChessGameManager::ReplayProgressUpdated(float p) {
    // Names the framework class directly, so the intermediate class's handling of this call is not
    // run.
    framework::GameManagerBase::ReplayProgressUpdated(p);
    Vertical_4P_InternationalChessModelManager* model = V4PModel();
    if (!model || !model->boards[0]) return;
    std::vector<InternationalChessGrid*> recorded;
    std::vector<framework::GridStateRecord> records;
    std::string mark;
    currentPawnID = progressRecorder.GetStepAt(p, recorded, records, mark);
    std::vector<InternationalChessGrid*> grids = model->AllGrids();
    // The cells are rebuilt in AllGrids order, as they were recorded, and the shorter of the two
    // lists sets the limit.
    for (std::size_t i = 0; i < records.size() && i < grids.size(); ++i) {
        InternationalChessPieceBase* piece = grids[i]->ClearAndCreateChess(
            records[i].pawnName, records[i].prefabName, model->boards[0]->PieceScale());
        // Creating a piece gives it only its seat and kind; the recorded data is restored on the
        // new object afterwards.
        if (piece) piece->RestorePieceData(records[i].chessData);
    }
    ShowReplaySeat();
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    // A mark of {1, 4, 3} means board 1, column 4, row 3. A mark that does not parse to three
    // numbers leaves no cell marked.
    Vertical_4P_InternationalChessGrid* marked =
        at && at->size() == 3 ? model->grid({(*at)[0], {(*at)[1], (*at)[2]}}) : nullptr;
    if (marked && marked->ParentBoard()->chessboardTrans) {
        model->LastStepMarkSingle(marked, &marked->ParentBoard()->chessboardTrans->gameObject());
    } else {
        model->LastStepMarkSingle(nullptr);
    }
    model->Network_SelectChess(nullptr);
    model->SetHighlights(nullptr);
    CrossedBoards boards = model->snapshot();
    // The flags are set both ways, so going back to a step before a king fell brings its seat
    // back. Writing them directly, instead of calling PawnDead, clears no pieces and adds nothing
    // to pawnDeadOrders.
    for (framework::Pawn& seat : allPawns) seat.isDead = !boards.hasKing(seat.index);
    CheckWangDanger();
}

// ---- view controls

void Vertical_4P_InternationalChessGameManager::showModeCaption() {
    if (panel_ && panel_->btn_switch) {
        panel_->btn_switch->text =
            framework::LanguageDic::CurrentText(isRotationMode ? kRotationCaption : kMoveCaption);
    }
    // The view can be dragged only in rotation mode, the mode in which DoMouseClick ignores
    // presses.
    if (modelMovement) modelMovement->canMove = isRotationMode;
}

void Vertical_4P_InternationalChessGameManager::OnSwitchCam() {
    // The early return also keeps the modulo below from dividing by zero. With four angles, camId
    // goes from 3 back to 0.
    if (pawnInitAngles.empty()) return;
    camId = (camId + 1) % static_cast<int>(pawnInitAngles.size());
    if (modelMovement)
        modelMovement->SetCamEuler(pawnInitAngles[static_cast<std::size_t>(camId)], true);
}

void Vertical_4P_InternationalChessGameManager::OnSwitchMode() {
    isRotationMode = !isRotationMode;
    showModeCaption();
}

void Vertical_4P_InternationalChessGameManager::On3DMode() {
    is3D = !is3D;
    if (panel_) {
        if (panel_->btn_switch) panel_->btn_switch->interactable = is3D;
        if (panel_->btn_switchCam) panel_->btn_switchCam->interactable = is3D;
        // The caption names the view that the next press leads to, not the one now shown.
        if (panel_->btn_3d) panel_->btn_3d->text = is3D ? "2D" : "3D";
    }
    if (modelMovement) modelMovement->SetCamEuler(engine::Vec3(0), false);
    if (V4PModel()) V4PModel()->Set3DMode(is3D);
    framework::FlatViewFraming::SetOnFor(modelMovement, !is3D);
    // Entering the 3D view starts in rotation mode, and the flat view goes back to playing moves.
    // The caption is refreshed last because it reads this flag and also sets canMove.
    isRotationMode = is3D;
    showModeCaption();
}

void Vertical_4P_InternationalChessGameManager::OnAlphaChanged(float v) {
    if (V4PModel()) V4PModel()->AlphaChange(v);
}

// ---- the headless driver's view of the game

void Vertical_4P_InternationalChessGameManager::fillProbe() {
    // The callbacks capture this manager and read the model on each call, so their answers follow
    // the live position.
    auto& probe = world().service<engine::testing::GameProbe>();
    // The driver asks between frames, so each answer makes this world the current one.
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        // Expects exactly board, column and row; a list of another length gives no position.
        Vertical_4P_InternationalChessGrid* g =
            c.size() == 3 && V4PModel() ? V4PModel()->grid({c[0], {c[1], c[2]}}) : nullptr;
        if (!g) return std::nullopt;
        return g->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        for (InternationalChessGrid* g : V4PModel()->AllGrids()) {
            InternationalChessPieceBase* p = g->chessPiece();
            // Empty cells are left out, so the answer lists pieces with their coordinates and is
            // not a full grid.
            if (!p) continue;
            BoardCell at = cellOf(g);
            cells.push_back({{"at", {at.board, at.at.x, at.at.y}},
                             {"seat", p->seatName()},
                             {"kind", pieceCharacter(p->type)}});
        }
        return cells;
    };
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::international_chess::four_seat
