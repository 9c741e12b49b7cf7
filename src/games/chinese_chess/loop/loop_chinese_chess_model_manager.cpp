/*
 * Keeps several copies of one board in step and maps between scene points, copy numbers and
 * coordinates. Moves are named by coordinates alone and played on each copy, while selections and
 * highlights also carry the copy number. The Network_ methods both change the local state and send
 * a message; ProcessMessage checks an incoming message and calls the matching RPC method, which
 * sends nothing further. InitModel has to run before points can be looked up.
 */
#include "games/chinese_chess/loop/loop_chinese_chess_model_manager.h"

#include "games/chinese_chess/loop/board_copies.h"
#include "games/chinese_chess/loop/loop_init_config.h"
#include "games/chinese_chess/loop/loop_modes.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::chinese_chess::loop {
namespace {

constexpr const char* kModule = "LoopChineseChess";

std::string name(std::string_view seat) {
    return std::string(seat);
}

}  // namespace

framework::ChessLayout<ChinesePieceType> LoopChineseChessModelManager::GetConfigs() const {
    return LoopChineseChessInitConfig().GetInitConfigs(name(kBlackSeat), name(kRedSeat));
}

framework::ChessLayout<ChinesePieceType> LoopChineseChessMaCheExModelManager::GetConfigs() const {
    return LoopChineseChessMaCheExInitConfig().GetInitConfigs(name(kBlackSeat), name(kRedSeat));
}

void LoopChineseChessModelManager::InitModel() {
    // Clearing destroys the old boards, so grid pointers taken from them must not be used
    // afterwards.
    chessBoards.clear();
    for (engine::Transform* trans : chessboardTrans) {
        // GetConfigs is virtual and is called once per copy, so each board gets its own layout
        // from the mode in use.
        chessBoards.push_back(std::make_unique<LoopChineseChessboard>(trans, GetConfigs()));
        chessBoards.back()->parentChess = this;
    }
}

LoopBoardState LoopChineseChessModelManager::LogicalBoard() const {
    return ChessBoard() ? ChessBoard()->snapshot() : LoopBoardState{};
}

int LoopChineseChessModelManager::GetBoardID(const framework::Chessboard2DBase* board) const {
    for (std::size_t i = 0; i < chessBoards.size(); ++i) {
        if (chessBoards[i].get() == board) return static_cast<int>(i);
    }
    // A board that is not among the copies is reported as copy 0, the same number as the logical
    // board, so the result cannot be used to test membership.
    return 0;
}

int LoopChineseChessModelManager::GetBoardID(const ChineseChessGrid* point) const {
    return point ? GetBoardID(point->ParentBoard()) : 0;
}

// Both points must lie on the board and must differ: the target is cleared before the piece is
// received, so a move onto its own point would remove the moving piece. ProcessMessage refuses
// such a move for this reason.
void LoopChineseChessModelManager::MoveChessRPC(int fromX, int fromY, int toX, int toY) {
    std::vector<framework::ChessGridBase*> marks;
    std::vector<engine::GameObject*> parents;
    for (auto& board : chessBoards) board->point({toX, toY})->ClearChess();
    for (auto& board : chessBoards) {
        ChineseChessGrid* target = board->point({toX, toY});
        target->ReceiveChess(*board->point({fromX, fromY}));
        marks.push_back(target);
        parents.push_back(&board->chessboardTrans->gameObject());
    }
    LastStepMark(marks, parents);
}

ChineseChessGrid* LoopChineseChessModelManager::WorldToGrid(engine::Vec3 world) const {
    // The origins are listed in the order of chessBoards, so the copy number picked can index that
    // list directly. They are read anew on each call because scrolling moves the copies. Height
    // plays no part, only x and z.
    std::vector<PlaneXZ> origins;
    for (auto& board : chessBoards) {
        engine::Vec3 p = board->chessboardTrans->position();
        origins.push_back({p.x, p.z});
    }
    auto picked = pickCopyPoint(origins, {world.x, world.z});
    return picked ? chessBoards[static_cast<std::size_t>(picked->copy)]->point(picked->coord)
                  : nullptr;
}

void LoopChineseChessModelManager::Scroll(int dir) {
    // Scaling by the frame time makes the speed independent of the frame rate: at speed 1,
    // direction -1 and a frame of 0.02 seconds, delta is -0.02. Only the transforms move; the
    // coordinates of the pieces stay as they are.
    float delta = scrollSpeed * static_cast<float>(dir) * world().time().deltaTime;
    for (engine::Transform* trans : chessboardTrans) {
        engine::Vec3 p = trans->position();
        p.z = scrolledCopyZ(p.z, delta);
        trans->setPosition(p);
    }
}

