/*
 * Runs the four-seat game in the scene: clicks and computer choices become moves on the model,
 * after which seats are eliminated and the check warning is refreshed; a click also passes the
 * turn and records the step. The rules work on plain snapshots of the boards, and their answers
 * are mapped back to grids and seats. Seat state lives in allPawns, where isDead feeds the end
 * decision, the warning text and the replay display. The room's player count decides whether an
 * eliminated seat keeps its pieces. The model has to be initialised at game start before clicks or
 * snapshots can use its boards.
 */
#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_manager.h"

#include <algorithm>

#include "framework/board_pick.h"
#include "framework/flat_view_framing.h"
#include "framework/four_seat_rules.h"
#include "framework/game_ui_base.h"
#include "framework/language_dic.h"
#include "framework/model_movement.h"
#include "framework/pawn.h"
#include "framework/step_mark.h"
#include "games/chinese_chess/four_seat/v4p_chinese_chess_game_ui.h"
#include "games/chinese_chess/four_seat/v4p_chinese_piece.h"
#include "games/chinese_chess/four_seat/v4p_move_rules.h"
#include "online/chess_message_manager.h"
#include "online/chess_room_manager.h"
#include "online/db_manager.h"
#include "online/local_user.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/testing/game_probe.h"
#include "platform/ui/widgets.h"

