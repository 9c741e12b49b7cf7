/*
 * Runs a Go game on a body of several faces that the player can turn. A click or a computer choice
 * becomes a list of changes, placement first, which applyMove hands to the model before renewing
 * the ko memory in lastStepInfo. A room message renews the same memory, and the next tryMove is
 * judged against it. Scoring, crosses, recording and replay all take the points from
 * LogicalPoints. awake must have found the model before GameStart, which uses it at once.
 */
#include "games/go/go12/go_12_game_manager.h"

#include "framework/game_ui_base.h"
#include "framework/piece_base.h"
#include "framework/step_mark.h"
#include "games/go/scoring/go12_result_manager.h"
#include "online/chess_message_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/testing/game_probe.h"

namespace games::go::go12 {

using framework::ChessGridBase;
using framework::ChessGridChange;
using framework::GridBWState;
using framework::GridCoord;

namespace {

constexpr const char* kModule = "Go12";
constexpr float kClickRayLength = 200;

// Turning axes by RotateAction id, as x and y parts: 0 and 2 turn about y in opposite senses, 1
// and 3 about x.
const engine::Vec2 kRotateAxes[4] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};

// The cast is unchecked, so every change must target a point of this body.
const FaceChessGrid& pointOf(const ChessGridChange& c) {
    return static_cast<const FaceChessGrid&>(*c.target);
}

// Parallel arrays: the same index in all three names one stone. This is also the form in which the
// step message carries them.
struct Captured {
    std::vector<int> faces, xs, ys;
};

// The faces and coordinates of the captured stones: every change after the placement.
Captured capturedOf(const std::vector<ChessGridChange>& changes) {
    Captured out;
    for (std::size_t k = 1; k < changes.size(); ++k) {
        const FaceChessGrid& p = pointOf(changes[k]);
        out.faces.push_back(p.parentFace);
        out.xs.push_back(p.coord.x);
        out.ys.push_back(p.coord.y);
    }
    return out;
}

}  // namespace

void GO_12_GameManager::awake() {
    GoGameManager::awake();
    modelMgr = world().findObjectOfType<Go_12_ModelMgr>(true);
}

void GO_12_GameManager::GameStart() {
    // The model is set up first so that its points exist for the base start and the count.
    // Resetting lastStepInfo keeps the ko memory of an earlier game from barring a first move.
    modelMgr->InitModel();
    GoGameManager::GameStart();
    lastStepInfo.reset();
    CalCulateNum();
    fillProbe();
}

// ---- turning

void GO_12_GameManager::update() {
    GoGameManager::update();
    if (rotating && modelMgr) {
        // The body turns about the manager's own position, and the factor deltaTime keeps the
        // speed independent of the frame rate.
        modelMgr->transform().rotateAround(transform().position(),
                                           engine::Vec3(rotateDir.x, rotateDir.y, 0),
                                           rotateSpeed * world().time().deltaTime);
    }
}

void GO_12_GameManager::RotateAction(int id, bool down) {
    rotating = down;
    // An id outside 0 to 3 keeps the previous axis but still starts or stops the turning.
    if (id >= 0 && id < 4) rotateDir = kRotateAxes[id];
}

// ---- moves

void GO_12_GameManager::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    if (!input.getMouseButtonDown(0)) return;
    auto hit = engine::physics::raycastFromPointer(world(), kClickRayLength,
                                                   engine::physics::withTag("Face"));
    if (hit) TryClick(modelMgr->GetGridPos(hit->point));
}

GoBoardView GO_12_GameManager::board() const {
    return GoBoardView{LogicalPoints(), modelMgr->Neighbors()};
}

// An empty result means the move is refused; otherwise the list is what applyMove carries out.
std::vector<ChessGridChange> GO_12_GameManager::tryMove(FaceChessGrid& g,
                                                        GridBWState colour) const {
    return TryGoMove(board(), g, colour, lastStepInfo);
}

void GO_12_GameManager::TryClick(FaceChessGrid* g) {
    // A null point is ignored here, so DoMouseClick can pass on whatever GetGridPos returns.
    if (!g || !IsMyTurn() || g->State() != GridBWState::Null) return;
    std::vector<ChessGridChange> changes = tryMove(*g, GetMyState());
    if (changes.empty()) return;
    applyMove(changes);
    Captured c = capturedOf(changes);
    // The other players need the ko memory as well as the new stones. The message holds three ints
    // for the placed point, then the three arrays of captures, in the order receiveUpdateStepInfo
    // reads.
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kUpdateStepInfoRPC,
        online::NetworkParas::of(g->parentFace, g->coord.x, g->coord.y, c.faces, c.xs, c.ys));
    NextPawn();
    RecountEverywhere();
    // The state is tested after the turn change and the recount, so a game no longer in play by
    // then records no step here.
    if (state == framework::GameState::InGame) RecordStep();
}