void LoopChineseChessModelManager::Network_SelectChess(ChineseChessGrid* point) {
    if (!point) {
        // Board -1 stands for no selection: SelectChessRPC on the receiving side finds it out of
        // range and sets currentSelected to null.
        online::ChessMessageManager::SendMessageToRoomPlayer(kSelectChess,
                                                             online::NetworkParas::of(-1, 0, 0));
        currentSelected = nullptr;
        return;
    }
    int board = GetBoardID(point);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSelectChess, online::NetworkParas::of(board, point->coord.x, point->coord.y));
    SelectChessRPC(board, point->coord.x, point->coord.y);
}

void LoopChineseChessModelManager::SelectChessRPC(int board, int x, int y) {
    bool found = board >= 0 && board < static_cast<int>(chessBoards.size()) && onBoard(x, y);
    // Anything outside the copies or the board clears the selection instead of keeping the old
    // one.
    currentSelected = found ? chessBoards[static_cast<std::size_t>(board)]->point({x, y}) : nullptr;
}

void LoopChineseChessModelManager::Network_MoveChess(framework::GridCoord from,
                                                     framework::GridCoord to) {
    MoveChessRPC(from.x, from.y, to.x, to.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kMoveChess, online::NetworkParas::of(from.x, from.y, to.x, to.y));
}

void LoopChineseChessModelManager::ProcessMessage(const std::string& message,
                                                  const online::NetworkParas& para) {
    if (message == kSelectChess) {
        auto board = para.getInt(0), x = para.getInt(1), y = para.getInt(2);
        // Each argument is tested for presence before it is dereferenced; 0 is a valid value and
        // passes.
        if (!board || !x || !y) {
            engine::Log::error(kModule,
                               "dropped SelectChessRPC: its arguments are not three integers");
            return;
        }
        SelectChessRPC(*board, *x, *y);
    } else if (message == kMoveChess) {
        auto fx = para.getInt(0), fy = para.getInt(1), tx = para.getInt(2), ty = para.getInt(3);
        // The order of the tests matters: the arguments must be present before they are compared,
        // and on the board before the point is looked up. The piece is looked for on copy 0, which
        // speaks for the other copies. Messages of any other name fall through without effect.
        bool valid = fx && fy && tx && ty && onBoard(*fx, *fy) && onBoard(*tx, *ty) &&
                     ChessBoard() && ChessBoard()->point({*fx, *fy})->Piece() &&
                     (*fx != *tx || *fy != *ty);
        if (!valid) {
            engine::Log::error(kModule,
                               "dropped MoveChessRPC: not a move of a piece between two points");
            return;
        }
        MoveChessRPC(*fx, *fy, *tx, *ty);
    }
}

void LoopChineseChessModelManager::SetHighLights(const std::vector<int>* boards,
                                                 const std::vector<int>& x,
                                                 const std::vector<int>& y) {
    // The old highlights go first in every case, so a null list and empty lists both simply remove
    // them.
    for (engine::GameObject* h : highLights) world().destroy(h);
    highLights.clear();
    if (!boards) return;
    auto& templates = world().service<engine::Templates>();
    // The three lists are parallel: entry i of each describes one highlight. The loop ends at the
    // shortest list, and an entry off the board or naming no copy is skipped without stopping the
    // rest.
    for (std::size_t i = 0; i < boards->size() && i < x.size() && i < y.size(); ++i) {
        int b = (*boards)[i];
        if (b < 0 || b >= static_cast<int>(chessBoards.size()) || !onBoard(x[i], y[i])) continue;
        LoopChineseChessboard& board = *chessBoards[static_cast<std::size_t>(b)];
        engine::GameObject* h =
            templates.instantiate(kHighLightTemplate, &board.chessboardTrans->gameObject(),
                                  board.point({x[i], y[i]})->WorldPos());
        if (h) highLights.push_back(h);
    }
}

void LoopChineseChessModelManager::SetHighlights(const std::vector<ChineseChessGrid*>* points) {
    if (!points) {
        SetHighLights(nullptr, {}, {});
        return;
    }
    std::vector<int> boards, xs, ys;
    for (ChineseChessGrid* p : *points) {
        // A piece's move list is filled from casts that can yield null, so empty entries are
        // dropped here.
        if (!p) continue;
        boards.push_back(GetBoardID(p));
        xs.push_back(p->coord.x);
        ys.push_back(p->coord.y);
    }
    SetHighLights(&boards, xs, ys);
}

void LoopChineseChessModelManager::ClearHighlights() {
    std::vector<int> none;
    SetHighLights(&none, none, none);
}

}  // namespace games::chinese_chess::loop
