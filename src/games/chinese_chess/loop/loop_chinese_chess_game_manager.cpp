/*
 * Turns clicks, computer answers and replay steps into changes on the model's board copies, and
 * decides how a game ends. A local click runs from DoMouseClick to ClickPoint, which moves the
 * piece, tests for an ending, and then ends the game or passes the turn. The computer searches a
 * snapshot of the board in a job, and its answer goes through the same Network_MoveChess. Step
 * records follow the cell order of copy 0, and replay writes them back to each copy by that index.
 * GameStart builds the boards that the click and probe code relies on.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_game_manager.h"

#include <algorithm>

#include "framework/game_ui_base.h"
#include "framework/last_step_mark.h"
#include "framework/pawn.h"
#include "framework/step_mark.h"
#include "games/chinese_chess/loop/generals_facing.h"
#include "games/chinese_chess/loop/loop_chinese_chess_game_ui.h"
#include "games/chinese_chess/model/chinese_piece_base.h"
#include "online/chess_room_manager.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/testing/game_probe.h"

namespace games::chinese_chess::loop {
namespace {

constexpr const char* kModule = "LoopChineseChess";
constexpr float kClickRayLength = 100;

framework::GridCoord coordOf(const ChineseChessGrid& g) {
    return g.coord;
}

}  // namespace

void LoopChineseChessGameManager::awake() {
    ChineseChessGameManager::awake();
    SetModel(world().findObjectOfType<LoopChineseChessModelManager>(true));
}

void LoopChineseChessGameManager::onEnable() {
    ChineseChessGameManager::onEnable();
    scrollPanel_ = world().findObjectOfType<LoopChineseChessGameUI>(true);
    if (scrollPanel_)
        scrollSubscription_ = scrollPanel_->onScroll.subscribe([this](int dir) { OnScroll(dir); });
}

void LoopChineseChessGameManager::onDisable() {
    // The handler captures this manager, so it has to leave the panel's event here; clearing the
    // pointer and id afterwards makes a repeated call skip the unsubscribe.
    if (scrollPanel_) scrollPanel_->onScroll.unsubscribe(scrollSubscription_);
    scrollPanel_ = nullptr;
    scrollSubscription_ = 0;
    ChineseChessGameManager::onDisable();
}

void LoopChineseChessGameManager::OnScroll(int dir) {
    if (Model()) Model()->Scroll(dir);
}

// ---- start and the computer seat

void LoopChineseChessGameManager::GameStart() {
    // The boards are rebuilt first, so the base class starts the game on the fresh layout.
    Model()->InitModel();
    ChineseChessGameManager::GameStart();
    online::ChessRoomManager* rooms = online::ChessRoomManager::Instance();
    if (rooms && rooms->myRoom && rooms->myRoom->isAI) {
        // With two seats, (myPawnID + 1) % 2 is the other one: 0 gives 1 and 1 gives 0.
        const framework::Pawn& seat = allPawns.at(static_cast<std::size_t>((myPawnID + 1) % 2));
        // The search player receives only a raw pointer to the stopwatch, so the stopwatch must
        // exist first and be kept alive as long as the player may run.
        aiStopwatch_ = world().makeStopwatch();
        ai_ = std::make_shared<LoopChineseChessAI_v3>(seat.pawnName, aiStopwatch_.get());
    }
    fillProbe();
}

engine::Workers::Job LoopChineseChessGameManager::AIChoice() {
    // The board is copied while the job is being built, so the search never reads scene objects.
    // Capturing both shared pointers keeps the player and its stopwatch alive during the search.
    // The outer function only computes the move; the scene changes in the returned one. Without a
    // search player the answer is empty and the turn passes.
    return [this, ai = ai_, stopwatch = aiStopwatch_,
            board = Model()->LogicalBoard()]() -> engine::Workers::Finish {
        std::optional<LoopMove> move = ai ? ai->AIBestMove(board) : std::nullopt;
        return [this, move] { playComputerAnswer(move); };
    };
}

void LoopChineseChessGameManager::playComputerAnswer(const std::optional<LoopMove>& move) {
    if (!move) {
        // Nothing is played; the framework passes the turn all the same.
        engine::Log::infof(kModule, "the computer seat {} has no move; the turn passes",
                           allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName);
        return;
    }
    Model()->Network_MoveChess({move->from.x, move->from.y}, {move->to.x, move->to.y});
}

// Judges the position from the local seat's side: 1 after reporting its loss, 0 after reporting
// its win, -1 while the game goes on. A missing general is tested before facing generals, so it
// decides when both hold.
int LoopChineseChessGameManager::CheckWinner() {
    bool facing = CheckWangFacing();
    LoopBoardState board = Model()->LogicalBoard();
    auto mySeat = board.findSeat(allPawns.at(static_cast<std::size_t>(myPawnID)).pawnName);
    bool myGeneral = false;
    // If the seat name is not found on the board, the loop does not run and the general counts as
    // lost.
    for (int square = 0; square < kSquares && mySeat; ++square) {
        const LoopPiece* p = board.at(square);
        myGeneral = myGeneral || (p && p->seat == *mySeat && p->kind == ChinesePieceType::将);
    }
    if (!myGeneral) {
        GameOver(myPawnID, false);
        return 1;
    }
    if (facing) {
        GameOverWinPara(myPawnID);
        return 0;
    }
    return -1;
}

bool LoopChineseChessGameManager::CheckWangFacing() {
    // The loop:: qualifier is needed because this member hides the free function of the same name.
    return Model() && Model()->ChessBoard() && loop::CheckWangFacing(Model()->LogicalBoard());
}

// ---- the local player's clicks

void LoopChineseChessGameManager::DoMouseClick() {
    auto& input = world().service<engine::Input>();
    if (!input.getMouseButtonDown(0)) return;
    auto hit = engine::physics::raycastFromPointer(world(), kClickRayLength,
                                                   engine::physics::withTag("Board"));
    if (!hit) return;
    // A hit on the board may still match no point of any copy; such a click is ignored.
    if (ChineseChessGrid* point = Model()->WorldToGrid(hit->point)) ClickPoint(point);
}

bool LoopChineseChessGameManager::ownedByMe(const ChinesePieceBase* piece) const {
    return piece && piece->owner && piece->owner->index == myPawnID;
}

// Handles one click in two stages. With nothing selected, a click on an own piece selects it; with
// an own piece selected, a click on another piece of that seat moves the selection. Any other
// click is a move attempt, which must hit a point in the selected piece's move list. Clicking the
// selected piece again changes nothing.
void LoopChineseChessGameManager::ClickPoint(ChineseChessGrid* point) {
    LoopChineseChessModelManager& model = *Model();
    ChineseChessGrid* selected = model.currentSelected;
    ChinesePieceBase* clicked = point->chinesePiece();
    ChinesePieceBase* chosen = selected ? selected->chinesePiece() : nullptr;
    bool reselect = selected && clicked && point != selected && ownedByMe(chosen) &&
                    clicked->seatName() == chosen->seatName();
    if ((!selected && ownedByMe(clicked)) || reselect) {
        model.Network_SelectChess(point);
        std::vector<ChineseChessGrid*> list = clicked->GetMoveable();
        // The piece's own point is added so that it is highlighted along with its targets.
        list.push_back(point);
        model.SetHighlights(&list);
        return;
    }
    if (!selected || !chosen || (clicked && ownedByMe(clicked))) return;
    std::vector<ChineseChessGrid*> reach = chosen->GetMoveable();
    // The comparison is by grid pointer, so the same coordinates on a copy that the move list does
    // not name are refused.
    if (std::find(reach.begin(), reach.end(), point) == reach.end()) return;
    // This has to be read before the move, which clears the target point and with it the captured
    // piece.
    bool generalTaken = clicked && clicked->type == ChinesePieceType::将;
    // Only coordinates are passed, because the move is repeated on each copy whichever copies were
    // clicked.
    model.Network_MoveChess(coordOf(*selected), coordOf(*point));
    model.ClearHighlights();
    model.Network_SelectChess(nullptr);
    if (state == framework::GameState::Replay) {
        // A move in replay only changes the copies shown: nothing is relayed or recorded.
        NextPawnRpc();
        return;
    }
    bool facing = CheckWangFacing();
    if (generalTaken) {
        // After the move the clicked point holds the moving piece, whose owner is the winner.
        ChinesePieceBase* mover = point->chinesePiece();
        GameOverWinPara(mover && mover->owner ? mover->owner->index : myPawnID);
    } else if (facing) {
        // The local player has just moved, so leaving the generals facing loses the game for that
        // player; in CheckWinner the same position counts as a win for the local seat.
        GameOver(myPawnID, false);
    } else {
        NextPawn();
    }
    // Over is accepted too, so that a move which has just ended the game is still recorded.
    if (state == framework::GameState::InGame || state == framework::GameState::Over) RecordStep();
}

// ---- replay record and display

void LoopChineseChessGameManager::RecordStepRpc() {
    LoopChineseChessboard* board = Model()->ChessBoard();
    if (!board) return;
    std::vector<ChineseChessGrid*> grids;
    std::vector<framework::GridStateRecord> records;
    for (const auto& cell : board->Grids()) {
        auto* grid = static_cast<ChineseChessGrid*>(cell.get());
        grids.push_back(grid);
        ChinesePieceBase* piece = grid->chinesePiece();
        if (!piece) {
            // An empty point still gets a record, which keeps the records aligned with the board's
            // cells; replay pairs them by index.
            records.emplace_back("", "", "");
            continue;
        }
        records.emplace_back(piece->seatName(), piece->gameObject().name(), piece->GetPieceData());
    }
    progressRecorder.Record(grids, records, currentPawnID,
                            framework::ColumnRowStepMark(Model()->currentMarks));
}

void LoopChineseChessGameManager::ReplayProgressUpdated(float p) {
    ChineseChessGameManager::ReplayProgressUpdated(p);
    std::vector<ChineseChessGrid*> grids;
    std::vector<framework::GridStateRecord> records;
    std::string mark;
    currentPawnID = progressRecorder.GetStepAt(p, grids, records, mark);
    LoopChineseChessModelManager& model = *Model();
    for (auto& board : model.chessBoards) {
        // The same records fill each copy, since all copies share one cell order; stopping at the
        // shorter list keeps the index valid for both.
        for (std::size_t i = 0; i < records.size() && i < board->Grids().size(); ++i) {
            auto* grid = static_cast<ChineseChessGrid*>(board->Grids()[i].get());
            ChinesePieceBase* piece =
                grid->ClearAndCreateChess(records[i].pawnName, records[i].prefabName);
            // Recreating a piece from its names does not bring back its own state, such as a
            // soldier's start row, so that is restored separately.
            if (piece) piece->RestorePieceData(records[i].chessData);
        }
    }
    ShowReplaySeat();
    std::optional<std::vector<int>> at = framework::ParseStepMark(mark);
    std::vector<framework::ChessGridBase*> marks;
    std::vector<engine::GameObject*> parents;
    // A mark must be exactly a column and a row on the board. Otherwise both lists stay empty and
    // LastStepMark is called without any point.
    if (at && at->size() == 2 && validColumn((*at)[0]) && (*at)[1] >= 0 && (*at)[1] < kRows) {
        for (auto& board : model.chessBoards) {
            marks.push_back(board->point({(*at)[0], (*at)[1]}));
            parents.push_back(&board->chessboardTrans->gameObject());
        }
    }
    model.LastStepMark(marks, parents);
    model.Network_SelectChess(nullptr);
    model.SetHighlights(nullptr);
}

// ---- the headless driver's view of the game

void LoopChineseChessGameManager::fillProbe() {
    auto& probe = world().service<engine::testing::GameProbe>();
    // The driver asks between frames, so each answer makes this world the current one.
    probe.pointPosition = [this](const std::vector<int>& c) -> std::optional<engine::Vec3> {
        engine::World::Scope scope(world());
        // [x, y] on the logical board, or [copy, x, y].
        std::size_t copy = c.size() == 3 ? static_cast<std::size_t>(c[0]) : 0;
        std::size_t first = c.size() == 3 ? 1 : 0;
        if ((c.size() != 2 && c.size() != 3) || copy >= Model()->chessBoards.size())
            return std::nullopt;
        int x = c[first], y = c[first + 1];
        if (!validColumn(x) || y < 0 || y >= kRows) return std::nullopt;
        return Model()->chessBoards[copy]->point({x, y})->WorldPos();
    };
    probe.board = [this] {
        engine::World::Scope scope(world());
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        LoopBoardState board = Model()->LogicalBoard();
        for (int square = 0; square < kSquares; ++square) {
            const LoopPiece* p = board.at(square);
            if (!p) continue;
            GridCoord c = loop::coordOf(square);
            points.push_back({{"at", {c.x, c.y}},
                              {"seat", board.seatName(p->seat)},
                              {"kind", pieceCharacter(p->kind)}});
        }
        return points;
    };
    probe.turn = [this] { return allPawns.at(static_cast<std::size_t>(currentPawnID)).pawnName; };
}

}  // namespace games::chinese_chess::loop