// The list must not be empty, because entry 0 is read as the placed stone; both callers return
// early on an empty list.
void GO_12_GameManager::applyMove(const std::vector<ChessGridChange>& changes) {
    std::vector<int> faces;
    std::vector<GridCoord> coords;
    std::vector<GridBWState> states;
    for (const ChessGridChange& c : changes) {
        faces.push_back(pointOf(c).parentFace);
        coords.push_back(c.target->coord);
        states.push_back(c.newState);
    }
    modelMgr->SetManyGridState(faces, coords, states, true);
    Captured c = capturedOf(changes);
    UpdateStepInfoRPC(faces[0], coords[0].x, coords[0].y, c.faces, c.xs, c.ys);
}

// The callback holds this manager's pointer, so the manager must still exist when the choice is
// delivered.
engine::Workers::Job GO_12_GameManager::AIChoice() {
    return StoneChoice(
        board(), ChooseDrawnStone,
        [this](const std::vector<ChessGridChange>& changes) { playComputerStone(changes); });
}

void GO_12_GameManager::playComputerStone(const std::vector<ChessGridChange>& changes) {
    if (changes.empty()) {
        engine::Log::info(kModule, "no move!");
        return;
    }
    // A room with the computer has no other human client: only the board change is relayed.
    applyMove(changes);
    // Only the count follows here; unlike TryClick, this path makes no call of its own to NextPawn
    // or RecordStep.
    CalCulateNum();
}

// Rebuilds the ko memory from plain numbers, so a local move and a received one take the same
// path. An unknown placed point leaves the old memory as it was. Captures are read up to the
// shortest array, so lengths 2, 2 and 1 give one stone, and an unknown captured point is skipped.
void GO_12_GameManager::UpdateStepInfoRPC(int currentFace, int currentGridX, int currentGridY,
                                          const std::vector<int>& removedFaces,
                                          const std::vector<int>& removedGridsX,
                                          const std::vector<int>& removedGridsY) {
    FaceChessGrid* placed = modelMgr->Point(currentFace, {currentGridX, currentGridY});
    if (!placed) return;
    std::vector<ChessGridBase*> captured;
    for (std::size_t k = 0;
         k < removedFaces.size() && k < removedGridsX.size() && k < removedGridsY.size(); ++k) {
        if (FaceChessGrid* c =
                modelMgr->Point(removedFaces[k], {removedGridsX[k], removedGridsY[k]}))
            captured.push_back(c);
    }
    lastStepInfo = MakeKoMemory(placed, captured);
}

// ---- board, scorer, crosses

std::vector<ChessGridBase*> GO_12_GameManager::LogicalPoints() const {
    // Without a model the list is empty, so loops over the points simply do nothing.
    return modelMgr ? modelMgr->AllPoints() : std::vector<ChessGridBase*>{};
}

GoAreas GO_12_GameManager::CountAreas() const {
    GoAreas areas;
    scoring::Go12_ResultManager::CalculateResult(LogicalPoints(), modelMgr->Neighbors(),
                                                 modelMgr->BiasNeighbours(), areas.black,
                                                 areas.white);
    return areas;
}

void GO_12_GameManager::ShowAreaCrosses(const GoAreas& areas) {
    // Black first, then white, in board order so the result does not hang on set order.
    for (bool black : {true, false}) {
        for (ChessGridBase* p : LogicalPoints()) {
            // Empty points inside an area get no cross, since the cross belongs to the stone.
            if ((black ? areas.black : areas.white).count(p) && p->Piece())
                p->Piece()->ShowCross(true, black);
        }
    }
}

void GO_12_GameManager::HideAllCrosses() {
    for (ChessGridBase* p : LogicalPoints())
        if (p->Piece()) p->Piece()->ShowCross(false, false);
}

// ---- messages

void GO_12_GameManager::ProcessMessage(const std::string& m, const online::NetworkParas& p) {
    GoGameManager::ProcessMessage(m, p);
    if (m == kUpdateStepInfoRPC) receiveUpdateStepInfo(p);
}

