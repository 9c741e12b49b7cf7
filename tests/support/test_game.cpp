/*
 * Runs a small placing game that drives the framework's turn flow, recording and replay in tests.
 * A click or a computer choice ends in Network_Place, which changes the local board and relays the
 * same column, row and seat, so that ProcessMessage on another client makes the same Place. The
 * owner pointer in a cell's piece is the state that the end test, the drawing and the recorder
 * read and that replay writes back. The scene builder only sets up objects and options; GameStart
 * has to build the board before cells can be found.
 */
#include "support/test_game.h"

#include <algorithm>

#include "framework/game_ui_base.h"
#include "framework/last_step_mark.h"
#include "framework/step_mark.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/renderers.h"
#include "platform/ui/widgets.h"

namespace testgame {
namespace {

using framework::GridBWState;
using framework::GridStateRecord;

// Sent by Network_Place and compared in ProcessMessage, so both ends depend on this one spelling.
constexpr const char* kPlace = "PlaceRpc";

// Seats 2 and 3 have no colour of their own and get Null, the state of an empty cell. Whether a
// cell is taken must therefore be read from the owner, not from the state.
GridBWState colourOf(int seat) {
    return seat == 0 ? GridBWState::Black : seat == 1 ? GridBWState::White : GridBWState::Null;
}

// Dereferences the instance unchecked, so a game manager must exist before the helpers below run.
framework::GameManagerBase& game() {
    return *framework::GameManagerBase::Instance();
}

// Turns a recorded name back into a seat for replay. An unknown name gives -1, which setOwner
// takes as "empty"; of two equal names the first seat wins.
int seatNamed(const std::string& name) {
    const auto& pawns = game().allPawns;
    auto it = std::find_if(pawns.begin(), pawns.end(),
                           [&](const framework::Pawn& p) { return p.pawnName == name; });
    return it == pawns.end() ? -1 : static_cast<int>(it - pawns.begin());
}

// Changes owner and state together so they cannot disagree. A seat outside the pawn list, such as
// -1, clears the cell. The owner points into allPawns, so the pawns must stay where they are while
// pieces refer to them.
void setOwner(TestGrid& cell, int seat) {
    bool seated = seat >= 0 && seat < static_cast<int>(game().allPawns.size());
    cell.piece()->owner = seated ? &game().allPawns[static_cast<size_t>(seat)] : nullptr;
    cell.SetState(seated ? colourOf(seat) : GridBWState::Null);
}

engine::Label* addLabel(engine::World& w, engine::GameObject* parent, const char* name) {
    return w.createObject(name, parent)->addComponent<engine::Label>();
}

engine::Button* addButton(engine::World& w, engine::GameObject* parent, const char* name,
                          engine::Vec2 at) {
    auto* button = w.createObject(name, parent)->addComponent<engine::Button>();
    button->place({0, 0}, at, {100, 30});
    button->text = name;
    return button;
}

void buildPanel(engine::World& w) {
    engine::GameObject* ui = w.createObject("GameUI");
    auto* panel = ui->addComponent<framework::GameUIBase>();
    panel->txt_name = addLabel(w, ui, "txt_name");
    panel->txt_timeTotal = addLabel(w, ui, "txt_timeTotal");
    panel->txt_timeCurrentLoop = addLabel(w, ui, "txt_timeCurrentLoop");
    panel->txt_current.txt_text = addLabel(w, ui, "txt_current");
    panel->txt_myChess.txt_text = addLabel(w, ui, "txt_myChess");
    panel->btn_lose = addButton(w, ui, "btn_lose", {1100, 600});
    engine::GameObject* over = w.createObject("panel_over", ui);
    over->addComponent<engine::Panel>();
    addLabel(w, over, "txt_result");
    addButton(w, over, "btn_menu", {500, 300});
    panel->btn_replay = addButton(w, over, "btn_replay", {500, 350});
    over->setActive(false);
    panel->panel_over = over;
    engine::GameObject* replay = w.createObject("slider_replayProgress", ui);
    w.createObject("slider", replay)
        ->addComponent<engine::Slider>()
        ->place({0, 0}, {400, 650}, {400, 20});
    addButton(w, replay, "btn_next", {820, 650});
    addButton(w, replay, "btn_previous", {300, 650});
    replay->setActive(false);
    // The field gets the transform of the outer object; the Slider component itself sits on the
    // child named "slider", beside the two step buttons.
    panel->slider_replayProgress = &replay->transform();
}

void buildScene(engine::World& w, const TestGameOptions& options) {
    auto& templates = w.service<engine::Templates>();
    // The loader runs again each time the scene is loaded, so a template that is already there is
    // not added twice.
    if (!templates.has(framework::LastStepMark::kTemplate))
        templates.add(framework::LastStepMark::kTemplate,
                      [](engine::GameObject& root) { root.addComponent<engine::MeshRenderer>(); });
    if (!templates.has(framework::ModelManagerBase::kHighLightTemplate))
        templates.add(framework::ModelManagerBase::kHighLightTemplate, [](engine::GameObject&) {});
    buildPanel(w);
    w.createObject("LastStepMark")->addComponent<framework::LastStepMark>();
    // The options must be in place before GameStart, because InitModel takes the board size from
    // them.
    w.createObject("ModelManager")->addComponent<TestModelManager>()->options = options;
    auto* manager = w.createObject("GameManager")->addComponent<TestGameManager>();
    manager->gameType = options.type;
    manager->firstPawn = options.firstPawn;
    manager->chooseOffFrame = options.chooseOffFrame;
    const engine::Color colours[] = {
        engine::Color::black(), engine::Color::white(), engine::Color::red(), {0, 0, 1, 1}};
    // at() throws when there are more seats than names: with seats = 5 it throws at i = 4.
    for (int i = 0; i < options.seats; ++i)
        manager->allPawns.emplace_back(TestSeatNames().at(static_cast<size_t>(i)), colours[i % 4]);
}

}  // namespace

const std::vector<std::string>& TestSeatNames() {
    static const std::vector<std::string> names = {"甲方", "乙方", "丙方", "丁方"};
    return names;
}

// Counts the call even when the state stays the same, then lets the base apply it.
void TestPiece::SetState(GridBWState value) {
    ++setStateCalls;
    PieceBase::SetState(value);
}

// ---- board view

void TestModelManager::InitModel() {
    engine::GameObject* boardObject = world().createObject("Board");
    board_ = std::make_unique<TestBoard>(&boardObject->transform(), nullptr);
    board_->SetSize(options.size);
    // Cells are added row by row from y = 0: on a 3 by 3 board (1, 0) is the second and (0, 1) the
    // fourth. The row becomes the z coordinate, so the board lies flat.
    for (int y = 0; y < options.size.y; ++y)
        for (int x = 0; x < options.size.x; ++x) {
            auto* piece = world().createObject("TestPiece", boardObject)->addComponent<TestPiece>();
            engine::Vec3 at(static_cast<float>(x), 0, static_cast<float>(y));
            TestGrid* cell = board_->AddGrid(
                std::make_unique<TestGrid>(at, GridCoord{x, y}, piece, board_.get()));
            // Comes after AddGrid because the piece needs the pointer to the cell that the board
            // now owns.
            piece->OnCreated(cell, nullptr);
        }
}

void TestModelManager::ProcessMessage(const std::string& message,
                                      const online::NetworkParas& para) {
    if (message != kPlace) return;
    auto x = para.getInt(0), y = para.getInt(1), seat = para.getInt(2);
    // The presence tests stand first, so nothing missing is dereferenced. A message for seat 2 in
    // a two-seat game is dropped here, before Place uses the cell without a check.
    bool valid = x && y && seat && cell({*x, *y}) && *seat >= 0 &&
                 *seat < static_cast<int>(game().allPawns.size());
    if (!valid) {
        engine::Log::error("testgame", "dropped PlaceRpc: not a cell and a seat");
        return;
    }
    Place({*x, *y}, *seat);
}

// Shared by local moves, relayed moves and replay, so owner and last-move mark change in one
// place. The cell must exist.
void TestModelManager::Place(GridCoord at, int seat) {
    TestGrid* target = cell(at);
    setOwner(*target, seat);
    LastStepMarkSingle(target);
}

// Null until InitModel has run. The cast holds because InitModel adds nothing but TestGrid cells.
TestGrid* TestModelManager::cell(GridCoord at) const {
    return board_ ? static_cast<TestGrid*>((*board_)[at]) : nullptr;
}

std::vector<TestGrid*> TestModelManager::cells() const {
    std::vector<TestGrid*> out;
    if (board_)
        for (const auto& grid : board_->Grids()) out.push_back(static_cast<TestGrid*>(grid.get()));
    return out;
}

// Rows run from the highest y down. On a 3 by 3 board, a single piece of the pawn with index 0 at
// (0, 2) gives "0..", "...", "...", each line ended by a newline.
std::string TestModelManager::Drawing() const {
    std::string out;
    for (int y = options.size.y - 1; y >= 0; --y) {
        for (int x = 0; x < options.size.x; ++x) {
            const framework::Pawn* owner = cell({x, y})->piece()->owner;
            out += owner ? static_cast<char>('0' + owner->index) : '.';
        }
        out += '\n';
    }
    return out;
}

// ---- flow

TestModelManager& TestGameManager::model() const {
    return *world().findObjectOfType<TestModelManager>();
}

// The board comes first, so that whatever the base flow starts already finds cells.
void TestGameManager::GameStart() {
    model().InitModel();
    GameManagerBase::GameStart();
}

// The seat is read once, so the local piece and the relayed one carry the same seat. The
// parameters go out in the order in which ProcessMessage reads them.
void TestGameManager::Network_Place(GridCoord at) {
    int seat = currentPawnID;
    model().Place(at, seat);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kPlace, online::NetworkParas::of(at.x, at.y, seat));
}