namespace games::chinese_chess::four_seat {
namespace {

constexpr const char* kModule = "FourSeatChineseChess";
constexpr float kClickRayLength = 100;
constexpr const char* kRotationCaption = "旋转\n缩放";
constexpr const char* kMoveCaption = "落子\n模式";

// Null when there is no room manager or no current room; players() then plays as one local player
// and ScoreChange() reports no four-seat score.
online::RoomInfo* roomOfThisClient() {
    online::ChessRoomManager* rooms = online::ChessRoomManager::Instance();
    return rooms ? rooms->CurrentRoom() : nullptr;
}

bool contains(const std::vector<ChineseChessGrid*>& list, const ChineseChessGrid* p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

// Null for a null grid, an empty point or a piece of another class, so callers need only this one
// test.
V4P_ChinesePieceBase* pieceOn(const ChineseChessGrid* g) {
    return g ? dynamic_cast<V4P_ChinesePieceBase*>(g->Piece()) : nullptr;
}

}  // namespace

// ---- engine hooks

void V4P_ChineseChessGameManager::awake() {
    ChineseChessGameManager::awake();
    // modelMovement may be absent and is tested before its camera is turned, but GameStart() and
    // the click handling rely on Model being found here.
    modelMovement = world().findObjectOfType<framework::ModelMovement>(true);
    Model = world().findObjectOfType<V4P_ChineseChessModelManager>(true);
}

void V4P_ChineseChessGameManager::onEnable() {
    ChineseChessGameManager::onEnable();
    panel_ = world().findObjectOfType<V4P_ChineseChessGameUI>(true);
    if (!panel_) return;
    viewLink_.connect(*panel_, *panel_,
                      {[this] { OnSwitchMode(); }, [this] { On3DMode(); },
                       [this](float v) { OnAlphaChanged(v); }, [this] { OnSwitchCam(); }});
}

void V4P_ChineseChessGameManager::onDisable() {
    // The link is undone while the panel is still known, and before the base class shuts down.
    // With panel_ null, later caption and warning updates skip the panel.
    viewLink_.disconnect(world());
    panel_ = nullptr;
    ChineseChessGameManager::onDisable();
}

// ---- seats, teams and start

int V4P_ChineseChessGameManager::players() const {
    const online::RoomInfo* room = roomOfThisClient();
    // Without a room every seat is local, as in a room of one.
    return room ? room->maxPlayer : 1;
}

std::vector<int> V4P_ChineseChessGameManager::MasterRandomPawnOwnerList() {
    // The optional is empty for a player count without fixed seat owners, and then the base's
    // random assignment is used.
    if (auto owners = framework::fixedSeatOwners(players())) return *owners;
    return ChineseChessGameManager::MasterRandomPawnOwnerList();
}

void V4P_ChineseChessGameManager::SetPawnGroup() {
    ChineseChessGameManager::SetPawnGroup();
    // With two players, seats 0 and 2, the two halves of board 0, form one group, and seats 1 and
    // 3 of board 1 the other. Other player counts keep the groups the base made.
    if (players() != 2) return;
    pawnGroups.emplace_back(std::vector<int>{0, 2});
    pawnGroups.emplace_back(std::vector<int>{1, 3});
}

void V4P_ChineseChessGameManager::GameStart() {
    Model->InitModel();
    ChineseChessGameManager::GameStart();
    // A seat without an entry in pawnInitAngles leaves the camera as it is; with four entries,
    // seat 3 takes the last one.
    if (modelMovement && myPawnID < static_cast<int>(pawnInitAngles.size())) {
        modelMovement->SetCamEuler(pawnInitAngles[static_cast<std::size_t>(myPawnID)], false);
    }
    fillProbe();
}

// ---- view controls

void V4P_ChineseChessGameManager::showModeCaption() {
    if (panel_ && panel_->btn_switch) {
        panel_->btn_switch->text =
            framework::LanguageDic::CurrentText(isRotationMode ? kRotationCaption : kMoveCaption);
    }
    // The view moves only in rotation mode, and DoMouseClick() ignores clicks in that mode, so one
    // press cannot both turn the view and play a move.
    if (modelMovement) modelMovement->canMove = isRotationMode;
}

void V4P_ChineseChessGameManager::OnSwitchMode() {
    isRotationMode = !isRotationMode;
    showModeCaption();
}

void V4P_ChineseChessGameManager::On3DMode() {
    is3D = !is3D;
    if (panel_) {
        if (panel_->btn_switch) panel_->btn_switch->interactable = is3D;
        if (panel_->btn_switchCam) panel_->btn_switchCam->interactable = is3D;
        // The caption names the view the button leads to, not the one being shown.
        if (panel_->btn_3d) panel_->btn_3d->text = is3D ? "2D" : "3D";
    }
    if (modelMovement) modelMovement->SetCamEuler({0, 0, 0}, false);
    Model->Set3DMode(is3D);
    framework::FlatViewFraming::SetOnFor(modelMovement, !is3D);
    // The flat view starts in move mode and its mode switch is disabled above, so the player can
    // place pieces at once; going back to 3D starts in rotation mode.
    isRotationMode = is3D;
    showModeCaption();
}

void V4P_ChineseChessGameManager::OnSwitchCam() {
    // This also keeps the modulo below from dividing by zero. With four angles, camId 3 wraps
    // round to 0.
    if (pawnInitAngles.empty()) return;
    camId = (camId + 1) % static_cast<int>(pawnInitAngles.size());
    if (modelMovement)
        modelMovement->SetCamEuler(pawnInitAngles[static_cast<std::size_t>(camId)], true);
}

void V4P_ChineseChessGameManager::OnAlphaChanged(float value) {
    Model->AlphaChange(value);
}

void V4P_ChineseChessGameManager::KillEffect(const ChineseChessGrid& point) {
    const auto* g = dynamic_cast<const V4P_ChineseChessGrid*>(&point);
    // The effect takes the rotation of the point's board; a point of another grid class, or one
    // without a board, gets the fixed rotation below.
    engine::Transform* boardTrans = g && g->board() ? g->board()->chessboardTrans : nullptr;
    world().service<engine::Templates>().instantiate(
        kKillEffectTemplate, nullptr, point.WorldPos(),
        boardTrans ? boardTrans->rotation() : engine::Quat(1, 0, 0, 0));
}

// ---- the local player's clicks

void V4P_ChineseChessGameManager::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    if (isRotationMode || !input.getMouseButtonDown(0)) return;
    std::vector<V4P_ChineseChessGrid*> alongRay;
    // One ray can pass through both boards, so a point is gathered from every board hit and the
    // choice among them is made afterwards by what the player can act on.
    for (const engine::RaycastHit& hit : engine::physics::raycastAllFromPointer(
             world(), kClickRayLength, engine::physics::withTag("Board"))) {
        // The hit object's place among its siblings serves as the board index, so the order in the
        // scene must match Model->boards. Other tagged objects outside that range are skipped.
        int index = hit.object->transform().siblingIndex();
        if (index < 0 || index >= kBoards || !Model->boards[static_cast<std::size_t>(index)])
            continue;
        auto& board = *Model->boards[static_cast<std::size_t>(index)];
        if (V4P_ChineseChessGrid* point = Model->WorldToGrid(board, hit.point))
            alongRay.push_back(point);
    }
    if (alongRay.empty()) return;
    ClickPoint(
        framework::PickAlongRay(alongRay, [this](V4P_ChineseChessGrid* p) { return canAct(p); }));
}

// Prefers points where a click has an effect: a piece of the local seat, or a target of the local
// seat's selected piece. It should stay in step with the cases ClickPoint() handles.
bool V4P_ChineseChessGameManager::canAct(const V4P_ChineseChessGrid* point) const {
    if (ownedByMe(pieceOn(point))) return true;
    V4P_ChinesePieceBase* chosen = pieceOn(Model->currentSelected);
    return ownedByMe(chosen) && contains(chosen->GetMoveable(), point);
}

bool V4P_ChineseChessGameManager::ownedByMe(const ChinesePieceBase* piece) const {
    return piece && piece->owner && piece->owner->index == myPawnID;
}

void V4P_ChineseChessGameManager::ClickPoint(V4P_ChineseChessGrid* point) {
    if (!point) return;
    ChineseChessGrid* selected = Model->currentSelected;
    V4P_ChinesePieceBase* clicked = pieceOn(point);
    V4P_ChinesePieceBase* chosen = pieceOn(selected);
    // Clicking another piece of the same seat moves the selection there. Clicking the selected
    // point again is not a reselect; it falls through to the own-piece test below and changes
    // nothing.
    bool reselect = selected && clicked && point != selected && ownedByMe(chosen) &&
                    clicked->seatName() == chosen->seatName();
    if ((!selected && ownedByMe(clicked)) || reselect) {
        Model->Network_SelectChess(point);
        // This is a copy, so adding the piece's own point widens only the highlight and not the
        // piece's list of moves.
        std::vector<ChineseChessGrid*> list = clicked->GetMoveable();
        list.push_back(point);
        Model->SetHighlights(&list);
        return;
    }
    const framework::Pawn& me = allPawns.at(static_cast<std::size_t>(myPawnID));
    // The target is checked against the move list again here, because the point picked along the
    // ray need not be a legal one.
    if (!chosen || (clicked && framework::SamePawn(clicked->owner, &me)) ||
        !contains(chosen->GetMoveable(), point))
        return;
    if (clicked) KillEffect(*point);
    auto* from = static_cast<V4P_ChineseChessGrid*>(selected);
    Model->Network_MoveChess(from->point(), point->point());
    Model->ClearHighlights();
    Model->Network_SelectChess(nullptr);
    // Eliminations and the end are settled before the turn passes, so the seats this move knocked
    // out are already marked dead when the next seat is sought.
    CheckWinner();
    if (state == framework::GameState::Replay) {
        // A move in replay changes only the boards shown: nothing reaches the server or is
        // recorded.
        NextPawnRpc();
    } else {
        NextPawn();
    }
    CheckWangDanger();
    // Over is included so that the move that ends the game is recorded too; a move made in replay
    // is not.
    if (state == framework::GameState::InGame || state == framework::GameState::Over) RecordStep();
}

// ---- the computer seat

engine::Workers::Job V4P_ChineseChessGameManager::AIChoice() {
    // Everything the search needs is gathered before the job runs: the points, a forked random
    // source, the seat and a snapshot. The job itself reads only these copies and leaves the
    // change to the scene to the function it returns.
    std::vector<V4PPoint> points;
    for (V4P_ChineseChessGrid* g : Model->AllGrids()) points.push_back(g->point());
    std::shared_ptr<engine::RandomSource> random = world().random().fork();
    return [this, points, random, seat = currentPawnID,
            state = Model->snapshot()]() -> engine::Workers::Finish {
        V4PRandomChoice choice = ChooseRandomV4PMove(state, points, seat, *random);
        return [this, choice] { playComputerMove(choice); };
    };
}

void V4P_ChineseChessGameManager::playComputerMove(const V4PRandomChoice& choice) {
    if (choice.move) {
        Model->Network_MoveChess(choice.move->from, choice.move->to);
        // The choice's own capture flag is used because the move has already replaced whatever
        // stood on the target.
        if (choice.move->capture) KillEffect(*Model->grid(choice.move->to));
    }
    if (choice.stuck) {
        engine::Log::infof(kModule, "the computer seat {} has no move; the turn passes",
                           allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName);
    }
    // As after a player's move, the seats this move eliminated leave play before the turn passes
    // and the step is recorded.
    eliminateSeats();
    CheckWangDanger();
}

// ---- elimination and the end

bool V4P_ChineseChessGameManager::CheckWangMeet(std::vector<ChineseChessGrid*>& meetWang) {
    // The caller's list is emptied first, so nothing from an earlier call remains when no generals
    // meet.
    meetWang.clear();
    for (V4PPoint p : four_seat::CheckWangMeet(Model->snapshot()))
        meetWang.push_back(Model->grid(p));
    return !meetWang.empty();
}

void V4P_ChineseChessGameManager::eliminateSeats() {
    V4PBoardState board = Model->snapshot();
    // The first pass looks for seats with no general left on either board. A piece without a seat
    // is skipped, since kNoSeat is -1 and cannot index this list.
    std::vector<bool> hasGeneral(allPawns.size(), false);
    for (V4PPoint p : board.occupied()) {
        const V4PPiece& piece = *board.at(p);
        if (piece.kind == ChinesePieceType::将 && piece.seat != kNoSeat)
            hasGeneral[static_cast<std::size_t>(piece.seat)] = true;
    }
    for (std::size_t seat = 0; seat < allPawns.size(); ++seat) {
        if (!allPawns[seat].isDead && !hasGeneral[seat]) PawnDead(static_cast<int>(seat));
    }
    std::vector<ChineseChessGrid*> meet;
    // The seats are collected before any of them is eliminated, because PawnDeadRpc() can clear
    // the very pieces these points hold. If the points hold the generals of seats 0 and 2, both
    // seats go out together.
    std::vector<int> meetingSeats;
    // This takes a new snapshot, so it sees whatever the eliminations of the first pass changed on
    // the boards.
    if (CheckWangMeet(meet)) {
        for (ChineseChessGrid* g : meet) {
            V4P_ChinesePieceBase* general = pieceOn(g);
            if (general && general->owner) meetingSeats.push_back(general->owner->index);
        }
    }
    // A seat is eliminated once, also when its remaining general (kept by a take-over) meets again.
    for (int seat : meetingSeats) {
        if (!allPawns.at(static_cast<std::size_t>(seat)).isDead) PawnDead(seat);
    }
}

int V4P_ChineseChessGameManager::CheckWinner() {
    // Outside a running game, replay included, no seat is eliminated and the result is -1, the
    // same as for a game that goes on.
    if (state != framework::GameState::InGame) return -1;
    eliminateSeats();
    std::vector<bool> dead;
    for (const framework::Pawn& p : allPawns) dead.push_back(p.isDead);
    online::ChessRoomManager* rooms = online::ChessRoomManager::Instance();
    // Eliminated seats are counted per player because one player may hold several; without a room
    // manager the other player's count is 0.
    int otherDead = rooms ? DeadPawnCountByPlayerId(rooms->TwoPlayerRoomOtherClientID()) : 0;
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
            // A draw returns 0, which is also the number of seat 0, so the result alone does not
            // tell the two apart.
            return 0;
        case framework::FourSeatEnd::None:
            break;
    }
    return -1;
}

