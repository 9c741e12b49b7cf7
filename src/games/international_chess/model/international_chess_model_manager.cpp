/*
 * Owns the logical board and applies selections, moves, swaps, kind changes and removals to it.
 * Each change has a `Network_` method, which runs the matching RPC method locally and sends the
 * same numbers to the room; `ProcessMessage` checks what arrives and calls that RPC method too.
 * The RPC methods work on all of `Boards()`, while the checks and the selection use the logical
 * board alone. Since the RPC methods for changes don't test their coordinates, they depend on
 * their callers for valid cells.
 */
#include "games/international_chess/model/international_chess_model_manager.h"

#include <cmath>

#include "games/international_chess/model/international_chess_grid.h"
#include "games/international_chess/model/international_chess_grid_init_config.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::international_chess {
namespace {

constexpr const char* kModule = "InternationalChess";

}  // namespace

void InternationalChessModelManager::InitModel() {
    // The scene layout matters: the first child is the board, and that child's first child is its
    // origin. Where one is missing, null is passed on.
    engine::Transform* boardTrans =
        transform().children().empty() ? nullptr : transform().children().front();
    engine::Transform* origin =
        boardTrans && !boardTrans->children().empty() ? boardTrans->children().front() : nullptr;
    // The first name is the upper seat, so 黑方 gets rows 6 and 7 and 红方 gets rows 0 and 1. Calling
    // this again destroys the previous board, so cell pointers kept from it become invalid.
    ownBoard_ = std::make_unique<InternationalChessboard>(
        boardTrans, origin, InternationalChessGridInitConfig().GetInitConfigs("黑方", "红方"));
    board = ownBoard_.get();
}

std::vector<InternationalChessboard*> InternationalChessModelManager::Boards() const {
    return board ? std::vector<InternationalChessboard*>{board}
                 : std::vector<InternationalChessboard*>{};
}

std::vector<InternationalChessGrid*> InternationalChessModelManager::AllGrids() const {
    // Cells keep the order of `Grids()`, which recorded steps depend on. Before a board exists the
    // list is empty, so loops over it do nothing.
    std::vector<InternationalChessGrid*> cells;
    if (!board) return cells;
    for (const auto& g : board->Grids())
        cells.push_back(static_cast<InternationalChessGrid*>(g.get()));
    return cells;
}

bool InternationalChessModelManager::onLogicalBoard(int x, int y) const {
    // The board is tested first, so with no board each coordinate counts as outside. On an 8-by-8
    // board, 7 passes and 8 fails.
    return board && x >= 0 && x < board->shape().columns && y >= 0 && y < board->shape().rows;
}

void InternationalChessModelManager::Network_SelectChess(InternationalChessGrid* g) {
    // Clearing the selection travels as -1, -1, which lies on no board and so becomes null again
    // in `SelectChessRPC`.
    int x = g ? g->coord.x : -1, y = g ? g->coord.y : -1;
    online::ChessMessageManager::SendMessageToRoomPlayer(kSelectChess,
                                                         online::NetworkParas::of(x, y));
    SelectChessRPC(x, y);
}

void InternationalChessModelManager::SelectChessRPC(int x, int y) {
    currentSelected = onLogicalBoard(x, y) ? board->cell({x, y}) : nullptr;
}

InternationalChessGrid* InternationalChessModelManager::WorldToGrid(engine::Vec3 worldPos) const {
    InternationalChessGrid* nearest = nullptr;
    // The starting value doubles as the reach: a point at distance 1 or more from each cell gives
    // null. Cells at 0.6 and 0.4 give the second, and on a tie the earlier cell stays.
    float best = 1;
    for (InternationalChessGrid* g : AllGrids()) {
        float d = glm::length(g->WorldPos() - worldPos);
        if (d < best) {
            best = d;
            nearest = g;
        }
    }
    return nearest;
}

