/*
 * Runs a match of the double-layer mode: it turns clicks into moves, decides when the game ends,
 * supplies the computer's moves and records and shows replay steps. A click travels from
 * DoMouseClick through ClickPoint to playSelected, which lets Model change the board and then ends
 * the game or passes the turn. End conditions are judged on a snapshot of the board, so they see a
 * move only after Model has applied it. The computer's move is chosen on copied data and played
 * afterwards on the live board, with CheckWinner giving the verdict.
 */
#include "games/chinese_chess/double_layer/dl_chinese_chess_game_manager.h"

#include <algorithm>

#include "framework/cam_movement.h"
#include "framework/game_ui_base.h"
#include "framework/language_dic.h"
#include "framework/pawn.h"
#include "framework/step_mark.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_game_ui.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_piece.h"
#include "games/chinese_chess/double_layer/dl_move_rules.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"

namespace games::chinese_chess::double_layer {
namespace {

constexpr const char* kModule = "DoubleLayerChineseChess";
constexpr float kClickRayLength = 100;
constexpr const char* kRotationCaption = "旋转\n缩放";
constexpr const char* kMoveCaption = "落子\n模式";

bool contains(const std::vector<ChineseChessGrid*>& list, const ChineseChessGrid* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// A null argument gives null, so callers can pass an absent selection straight in.
DL_ChineseChessGrid* asPoint(ChineseChessGrid* p) {
    return dynamic_cast<DL_ChineseChessGrid*>(p);
}

}  // namespace

void DL_ChineseChessGameManager::awake() {
    ChineseChessGameManager::awake();
    camMovement = world().findObjectOfType<framework::CamMovement>(true);
    Model = world().findObjectOfType<DL_ChineseChessModelManager>(true);
}

void DL_ChineseChessGameManager::onEnable() {
    ChineseChessGameManager::onEnable();
    switchPanel_ = world().findObjectOfType<DL_ChineseChessGameUI>(true);
    if (switchPanel_)
        switchSubscription_ = switchPanel_->OnSwitchMode.subscribe([this] { OnSwitchMode(); });
}

// The subscribed callback captures this manager, so it is removed here and made again in onEnable.
// The panel pointer and the id belong together and are reset together.
void DL_ChineseChessGameManager::onDisable() {
    if (switchPanel_) switchPanel_->OnSwitchMode.unsubscribe(switchSubscription_);
    switchPanel_ = nullptr;
    switchSubscription_ = 0;
    ChineseChessGameManager::onDisable();
}

void DL_ChineseChessGameManager::OnSwitchMode() {
    // isRotationMode starts true, so the first switch enters move mode: the caption becomes
    // kMoveCaption and the camera is held still while clicks play pieces.
    isRotationMode = !isRotationMode;
    if (switchPanel_ && switchPanel_->btn_switch) {
        switchPanel_->btn_switch->text =
            framework::LanguageDic::CurrentText(isRotationMode ? kRotationCaption : kMoveCaption);
    }
    if (camMovement) camMovement->canMove = isRotationMode;
}

void DL_ChineseChessGameManager::GameStart() {
    // The board is built before the base start runs, so the opening stacks already stand by then.
    // Model is used unchecked here, so awake must have found it.
    Model->InitModel();
    ChineseChessGameManager::GameStart();
    fillProbe();
}

int DL_ChineseChessGameManager::GetPieceCount(int seat, ChinesePieceType kind) const {
    if (!Model || !Model->board) return 0;
    // The seat is a pawn index, which matches the snapshot's numbering because snapshot() enters
    // the pawns in order. A seat that still has both opening generals gives 2, even if one of them
    // is covered.
    return Model->board->snapshot().count(static_cast<std::int8_t>(seat), kind);
}

bool DL_ChineseChessGameManager::CheckWangFacing() {
    return Model && Model->board && generalsFacing(Model->board->snapshot());
}

void DL_ChineseChessGameManager::KillEffect(const ChineseChessGrid& point) {
    engine::Transform* boardTrans = Model->board ? Model->board->chessboardTrans : nullptr;
    world().service<engine::Templates>().instantiate(
        kKillEffectTemplate, nullptr, point.WorldPos(),
        boardTrans ? boardTrans->rotation() : engine::Quat(1, 0, 0, 0));
}

// ---- the local player's clicks

void DL_ChineseChessGameManager::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    if (isRotationMode || !input.getMouseButtonDown(0)) return;
    if (!engine::Camera::main(world())) return;
    auto hit = engine::physics::raycastFromPointer(world(), kClickRayLength);
    // A ray that hits nothing leaves the tag empty, so a click beside the board drops the
    // selection just like a click on some other object.
    std::string tag = hit ? hit->object->tag() : "";
    if (tag != "Board" && tag != "Piece") {
        Model->Network_SelectChess(nullptr);
        Model->ClearHighlights();
        return;
    }
    ChineseChessGrid* point = nullptr;
    // A hit on the board is resolved to the nearest point, but a hit on a piece uses that piece's
    // own grid, since a raised piece can be struck away from its point. Hitting the lower piece of
    // a stack still selects the stack's point.
    if (tag == "Board") {
        point = Model->WorldToGrid(hit->point);
    } else if (auto* piece = hit->object->getComponentInParent<DL_ChineseChessPieceBase>()) {
        point = dynamic_cast<ChineseChessGrid*>(piece->ParentGrid());
    }
    if (point) ClickPoint(point);
}

bool DL_ChineseChessGameManager::ownedByMe(const ChinesePieceBase* piece) const {
    return piece && piece->owner && piece->owner->index == myPawnID;
}

// Works in two steps kept apart by Model->currentSelected. With nothing selected, the click must
// land on a point whose top piece is the local seat's; with a selection, the click is taken as the
// target and an illegal one leaves the selection as it was.
void DL_ChineseChessGameManager::ClickPoint(ChineseChessGrid* clicked) {
    DL_ChineseChessGrid* point = asPoint(clicked);
    if (!point || !Model) return;
    DL_ChineseChessGrid* selected = asPoint(Model->currentSelected);
    if (!selected) {
        DL_ChineseChessPieceBase* top = point->topPiece();
        if (!ownedByMe(top)) return;
        Model->Network_SelectChess(point);
        std::vector<ChineseChessGrid*> list = top->GetMoveable();
        // The piece's own point is added only to the highlights. playSelected asks GetMoveable
        // again, so this entry does not turn the starting point into a target.
        list.push_back(point);
        Model->SetHighlights(&list);
        return;
    }
    // No reselection: another own piece is a stacking target or ignored.
    if (selected->topPiece()) playSelected(*selected, *point);
}

void DL_ChineseChessGameManager::playSelected(DL_ChineseChessGrid& selected,
                                              DL_ChineseChessGrid& target) {
    // The mover, the piece to be taken and the eatable points are all read before
    // Network_MoveChess, because the move changes both stacks and destroys a captured piece. The
    // caller guarantees that the selected point has a top piece.
    DL_ChineseChessPieceBase* mover = selected.topPiece();
    if (!contains(mover->GetMoveable(), &target)) return;
    std::vector<ChineseChessGrid*> eatable = mover->GetEatable();
    DL_ChineseChessPieceBase* taken = target.topPiece();
    const framework::Pawn& me = allPawns.at(static_cast<std::size_t>(myPawnID));
    // Stacking covers every move that takes nothing, including one onto an empty point. With one
    // own piece on the target, 1 < 2 leaves room for a second layer; with two own pieces there is
    // neither room nor a capture, so the click is ignored.
    bool stacking = target.TotalLayers() < DL_ChineseChessGrid::maxLayer &&
                    (!taken || !contains(eatable, &target));
    bool capture = taken && !framework::SamePawn(taken->owner, &me) && contains(eatable, &target);
    if (!capture && !stacking) return;
    int eliminated = -1;
    if (capture) {
        // Each seat starts with two generals; taking the last one eliminates the seat.
        bool general = taken->type == ChinesePieceType::将 && taken->owner &&
                       !framework::SamePawn(taken->owner, mover->owner);
        // Counted while the taken piece is still on the board, so 1 means that this is the seat's
        // last general. With 2 the seat loses one general and plays on.
        if (general && GetPieceCount(taken->owner->index, ChinesePieceType::将) == 1)
            eliminated = taken->owner->index;
        KillEffect(target);
    }
    Model->Network_MoveChess(selected, target, capture);
    Model->ClearHighlights();
    Model->Network_SelectChess(nullptr);
    // Must follow the move, since it is the new position that decides whether generals face each
    // other.
    bool facing = CheckWangFacing();
    if (state == framework::GameState::Replay) {
        // A move in replay only changes the board shown: no seat dies, nothing ends or is recorded.
        if (eliminated < 0 && !facing) NextPawnRpc();
        return;
    }
    // Elimination is tested before facing, so taking the last general wins even if the move also
    // leaves generals facing. Only when neither holds does the turn pass.
    if (eliminated >= 0) {
        PawnDead(eliminated);
        GameOverWinPara(myPawnID);
    } else if (facing) {
        GameOver(myPawnID, false);
    } else {
        NextPawn();
    }
    // Over is accepted beside InGame so that a move which has just ended the game is still
    // recorded.
    if (state == framework::GameState::InGame || state == framework::GameState::Over) RecordStep();
}

// ---- the computer seat

engine::Workers::Job DL_ChineseChessGameManager::AIChoice() {
    std::vector<GridCoord> points;
    for (DL_ChineseChessGrid* g : Model->AllGrids()) points.push_back({g->coord.x, g->coord.y});
    std::shared_ptr<engine::RandomSource> random = world().random().fork();
    // The job captures copies of the points, the position and the seat name together with its own
    // forked random source, so choosing a move reads no live piece. Only the closure it returns
    // touches the board, through playComputerMove.
    return [this, points, random, state = Model->board->snapshot(),
            local = allPawns.at(static_cast<std::size_t>(myPawnID)).pawnName]()
               -> engine::Workers::Finish {
        DLRandomChoice choice = ChooseRandomDLMove(state, points, local, *random);
        return [this, choice] { playComputerMove(choice); };
    };
}

void DL_ChineseChessGameManager::playComputerMove(const DLRandomChoice& choice) {
    if (choice.stuck) {
        // Nothing is played; the framework passes the turn all the same.
        engine::Log::infof(kModule, "the computer seat {} has no move; the turn passes",
                           allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName);
        return;
    }
    if (!choice.move) return;
    DL_ChineseChessGrid* from = Model->point(choice.move->from);
    DL_ChineseChessGrid* to = Model->point(choice.move->to);
    // The effect is started from the target point before the move replaces the piece standing
    // there. Passing the turn is left to the framework, unlike in playSelected.
    if (choice.move->capture) KillEffect(*to);
    Model->Network_MoveChess(*from, *to, choice.move->capture);
}

// Returns 0 when the local seat wins, 1 when it loses and -1 when play goes on. If the computer
// takes one of two local generals, the count is 1 and the result is -1; once the second is taken,
// the count is 0 and the result is 1.
int DL_ChineseChessGameManager::CheckWinner() {
    if (CheckWangFacing()) {
        // The computer moved into facing generals.
        GameOverWinPara(myPawnID);
        return 0;
    }
    if (GetPieceCount(myPawnID, ChinesePieceType::将) != 0) return -1;
    GameOver(myPawnID, false);
    return 1;
}

// ---- replay record and display

void DL_ChineseChessGameManager::RecordStepRpc() {
    if (!Model || !Model->board) return;
    std::vector<DL_ChineseChessGrid*> grids = Model->AllGrids();
    std::vector<GridStateMultiLayerRecord> records;
    // Empty points get a record without layers too. Replaying the step then clears points that
    // pieces have left, and grids and records stay paired by position.
    for (DL_ChineseChessGrid* g : grids) records.push_back(g->record());
    progressRecorder.Record(grids, records, currentPawnID,
                            framework::ColumnRowStepMark(Model->currentMarks));
}

void DL_ChineseChessGameManager::ReplayProgressUpdated(float p) {
    ChineseChessGameManager::ReplayProgressUpdated(p);
    if (!Model || !Model->board || progressRecorder.totalSteps() == 0) return;
    std::vector<DL_ChineseChessGrid*> grids;
    std::vector<GridStateMultiLayerRecord> records;
    std::string mark;
    currentPawnID = progressRecorder.GetStepAt(p, grids, records, mark);
    // Each restored point destroys its pieces and creates new ones, so piece pointers kept from an
    // earlier step are no longer valid.
    for (std::size_t i = 0; i < records.size() && i < grids.size(); ++i)
        grids[i]->RestoreStackPieces(records[i].stackLayers);
    ShowReplaySeat();
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    // The mark names a point only if it parses to exactly two numbers that lie on the board;
    // otherwise marked stays null and no parent object is passed.
    DL_ChineseChessGrid* marked =
        at && at->size() == 2 ? Model->point({(*at)[0], (*at)[1]}) : nullptr;
    engine::Transform* boardTrans = Model->board->chessboardTrans;
    Model->LastStepMarkSingle(marked, marked && boardTrans ? &boardTrans->gameObject() : nullptr);
    // The selection and highlights belonged to the position shown before, so both are dropped once
    // the new stacks stand.
    Model->Network_SelectChess(nullptr);
    Model->SetHighlights(nullptr);
}

// ---- the headless driver's view of the game

void DL_ChineseChessGameManager::fillProbe() {
    auto& probe = world().service<engine::testing::GameProbe>();
    // The driver asks between frames, so each answer makes this world the current one.
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        // A request without exactly two coordinates, or for a point off the board, is answered
        // with nullopt.
        DL_ChineseChessGrid* g = c.size() == 2 ? Model->point({c[0], c[1]}) : nullptr;
        if (!g) return std::nullopt;
        // An occupied point is tapped on its top piece, so no piece of a neighbouring stack is hit.
        DL_ChineseChessPieceBase* top = g->topPiece();
        return top ? top->transform().position() : g->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (DL_ChineseChessGrid* g : Model->AllGrids()) {
            // Layer 0 is the bottom piece, so a full stack gives two entries with the same
            // coordinates and layers 0 and 1, and an empty point gives none.
            for (std::size_t layer = 0; layer < g->LayerPieces.size(); ++layer) {
                DL_ChineseChessPieceBase* p = g->LayerPieces[layer];
                points.push_back({{"at", {g->coord.x, g->coord.y}},
                                  {"layer", layer},
                                  {"seat", p->seatName()},
                                  {"kind", pieceCharacter(p->type)}});
            }
        }
        return points;
    };
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::chinese_chess::double_layer