void V4P_ChineseChessGameManager::PawnDeadRpc(int id) {
    // A repeated message is dropped before anything changes, so a seat enters pawnDeadOrders once;
    // ScoreChange() passes that list on to the scoring.
    if (allPawns.at(static_cast<std::size_t>(id)).isDead) {
        engine::Log::errorf(kModule, "dropped PawnDeadRpc: seat {} is eliminated already", id);
        return;
    }
    ChineseChessGameManager::PawnDeadRpc(id);
    pawnDeadOrders.push_back(id);
    // With two players the seat's pieces stay on the boards and the seat is marked as taken over.
    // With any other count the loop below removes every piece the seat owns, on both boards.
    if (players() == 2) {
        allPawns[static_cast<std::size_t>(id)].takeOver = true;
        return;
    }
    for (V4P_ChineseChessGrid* g : Model->AllGrids()) {
        V4P_ChinesePieceBase* piece = pieceOn(g);
        if (piece && piece->owner && piece->owner->index == id) {
            V4PPoint at = g->point();
            Model->ClearChessRPC(at.board, at.at.x, at.at.y);
        }
    }
}

void V4P_ChineseChessGameManager::ScoreChange(bool win, bool draw, bool surrender) {
    // The base is always told that nobody surrendered; the real flag goes only into the four-seat
    // score below.
    ChineseChessGameManager::ScoreChange(win, draw, false);
    const online::RoomInfo* room = roomOfThisClient();
    const online::User* user = online::LocalUser::localUser();
    online::DBManager* db = online::DBManager::Instance();
    if (!room || room->maxPlayer != 4 || !user || !db) return;
    std::optional<framework::FourSeatScore> score =
        framework::fourSeatScore(win, draw, surrender, pawnDeadOrders, myPawnID);
    // No score means there is nothing to report for this result, neither for the player nor for
    // the computer seats.
    if (!score) return;
    auto report = [&](const std::string& name, const framework::FourSeatScoreReport& r) {
        db->ScoreChangeServerRpc(name, static_cast<int>(gameType), r.change, r.win, r.lose, r.draw);
    };
    report(user->UserName, score->local);
    // In a room with computer seats this client also reports for slots 1 to 3, each with the same
    // computer score.
    if (!room->isAI) return;
    for (int slot = 1; slot <= 3; ++slot) report(room->GetName(slot), score->computer);
}