void TestGameManager::PlayMove(GridCoord at) {
    if (state == framework::GameState::Replay) {
        // A move in replay only changes the board shown; the next shown step replaces it.
        model().Place(at, currentPawnID);
        NextPawnRpc();
        return;
    }
    Network_Place(at);
    // Called for its effect on the game; the turn change and the record below follow even when
    // this move ended it, so the final position is recorded too.
    endTest();
    NextPawn();
    // Recorded after the turn change, so the step holds the seat that NextPawn left in
    // currentPawnID.
    RecordStep();
}

void TestGameManager::DoMouseClick() {
    // Counted before the queue is looked at, so frames without a click count as well.
    ++clickFramesOffered;
    if (clicks_.empty()) return;
    // One click is used up per frame, and it is removed before it is tested: a click on a taken
    // cell is lost, not tried again.
    GridCoord at = clicks_.front();
    clicks_.pop_front();
    TestGrid* target = model().cell(at);
    if (target && target->empty()) PlayMove(at);
}

// Takes the first empty cell, so tests can predict it. It places and relays only, without the end
// test, turn change or record of PlayMove.
void TestGameManager::AIRandomMove() {
    ++computerMoves;
    for (TestGrid* cell : model().cells())
        if (cell->empty()) {
            Network_Place(cell->coord);
            return;
        }
}

