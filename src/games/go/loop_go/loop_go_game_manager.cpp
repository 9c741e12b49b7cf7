/*
 * Turns clicks, computer choices, received messages and replay steps into stone changes on a tiled
 * Go board. For a click, the Go rule returns a list of changes with the placed stone first, and
 * applyMove writes them to all tiles and refreshes the ko memory before the turn passes. Scoring,
 * recording and the ko memory work on the first tile's cells, so code that mixes tiles must
 * compare coordinates, not pointers. GameStart builds the tiles that the other steps rely on.
 */
#include "games/go/loop_go/loop_go_game_manager.h"

#include "framework/chess_grid_base.h"
#include "framework/game_ui_base.h"
#include "framework/piece_base.h"
#include "framework/step_mark.h"
#include "games/go/scoring/go_calculator.h"
#include "online/chess_message_manager.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/testing/game_probe.h"

namespace games::go::loop_go {

using framework::ChessGridBase;
using framework::ChessGridChange;
using framework::GridBWState;
using framework::GridCoord;

namespace {

constexpr const char* kModule = "LoopGo";
constexpr float kClickRayLength = 200;

const engine::Vec2 kScrollDirs[4] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// The x and the y of the captured stones: every change after the placement.
std::pair<std::vector<int>, std::vector<int>> capturedCoords(
    const std::vector<ChessGridChange>& changes) {
    std::pair<std::vector<int>, std::vector<int>> out;
    // Skips index 0, the placed stone. A move without captures gives two empty lists, and so does
    // an empty change list.
    for (std::size_t k = 1; k < changes.size(); ++k) {
        out.first.push_back(changes[k].target->coord.x);
        out.second.push_back(changes[k].target->coord.y);
    }
    return out;
}

}  // namespace

void Loop_Go_GameManager::awake() {
    GoGameManager::awake();
    modelManager = world().findObjectOfType<Loop_Go_ModelManager>(true);
}

void Loop_Go_GameManager::GameStart() {
    modelManager->InitModel();
    GoGameManager::GameStart();
    // Ko memory from an earlier game would otherwise be handed to the rule on the first move.
    lastStepInfo.reset();
    CalCulateNum();
    fillProbe();
}

void Loop_Go_GameManager::update() {
    GoGameManager::update();
    // Written each frame, so releasing the button stops the scroll and a direction set elsewhere
    // with SetMovement lasts only until the next update.
    if (modelManager) modelManager->dir = moving ? moveDir : engine::Vec2(0, 0);
}

void Loop_Go_GameManager::RotateAction(int id, bool down) {
    // Any id starts or stops the scroll, but only 0 to 3 change the direction; another id keeps
    // the last one.
    moving = down;
    if (id >= 0 && id < 4) moveDir = kScrollDirs[id];
}

// ---- moves

void Loop_Go_GameManager::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    if (!input.getMouseButtonDown(0)) return;
    auto hit = engine::physics::raycastFromPointer(world(), kClickRayLength,
                                                   engine::physics::withTag("Board"));
    if (hit) TryClick(modelManager->GetGridPos(hit->point));
}

// Two points count as the same when their coordinates match, not their pointers: the clicked cell
// may lie on any tile, while the ko memory is built from first-tile cells.
GoBoardView Loop_Go_GameManager::tileBoard(const Loop_Go_BoardPart& tile) const {
    return GoBoardView{
        tile.Cells(), modelManager->Neighbors(),
        [](const ChessGridBase& a, const ChessGridBase& b) { return a.coord == b.coord; }};
}

std::vector<ChessGridChange> Loop_Go_GameManager::tryOnTile(ChessGridBase& cell,
                                                            GridBWState colour) const {
    // The cell must belong to a loop Go tile, which TryClick tests before it calls.
    auto* tile = dynamic_cast<Loop_Go_BoardPart*>(cell.ParentBoard());
    return TryGoMove(tileBoard(*tile), cell, colour, lastStepInfo);
}