// ---- the check warning

void V4P_ChineseChessGameManager::CheckWangDanger() {
    WangDanger danger = four_seat::CheckWangDanger(Model->snapshot());
    Network_SetWangDanger(danger.attackers, danger.threatened);
}

void V4P_ChineseChessGameManager::Network_SetWangDanger(const std::vector<int>& attackers,
                                                        const std::vector<int>& threatened) {
    // The warning is shown here directly and then sent to the room as the same two lists, which
    // receiveWangDanger() checks on arrival.
    SetWangDangerRpc(attackers, threatened);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSetWangDanger, online::NetworkParas::of(attackers, threatened));
}

void V4P_ChineseChessGameManager::SetWangDangerRpc(const std::vector<int>& attackers,
                                                   const std::vector<int>& threatened) {
    if (!panel_) return;
    auto name = [this](int seat) { return allPawns.at(static_cast<std::size_t>(seat)).pawnName; };
    std::string checks;
    // The lists are read in pairs: attackers {1} and threatened {0} give one line saying that seat
    // 1 checks seat 0. Empty lists give an empty text, which wipes the previous warning.
    for (std::size_t i = 0; i < threatened.size() && i < attackers.size(); ++i) {
        checks += name(threatened[i]) + "被" + name(attackers[i]) + "将军\n";
    }
    std::string eliminated;
    // The eliminated seats are not part of the message; each client lists them from its own
    // allPawns, so isDead must be up to date before this runs.
    for (const framework::Pawn& p : allPawns) {
        if (p.isDead) eliminated += p.pawnName + "已被消灭\n";
    }
    if (panel_->txt_wangDanger) panel_->txt_wangDanger->text = checks;
    if (panel_->txt_diedPawn) panel_->txt_diedPawn->text = eliminated;
}