void GO_12_GameManager::receiveUpdateStepInfo(const online::NetworkParas& p) {
    // Parameters 0 to 2 are the placed point's face, x and y; the three capture arrays start at
    // parameter 3.
    auto placed = ReadInts(p, 0, 3, kUpdateStepInfoRPC);
    auto captured = ReadIntArrays(p, 3, 3, 0, kUpdateStepInfoRPC);
    if (!placed || !captured) return;
    const std::vector<int>& faces = (*captured)[0];
    const std::vector<int>& xs = (*captured)[1];
    const std::vector<int>& ys = (*captured)[2];
    // Every point is looked up before anything changes, so one bad coordinate drops the whole
    // message and the ko memory stays as it was. The loop runs over faces and needs xs and ys to
    // be as long.
    bool points = modelMgr->Point((*placed)[0], {(*placed)[1], (*placed)[2]}) != nullptr;
    for (std::size_t k = 0; k < faces.size(); ++k)
        points = points && modelMgr->Point(faces[k], {xs[k], ys[k]});
    if (!points) {
        LogDropped(kUpdateStepInfoRPC, "a face or coordinate names no point of the body");
        return;
    }
    UpdateStepInfoRPC((*placed)[0], (*placed)[1], (*placed)[2], faces, xs, ys);
}

// ---- replay

void GO_12_GameManager::RecordStepRpc() {
    std::vector<ChessGridBase*> points = LogicalPoints();
    if (points.empty()) return;
    std::vector<framework::GridStateRecord> records;
    // One record per point, in the same order as points, so the two lists can be paired again in
    // replay.
    for (ChessGridBase* p : points) records.emplace_back(p->State());
    std::string mark;
    // The mark is stored as face, x and y of the first current mark, and stays empty when there is
    // none.
    if (!modelMgr->currentMarks.empty()) {
        if (auto* m = dynamic_cast<FaceChessGrid*>(modelMgr->currentMarks.front()))
            mark = framework::FormatStepMark({m->parentFace, m->coord.x, m->coord.y});
    }
    progressRecorder.Record(points, records, currentPawnID, mark);
}

void GO_12_GameManager::ReplayStart() {
    GoGameManager::ReplayStart();
    modelMgr->LastStepMark({}, {});
}

void GO_12_GameManager::ReplayProgressUpdated(float p) {
    GoGameManager::ReplayProgressUpdated(p);
    // With no steps recorded there is nothing to look up, so the board and the current seat are
    // left alone.
    if (progressRecorder.totalSteps() == 0) return;
    std::vector<ChessGridBase*> points;
    std::vector<framework::GridStateRecord> records;
    std::string mark;
    currentPawnID = progressRecorder.GetStepAt(p, points, records, mark);
    std::vector<GridBWState> states;
    for (const auto& r : records) states.push_back(r.state);
    modelMgr->SetManyGridStateLocal(points, states);
    ShowReplaySeat();
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    // Only a mark of three numbers, as RecordStepRpc writes it, names a point. Anything else gives
    // null, which is still passed on so that the mark follows the shown step.
    FaceChessGrid* marked =
        at && at->size() == 3 ? modelMgr->Point((*at)[0], {(*at)[1], (*at)[2]}) : nullptr;
    modelMgr->LastStepMarkSingle(marked);
    // The count comes last because it reads the stones just restored.
    CalCulateNum();
}

// ---- the headless driver's view of the game

void GO_12_GameManager::fillProbe() {
    // The probe keeps functions that hold this manager's pointer, so they may be called only while
    // it exists.
    auto& probe = world().service<engine::testing::GameProbe>();
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        // [face, x, y]
        FaceChessGrid* p = c.size() == 3 ? modelMgr->Point(c[0], {c[1], c[2]}) : nullptr;
        // A coordinate list that is not three long, or that names no point, gives no position.
        if (!p) return std::nullopt;
        return p->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (ChessGridBase* c : LogicalPoints()) {
            auto* p = static_cast<FaceChessGrid*>(c);
            // Only occupied points are listed, so an empty board gives an empty array rather than
            // a list of blanks.
            if (c->State() != GridBWState::Null)
                points.push_back({{"at", {p->parentFace, c->coord.x, c->coord.y}},
                                  {"state", static_cast<int>(c->State())}});
        }
        return points;
    };
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::go::go12