// Tries the move on the clicked tile only, then applies it to all. Nothing changes unless it is
// the local turn, the point is empty and the rule accepts the move, which it shows by a non-empty
// list.
void Loop_Go_GameManager::TryClick(ChessGridBase* cell) {
    if (!cell || !IsMyTurn()) return;
    auto* tile = dynamic_cast<Loop_Go_BoardPart*>(cell->ParentBoard());
    if (!tile || !tile->IsValid(cell->coord) || cell->State() != GridBWState::Null) return;
    std::vector<ChessGridChange> changes = tryOnTile(*cell, GetMyState());
    if (changes.empty()) return;
    applyMove(changes);
    auto [xs, ys] = capturedCoords(changes);
    // The stones were already sent by applyMove; this second message lets the receivers rebuild
    // the ko memory from the same coordinates.
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kUpdateStepInfoRPC, online::NetworkParas::of(cell->coord.x, cell->coord.y, xs, ys));
    NextPawn();
    RecountEverywhere();
    // Checked after the turn change and the recount, so a game that has left InGame by then
    // records no step.
    if (state == framework::GameState::InGame) RecordStep();
}

// Needs at least one change, with the placed stone first: coords[0] becomes both the marked point
// and the ko memory's placed stone. Both callers turn an empty list away.
void Loop_Go_GameManager::applyMove(const std::vector<ChessGridChange>& changes) {
    std::vector<GridCoord> coords;
    std::vector<GridBWState> states;
    for (const ChessGridChange& c : changes) {
        coords.push_back(c.target->coord);
        states.push_back(c.newState);
    }
    modelManager->SetManyGridState(coords, states, true);
    auto [xs, ys] = capturedCoords(changes);
    UpdateStepInfoRPC(coords[0].x, coords[0].y, xs, ys);
}

engine::Workers::Job Loop_Go_GameManager::AIChoice() {
    Loop_Go_BoardPart* first = modelManager ? modelManager->FirstPart() : nullptr;
    if (!first) return {};
    return StoneChoice(
        tileBoard(*first), ChooseDrawnStone,
        [this](const std::vector<ChessGridChange>& changes) { playComputerStone(changes); });
}

void Loop_Go_GameManager::playComputerStone(const std::vector<ChessGridChange>& changes) {
    if (changes.empty()) {
        engine::Log::info(kModule, "no move!");
        return;
    }
    // A room with the computer has no other human client: only the board change is relayed.
    applyMove(changes);
    CalCulateNum();
}

// Looks the coordinates up on the first tile, so the memory is built from that tile's cells
// whichever tile was clicked. If the placed point has no cell the old memory stays; captured
// points without a cell are left out.
void Loop_Go_GameManager::UpdateStepInfoRPC(int x, int y, const std::vector<int>& xs,
                                            const std::vector<int>& ys) {
    Loop_Go_BoardPart* first = modelManager->FirstPart();
    ChessGridBase* placed = first ? (*first)[{x, y}] : nullptr;
    if (!placed) return;
    std::vector<ChessGridBase*> captured;
    for (std::size_t k = 0; k < xs.size() && k < ys.size(); ++k) {
        if (ChessGridBase* c = (*first)[{xs[k], ys[k]}]) captured.push_back(c);
    }
    lastStepInfo = MakeKoMemory(placed, captured);
}

// ---- board, scorer, crosses

std::vector<ChessGridBase*> Loop_Go_GameManager::LogicalPoints() const {
    Loop_Go_BoardPart* first = modelManager ? modelManager->FirstPart() : nullptr;
    return first ? first->Cells() : std::vector<ChessGridBase*>{};
}

GoAreas Loop_Go_GameManager::CountAreas() const {
    GoAreas areas;
    scoring::GoCalculator::CalculateResult(LogicalPoints(), modelManager->Neighbors(),
                                           modelManager->BiasNeighbours(), areas.black,
                                           areas.white);
    return areas;
}

void Loop_Go_GameManager::ShowAreaCrosses(const GoAreas& areas) {
    for (ChessGridBase* c : areas.black) modelManager->ShowCrossEverywhere(c->coord, true, true);
    for (ChessGridBase* c : areas.white) modelManager->ShowCrossEverywhere(c->coord, true, false);
}

void Loop_Go_GameManager::HideAllCrosses() {
    for (ChessGridBase* c : LogicalPoints())
        modelManager->ShowCrossEverywhere(c->coord, false, false);
}