void InternationalChessModelManager::PlaceHighlight(engine::GameObject& marker,
                                                    const InternationalChessGrid&) const {
    // Turns the marker flat to its parent board; the cell isn't needed for that.
    marker.transform().setLocalEulerAngles(engine::Vec3(0));
}

void InternationalChessModelManager::ShowHighlights(
    const std::vector<InternationalChessGrid*>& cells) {
    // The old markers are destroyed before new ones are made, so each call replaces the whole set
    // and an empty list clears it.
    for (engine::GameObject* h : highLights) world().destroy(h);
    highLights.clear();
    auto& templates = world().service<engine::Templates>();
    for (InternationalChessGrid* g : cells) {
        // A marker is parented to its board, so a cell whose board has no transform gets none.
        if (!g || !g->ParentBoard()->chessboardTrans) continue;
        engine::GameObject* h = templates.instantiate(
            kHighLightTemplate, &g->ParentBoard()->chessboardTrans->gameObject(), g->WorldPos());
        if (!h) continue;
        PlaceHighlight(*h, *g);
        // Only markers that were really made are kept, since the next call destroys everything in
        // this list.
        highLights.push_back(h);
    }
}

void InternationalChessModelManager::SetHighlights(
    const std::vector<InternationalChessGrid*>* cells) {
    // A null pointer means no highlights, the same as an empty list.
    ShowHighlights(cells ? *cells : std::vector<InternationalChessGrid*>{});
}

void InternationalChessModelManager::ClearHighlights() {
    ShowHighlights({});
}

void InternationalChessModelManager::MoveChessRPC(int fromX, int fromY, int toX, int toY) {
    std::vector<framework::ChessGridBase*> marks;
    std::vector<engine::GameObject*> parents;
    // The target is emptied on each board first, because `ReceiveChess` doesn't remove a captured
    // piece itself. For the same reason source and target must differ: a move from (4, 1) to (4,
    // 1) would destroy the moving piece.
    for (InternationalChessboard* b : Boards()) b->cell({toX, toY})->ClearChess();
    for (InternationalChessboard* b : Boards()) {
        InternationalChessGrid* target = b->cell({toX, toY});
        target->ReceiveChess(*b->cell({fromX, fromY}));
        marks.push_back(target);
        // One parent per mark, null where the board has no transform, so both lists keep equal
        // length.
        parents.push_back(b->chessboardTrans ? &b->chessboardTrans->gameObject() : nullptr);
    }
    LastStepMark(marks, parents);
}

void InternationalChessModelManager::SwapPiecePositionRPC(int x1, int y1, int x2, int y2) {
    for (InternationalChessboard* b : Boards()) b->SwapPiece({x1, y1}, {x2, y2});
}

void InternationalChessModelManager::SwitchPieceRPC(int x, int y, InternationalChessPieceType t) {
    for (InternationalChessboard* b : Boards()) b->SwitchPiece({x, y}, t);
}

void InternationalChessModelManager::ClearChessRPC(int x, int y) {
    for (InternationalChessboard* b : Boards()) b->cell({x, y})->ClearChess();
}

void InternationalChessModelManager::Network_MoveChess(framework::GridCoord f,
                                                       framework::GridCoord t) {
    // The move is made here and then sent; the receiving side repeats it through the same
    // `MoveChessRPC`.
    MoveChessRPC(f.x, f.y, t.x, t.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kMoveChess, online::NetworkParas::of(f.x, f.y, t.x, t.y));
}

void InternationalChessModelManager::Network_SwapPiecePosition(framework::GridCoord a,
                                                               framework::GridCoord b) {
    SwapPiecePositionRPC(a.x, a.y, b.x, b.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSwapPiecePosition, online::NetworkParas::of(a.x, a.y, b.x, b.y));
}