// Collects the empty cells here, before the job exists, so the worker reads a copy and not the
// live board. Without chooseOffFrame it returns an empty job.
engine::Workers::Job TestGameManager::AIChoice() {
    if (!chooseOffFrame) return {};
    std::vector<GridCoord> empty;
    for (TestGrid* cell : model().cells())
        if (cell->empty()) empty.push_back(cell->coord);
    // The job touches only its copies and the shared thread id. `this` is merely passed on to the
    // returned finish step, which makes the move and needs the manager alive.
    return [this, empty, thread = choiceThread_]() -> engine::Workers::Finish {
        *thread = std::this_thread::get_id();
        if (empty.empty()) return {};
        return [this, at = empty.front()] {
            ++computerMoves;
            Network_Place(at);
        };
    };
}

// Not a pure query: a full row or a full board ends the game as a side effect.
int TestGameManager::CheckWinner() {
    return endTest();
}

int TestGameManager::endTest() {
    TestModelManager& m = model();
    for (int y = 0; y < m.options.size.y; ++y) {
        const framework::Pawn* first = m.cell({0, y})->piece()->owner;
        // An empty first cell rules the row out at once; otherwise a row of null owners would
        // compare equal and count as won.
        bool full = first != nullptr;
        for (int x = 1; full && x < m.options.size.x; ++x)
            full = m.cell({x, y})->piece()->owner == first;
        if (full) {
            GameOverWinPara(first->index);
            return first->index;
        }
    }
    // Reached only without a full row, so a last piece that fills both the board and a row wins
    // instead of drawing. A draw returns -1, like an unfinished game.
    std::vector<TestGrid*> cells = m.cells();
    if (std::none_of(cells.begin(), cells.end(), [](TestGrid* c) { return c->empty(); }))
        GameOverDraw();
    return -1;
}

// Builds two parallel lists, where record i describes cell i. An empty cell is stored with an
// empty name.
void TestGameManager::RecordStepRpc() {
    std::vector<TestGrid*> cells = model().cells();
    std::vector<GridStateRecord> records;
    for (TestGrid* cell : cells) {
        const framework::Pawn* owner = cell->piece()->owner;
        records.emplace_back(owner ? owner->pawnName : "", "TestPiece", "");
    }
    progressRecorder.Record(cells, records, currentPawnID,
                            framework::ColumnRowStepMark(model().currentMarks));
}

void TestGameManager::ReplayProgressUpdated(float p) {
    std::vector<TestGrid*> cells;
    std::vector<GridStateRecord> records;
    std::string mark;
    int seat = progressRecorder.GetStepAt(p, cells, records, mark);
    // Empty cells are written too, which removes pieces that the step shown before had there.
    for (size_t i = 0; i < cells.size(); ++i) setOwner(*cells[i], seatNamed(records[i].pawnName));
    // Both ids take the recorded seat, so a move tried in replay is placed for that seat.
    currentPawnID = myPawnID = seat;
    if (framework::GameUIBase* panel = GameUI()) {
        panel->txt_current.setText(allPawns[static_cast<size_t>(seat)].pawnName);
        panel->txt_myChess.setText(allPawns[static_cast<size_t>(seat)].pawnName);
    }
    std::optional<std::vector<int>> numbers = framework::ParseStepMark(mark);
    // A mark counts only as exactly two numbers, column then row: {2, 0} marks column 2 of row 0.
    // Otherwise a null cell is passed on.
    bool marked = numbers && numbers->size() == 2;
    model().LastStepMarkSingle(marked ? model().cell({(*numbers)[0], (*numbers)[1]}) : nullptr);
}

void registerTestGameScene(engine::World& world, const TestGameOptions& options) {
    // The options are captured by copy, so the caller's object need not live until the scene
    // loads.
    world.registerScene(100 + static_cast<int>(options.type),
                        std::string(online::chessGameTypeName(options.type)),
                        [options](engine::World& w) { buildScene(w, options); });
}

}  // namespace testgame