// ---- messages

void Loop_Go_GameManager::ProcessMessage(const std::string& m, const online::NetworkParas& p) {
    GoGameManager::ProcessMessage(m, p);
    if (m == kUpdateStepInfoRPC) receiveUpdateStepInfo(p);
}

void Loop_Go_GameManager::receiveUpdateStepInfo(const online::NetworkParas& p) {
    // Matches the sender's order: x and y at positions 0 and 1, then the two capture lists from
    // position 2.
    auto placed = ReadInts(p, 0, 2, kUpdateStepInfoRPC);
    auto captured = ReadIntArrays(p, 2, 2, 0, kUpdateStepInfoRPC);
    if (!placed || !captured) return;
    // The coordinates are tested before anything is stored, so one bad value drops the whole
    // message and leaves the ko memory as it was.
    bool points = modelManager->IsPoint((*placed)[0], (*placed)[1]);
    for (std::size_t k = 0; k < (*captured)[0].size(); ++k)
        points = points && modelManager->IsPoint((*captured)[0][k], (*captured)[1][k]);
    if (!points) {
        LogDropped(kUpdateStepInfoRPC, "a coordinate names no point of the board");
        return;
    }
    UpdateStepInfoRPC((*placed)[0], (*placed)[1], (*captured)[0], (*captured)[1]);
}

// ---- replay

void Loop_Go_GameManager::RecordStepRpc() {
    // Saves the state of every point of the first tile, empty ones included, so a step holds the
    // whole board and not just its changes.
    std::vector<ChessGridBase*> cells = LogicalPoints();
    if (cells.empty()) return;
    std::vector<framework::GridStateRecord> records;
    for (ChessGridBase* c : cells) records.emplace_back(c->State());
    progressRecorder.Record(cells, records, currentPawnID,
                            framework::ColumnRowStepMark(modelManager->currentMarks));
}

void Loop_Go_GameManager::ReplayStart() {
    GoGameManager::ReplayStart();
    modelManager->LastStepMark({}, {});
}

void Loop_Go_GameManager::ReplayProgressUpdated(float p) {
    GoGameManager::ReplayProgressUpdated(p);
    if (progressRecorder.totalSteps() == 0) return;
    std::vector<ChessGridBase*> cells;
    std::vector<framework::GridStateRecord> records;
    std::string mark;
    currentPawnID = progressRecorder.GetStepAt(p, cells, records, mark);
    myPawnID = currentPawnID;
    std::vector<GridBWState> states;
    for (const auto& r : records) states.push_back(r.state);
    modelManager->SetManyGridStateLocal(cells, states);
    ShowReplaySeat();
    // A step without a usable two-number mark clears the marks, or the mark of the step shown
    // before would remain.
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    if (at && at->size() == 2 && modelManager->IsPoint((*at)[0], (*at)[1]))
        modelManager->MarkEverywhere((*at)[0], (*at)[1]);
    else
        modelManager->LastStepMark({}, {});
    CalCulateNum();
}

// ---- the headless driver's view of the game

void Loop_Go_GameManager::fillProbe() {
    auto& probe = world().service<engine::testing::GameProbe>();
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        // [x, y] on the first tile, or [tile, x, y].
        if (c.size() != 2 && c.size() != 3) return std::nullopt;
        // The index follows build order, so with 3 x 3 tiles number 4 is tile (1, 1), and
        // scrolling does not change it. A negative number turns into a huge unsigned one and fails
        // the range test below.
        std::size_t tile = c.size() == 3 ? static_cast<std::size_t>(c[0]) : 0;
        if (tile >= modelManager->boardParts.size()) return std::nullopt;
        ChessGridBase* cell = (*modelManager->boardParts[tile])[{c[c.size() - 2], c[c.size() - 1]}];
        if (!cell) return std::nullopt;
        return cell->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        for (ChessGridBase* c : LogicalPoints()) {
            if (c->State() != GridBWState::Null)
                points.push_back(
                    {{"at", {c->coord.x, c->coord.y}}, {"state", static_cast<int>(c->State())}});
        }
        return points;
    };
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::go::loop_go