void InternationalChessModelManager::Network_SwitchPiece(framework::GridCoord coord,
                                                         InternationalChessPieceType type) {
    SwitchPieceRPC(coord.x, coord.y, type);
    // The kind travels as its integer value, which the receiver turns back with
    // `pieceTypeFromValue`.
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSwitchPiece, online::NetworkParas::of(coord.x, coord.y, static_cast<int>(type)));
}

void InternationalChessModelManager::Network_ClearChess(framework::GridCoord t) {
    ClearChessRPC(t.x, t.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(kClearChess,
                                                         online::NetworkParas::of(t.x, t.y));
}

bool InternationalChessModelManager::ReceiveSelection(const online::NetworkParas& para) {
    auto x = para.getInt(0), y = para.getInt(1);
    // A column of -1 clears the selection whatever the row is. Any other pair must be a cell of
    // the board, so (8, 0) on eight columns is refused and the current selection stays.
    if (!x || !y || (*x != -1 && !onLogicalBoard(*x, *y))) return false;
    SelectChessRPC(*x, *y);
    return true;
}

void InternationalChessModelManager::ProcessMessage(const std::string& message,
                                                    const online::NetworkParas& para) {
    // Reads the first `n` arguments as integers, all or nothing. Each caller asks for at least
    // two, so an empty result can only mean that one was missing or not an integer.
    auto ints = [&para](std::size_t n) {
        std::vector<int> values;
        for (std::size_t i = 0; i < n; ++i) {
            auto v = para.getInt(i);
            if (!v) return std::vector<int>{};
            values.push_back(*v);
        }
        return values;
    };
    // The bounds test comes first, so `cell` is asked only for coordinates on the board.
    auto occupied = [this](int x, int y) {
        return onLogicalBoard(x, y) && board->cell({x, y})->Piece();
    };
    if (message == kSelectChess) {
        if (!ReceiveSelection(para))
            engine::Log::error(kModule, "dropped SelectChessRPC: it names no cell");
    } else if (message == kMoveChess) {
        std::vector<int> v = ints(4);
        // The target may be empty or hold a piece, as a capture is a move too. `v.empty()` is
        // tested first so that the indexing after it is valid. Whether the piece may move that way
        // under the rules is not examined here.
        if (v.empty() || !occupied(v[0], v[1]) || !onLogicalBoard(v[2], v[3]) ||
            (v[0] == v[2] && v[1] == v[3])) {
            engine::Log::error(kModule,
                               "dropped MoveChessRPC: not a move of a piece between two cells");
            return;
        }
        MoveChessRPC(v[0], v[1], v[2], v[3]);
    } else if (message == kSwapPiecePosition) {
        std::vector<int> v = ints(4);
        // Unlike a move, a swap needs a piece in both cells.
        if (v.empty() || !occupied(v[0], v[1]) || !occupied(v[2], v[3]) ||
            (v[0] == v[2] && v[1] == v[3])) {
            engine::Log::error(kModule,
                               "dropped SwapPiecePositionRPC: not two cells holding pieces");
            return;
        }
        SwapPiecePositionRPC(v[0], v[1], v[2], v[3]);
    } else if (message == kSwitchPiece) {
        std::vector<int> v = ints(3);
        // An unknown value gives no kind, just as missing arguments do, so one test covers both.
        auto kind = v.empty() ? std::nullopt : pieceTypeFromValue(v[2]);
        if (!kind || !occupied(v[0], v[1])) {
            engine::Log::error(kModule,
                               "dropped SwitchPieceRPC: not a piece's cell and a piece kind");
            return;
        }
        SwitchPieceRPC(v[0], v[1], *kind);
    } else if (message == kClearChess) {
        std::vector<int> v = ints(2);
        // An empty cell is accepted, since clearing it again changes nothing.
        if (v.empty() || !onLogicalBoard(v[0], v[1])) {
            engine::Log::error(kModule, "dropped ClearChessRPC: it names no cell");
            return;
        }
        ClearChessRPC(v[0], v[1]);
    }
}

}  // namespace games::international_chess