// ---- relayed messages

void V4P_ChineseChessGameManager::ProcessMessage(const std::string& m,
                                                 const online::NetworkParas& p) {
    ChineseChessGameManager::ProcessMessage(m, p);
    if (m == kSetWangDanger) receiveWangDanger(p);
}

void V4P_ChineseChessGameManager::receiveWangDanger(const online::NetworkParas& p) {
    auto attackers = p.getIntArray(0), threatened = p.getIntArray(1);
    auto seats = [this](const std::vector<int>& list) {
        // An empty list passes this test, so the message that clears a warning is accepted.
        return std::all_of(list.begin(), list.end(), [this](int s) {
            return s >= 0 && s < static_cast<int>(allPawns.size());
        });
    };
    // SetWangDangerRpc() uses these numbers to index allPawns, so a bad message is dropped whole:
    // attackers {1, 2} with threatened {0} has no pair for seat 2.
    if (!attackers || !threatened || attackers->size() != threatened->size() ||
        !seats(*attackers) || !seats(*threatened)) {
        engine::Log::error(kModule,
                           "dropped SetWangDangerRpc: not two lists of seats of equal length");
        return;
    }
    SetWangDangerRpc(*attackers, *threatened);
}

// ---- replay record and display

void V4P_ChineseChessGameManager::RecordStepRpc() {
    std::vector<V4P_ChineseChessGrid*> grids = Model->AllGrids();
    std::vector<framework::GridStateRecord> records;
    for (V4P_ChineseChessGrid* g : grids) {
        V4P_ChinesePieceBase* piece = pieceOn(g);
        if (!piece) {
            // An empty point still gets a blank record, so that records[i] keeps belonging to
            // grids[i].
            records.emplace_back("", "", "");
            continue;
        }
        records.emplace_back(piece->seatName(), piece->gameObject().name(), piece->GetPieceData());
    }
    progressRecorder.Record(grids, records, currentPawnID,
                            framework::BoardColumnRowStepMark(Model->currentMarks));
}

void V4P_ChineseChessGameManager::ReplayProgressUpdated(float p) {
    ChineseChessGameManager::ReplayProgressUpdated(p);
    // With nothing recorded there is no step to fetch, and the boards stay as they are.
    if (progressRecorder.totalSteps() == 0) return;
    std::vector<V4P_ChineseChessGrid*> grids;
    std::vector<framework::GridStateRecord> records;
    std::string mark;
    currentPawnID = progressRecorder.GetStepAt(p, grids, records, mark);
    // Each point is rebuilt from its names, and the stored piece data is put back afterwards
    // because a newly created piece does not carry it.
    for (std::size_t i = 0; i < records.size() && i < grids.size(); ++i) {
        ChinesePieceBase* piece =
            grids[i]->ClearAndCreateChess(records[i].pawnName, records[i].prefabName);
        if (piece) piece->RestorePieceData(records[i].chessData);
    }
    ShowReplaySeat();
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    // A mark needs exactly three numbers, board, column and row: 0, 4, 5 is column 4, row 5 of
    // board 0. Anything else leaves `marked` null, and no point is marked.
    V4P_ChineseChessGrid* marked =
        at && at->size() == 3 ? Model->grid({(*at)[0], {(*at)[1], (*at)[2]}}) : nullptr;
    engine::Transform* boardTrans = marked ? marked->board()->chessboardTrans : nullptr;
    Model->LastStepMarkSingle(marked, boardTrans ? &boardTrans->gameObject() : nullptr);
    // The selection and highlights belong to the position shown before, whose pieces have just
    // been replaced.
    Model->Network_SelectChess(nullptr);
    Model->SetHighlights(nullptr);
    V4PBoardState board = Model->snapshot();
    // isDead is worked out afresh from the boards for every seat, because stepping back in a
    // replay can bring an eliminated seat back into play.
    for (std::size_t seat = 0; seat < allPawns.size(); ++seat) {
        bool general = false;
        for (V4PPoint q : board.occupied()) {
            const V4PPiece& piece = *board.at(q);
            // A general counts only on its seat's opening half: for seat 2 that is board 0, rows 5
            // to 9, so its general on row 9 there keeps the seat alive.
            bool ownHalf = q.board == homeBoard(static_cast<int>(seat)) &&
                           (q.at.y >= 5) == homeIsUpper(static_cast<int>(seat));
            general = general || (piece.kind == ChinesePieceType::将 &&
                                  piece.seat == static_cast<int>(seat) && ownHalf);
        }
        allPawns[seat].isDead = !general;
    }
    // Called after isDead is set, since the warning also lists the eliminated seats.
    CheckWangDanger();
}

// ---- the headless driver's view of the game

void V4P_ChineseChessGameManager::fillProbe() {
    // The callbacks keep a pointer to this manager and read the game when called, so they give the
    // current position but must not be used after the manager is gone.
    auto& probe = world().service<engine::testing::GameProbe>();
    // The driver asks between frames, so each answer makes this world the current one.
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        // The driver names a point by board, column and row; a list of any other length gets no
        // position.
        V4P_ChineseChessGrid* g = c.size() == 3 ? Model->grid({c[0], {c[1], c[2]}}) : nullptr;
        if (!g) return std::nullopt;
        return g->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (V4P_ChineseChessGrid* g : Model->AllGrids()) {
            V4P_ChinesePieceBase* piece = pieceOn(g);
            // Empty points are left out, so the array holds one entry per piece, with its point,
            // seat name and kind.
            if (!piece) continue;
            V4PPoint at = g->point();
            points.push_back({{"at", {at.board, at.at.x, at.at.y}},
                              {"seat", piece->seatName()},
                              {"kind", pieceCharacter(piece->type)}});
        }
        return points;
    };
    // This answer reads only allPawns and currentPawnID, so it does not make the world current as
    // the other two do.
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::chinese_chess::four_seat
