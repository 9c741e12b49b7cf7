/*
 * Keeps the pieces, selection, highlights and placing of the two boards in step with the other
 * players in the room. A local action enters through a Network_ method, which both applies it here
 * and sends it; a received one enters through ProcessMessage, is checked, and then runs the same
 * RPC method, so it is not sent on again. Board and coordinate numbers become points through
 * grid(), which gives null until InitModel has built the boards. Set3DMode and AlphaChange work on
 * the child transforms instead and can run before that.
 */
#include "games/chinese_chess/four_seat/v4p_chinese_chess_model_manager.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <limits>

#include "framework/game_manager_base.h"
#include "games/chinese_chess/four_seat/v4p_chinese_piece.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::chinese_chess::four_seat {
namespace {

constexpr const char* kModule = "FourSeatChineseChess";

// The local place and tilt of each board, crossed about one centre or side by side.
struct Arrangement {
    // Relative to the model object, so a turn of the whole model keeps the arrangement.
    engine::Vec3 position;
    engine::Vec3 euler;
};
// Board 1 is tilted a quarter turn about x at the same centre, so the two planes cross at right
// angles along the x axis.
constexpr Arrangement kCrossed[kBoards] = {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {-90, 0, 0}}};
constexpr Arrangement kSideBySide[kBoards] = {{{-13, 0, 0}, {-40, 0, 0}},
                                              {{13, 0, 0}, {-40, 0, 0}}};

// Gives an empty name when there is no game yet or the seat is past the end of its list.
std::string seatName(int seat) {
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    if (!game || seat >= static_cast<int>(game->allPawns.size())) return "";
    return game->allPawns[static_cast<std::size_t>(seat)].pawnName;
}

}  // namespace

engine::Transform* V4P_ChineseChessModelManager::boardTransform(int index) const {
    return transform().childCount() > index ? transform().child(index) : nullptr;
}

// Seat names are read from the game's seat list, so that list must be filled before this runs. A
// missing child is passed on as a null transform, and the board object is still created.
void V4P_ChineseChessModelManager::InitModel() {
    ChineseChessInitConfig config;
    for (int i = 0; i < kBoards; ++i) {
        engine::Transform* trans = boardTransform(i);
        engine::Transform* originTrans =
            trans && trans->childCount() > 0 ? trans->child(0) : nullptr;
        auto layout = config.GetInitConfigs(seatName(lowerSeat(i)), seatName(upperSeat(i)));
        boards[static_cast<std::size_t>(i)] =
            std::make_unique<V4P_ChineseChessBoard>(i, trans, originTrans, layout, this);
    }
}

// Boards are told apart by address, and an empty slot is skipped, so the result is null while only
// the given board exists.
const V4P_ChineseChessBoard* V4P_ChineseChessModelManager::otherBoard(
    const V4P_ChineseChessBoard& board) const {
    for (const auto& b : boards) {
        if (b && b.get() != &board) return b.get();
    }
    return nullptr;
}

int V4P_ChineseChessModelManager::BoardIndex(const framework::Chessboard2DBase* board) const {
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // The slot is tested first so that a null argument does not match a board that has not
        // been built.
        if (boards[i] && boards[i].get() == board) return static_cast<int>(i);
    }
    return -1;
}

V4P_ChineseChessGrid* V4P_ChineseChessModelManager::grid(V4PPoint p) const {
    // The range check must come before the array access, which has no bounds check of its own.
    if (!validPoint(p) || !boards[static_cast<std::size_t>(p.board)]) return nullptr;
    return boards[static_cast<std::size_t>(p.board)]->point(p.at);
}

std::vector<V4P_ChineseChessGrid*> V4P_ChineseChessModelManager::AllGrids() const {
    std::vector<V4P_ChineseChessGrid*> out;
    for (const auto& b : boards) {
        if (!b) continue;
        // The cast is unchecked, so the boards' cell lists may hold only V4P_ChineseChessGrid
        // objects.
        for (const auto& cell : b->Grids())
            out.push_back(static_cast<V4P_ChineseChessGrid*>(cell.get()));
    }
    return out;
}

// Empty points are left out of the state. A piece without an owner, or one whose owner is not in
// the game's list, is recorded with kNoSeat.
V4PBoardState V4P_ChineseChessModelManager::snapshot() const {
    V4PBoardState state;
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    for (V4P_ChineseChessGrid* g : AllGrids()) {
        auto* piece = dynamic_cast<V4P_ChinesePieceBase*>(g->Piece());
        if (!piece) continue;
        std::int8_t seat = kNoSeat;
        // Owners are matched by name, so seat names must be distinct: the loop does not stop at a
        // match, and of two equal names the later seat would be recorded.
        for (std::size_t i = 0; game && i < game->allPawns.size(); ++i) {
            if (piece->owner && game->allPawns[i].pawnName == piece->owner->pawnName)
                seat = static_cast<std::int8_t>(i);
        }
        state.put(g->point(), piece->describe(seat));
    }
    return state;
}

// ---- board actions

void V4P_ChineseChessModelManager::MoveChessRPC(int fromBoard, int fromX, int fromY, int toBoard,
                                                int toX, int toY) {
    V4P_ChineseChessGrid* from = grid({fromBoard, {fromX, fromY}});
    V4P_ChineseChessGrid* to = grid({toBoard, {toX, toY}});
    if (!from || !to) return;
    to->ClearChess();
    to->ReceiveChess(*from);
    // The mark goes under the target's board, which is not the source's board when the piece has
    // crossed over.
    engine::Transform* trans = to->board()->chessboardTrans;
    std::vector<engine::GameObject*> parents;
    if (trans) parents.push_back(&trans->gameObject());
    LastStepMark({to}, parents);
}

void V4P_ChineseChessModelManager::Network_MoveChess(V4PPoint from, V4PPoint to) {
    MoveChessRPC(from.board, from.at.x, from.at.y, to.board, to.at.x, to.at.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kMoveChess,
        online::NetworkParas::of(from.board, from.at.x, from.at.y, to.board, to.at.x, to.at.y));
}

void V4P_ChineseChessModelManager::ClearChessRPC(int board, int x, int y) {
    if (V4P_ChineseChessGrid* g = grid({board, {x, y}})) g->ClearChess();
}

void V4P_ChineseChessModelManager::Network_ClearChess(V4PPoint at) {
    ClearChessRPC(at.board, at.at.x, at.at.y);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kClearChess, online::NetworkParas::of(at.board, at.at.x, at.at.y));
}

// Board -1 stands for no selection, whatever x and y hold; a point that grid() cannot find also
// ends up as no selection.
void V4P_ChineseChessModelManager::SelectChessRPC(int board, int x, int y) {
    currentSelected = board == -1 ? nullptr : grid({board, {x, y}});
}

void V4P_ChineseChessModelManager::Network_SelectChess(ChineseChessGrid* point) {
    auto* p = dynamic_cast<V4P_ChineseChessGrid*>(point);
    // A null point and a point of another grid type both count as deselecting.
    if (!p) {
        online::ChessMessageManager::SendMessageToRoomPlayer(kSelectChess,
                                                             online::NetworkParas::of(-1, 0, 0));
        currentSelected = nullptr;
        return;
    }
    V4PPoint at = p->point();
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kSelectChess, online::NetworkParas::of(at.board, at.at.x, at.at.y));
    SelectChessRPC(at.board, at.at.x, at.at.y);
}

V4P_ChineseChessGrid* V4P_ChineseChessModelManager::WorldToGrid(const V4P_ChineseChessBoard& board,
                                                                engine::Vec3 world) const {
    V4P_ChineseChessGrid* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& cell : board.Grids()) {
        float d = glm::distance(cell->WorldPos(), world);
        if (d < best) {
            best = d;
            nearest = static_cast<V4P_ChineseChessGrid*>(cell.get());
        }
    }
    return best < kPickDistance ? nearest : nullptr;
}

// ---- highlights

void V4P_ChineseChessModelManager::SetHighLights(const std::vector<int>* boardIndexes,
                                                 const std::vector<int>& xs,
                                                 const std::vector<int>& ys) {
    // The old marks go first in every case, so a null list and an empty list both just clear the
    // board.
    for (engine::GameObject* h : highLights) world().destroy(h);
    highLights.clear();
    if (!boardIndexes) return;
    auto& templates = world().service<engine::Templates>();
    // The three lists are read in parallel and the shortest sets the length: with three boards and
    // two ys, two points are marked.
    for (std::size_t i = 0; i < boardIndexes->size() && i < xs.size() && i < ys.size(); ++i) {
        V4P_ChineseChessGrid* g = grid({(*boardIndexes)[i], {xs[i], ys[i]}});
        engine::Transform* parent = g ? g->board()->chessboardTrans : nullptr;
        if (!g || !parent) continue;
        engine::GameObject* h =
            templates.instantiate(kHighLightTemplate, &parent->gameObject(), g->WorldPos());
        if (!h) continue;
        // A zero local turn lays the mark in the plane of its board, however that board is tilted.
        h->transform().setLocalEulerAngles({0, 0, 0});
        h->transform().setLocalScale({0.9f, 0.9f, 0.9f});
        highLights.push_back(h);
    }
}

// Splits the points into the three parallel lists SetHighLights takes. A point of another grid
// type is skipped before anything is added, which keeps the lists aligned.
void V4P_ChineseChessModelManager::SetHighlights(const std::vector<ChineseChessGrid*>* points) {
    if (!points) {
        SetHighLights(nullptr, {}, {});
        return;
    }
    std::vector<int> boardIndexes, xs, ys;
    for (ChineseChessGrid* p : *points) {
        auto* g = dynamic_cast<V4P_ChineseChessGrid*>(p);
        if (!g) continue;
        boardIndexes.push_back(g->point().board);
        xs.push_back(g->coord.x);
        ys.push_back(g->coord.y);
    }
    SetHighLights(&boardIndexes, xs, ys);
}

void V4P_ChineseChessModelManager::ClearHighlights() {
    std::vector<int> none;
    SetHighLights(&none, none, none);
}

// ---- arrangement and transparency

void V4P_ChineseChessModelManager::Set3DMode(bool crossed) {
    for (int i = 0; i < kBoards; ++i) {
        engine::Transform* trans = boardTransform(i);
        if (!trans) continue;
        const Arrangement& a = (crossed ? kCrossed : kSideBySide)[i];
        trans->setLocalPosition(a.position);
        trans->setLocalEulerAngles(a.euler);
    }
}

void V4P_ChineseChessModelManager::AlphaChange(float value) {
    if (boardMats.size() < 2) return;
    bool opaque = value > kOpaqueAbove;
    // The alpha is set before the loop so that the material handed to the renderers already
    // carries it.
    if (!opaque) boardMats[1].setColor("_BaseColor", {1, 1, 1, value});
    for (int i = 0; i < kBoards; ++i) {
        engine::Transform* trans = boardTransform(i);
        // One mesh renderer per board is changed. It is meant to be the wooden plane, which the
        // scene creates before a piece can stand on the board.
        auto* renderer =
            trans ? trans->gameObject().getComponentInChildren<engine::MeshRenderer>(true)
                  : nullptr;
        if (renderer) renderer->material = boardMats[opaque ? 0 : 1];
    }
}

// ---- received board messages

void V4P_ChineseChessModelManager::ProcessMessage(const std::string& message,
                                                  const online::NetworkParas& para) {
    // Names other than these three are ignored.
    if (message == kSelectChess) receiveSelect(para);
    if (message == kMoveChess) receiveMove(para);
    if (message == kClearChess) receiveClear(para);
}

void V4P_ChineseChessModelManager::receiveSelect(const online::NetworkParas& para) {
    auto board = para.getInt(0), x = para.getInt(1), y = para.getInt(2);
    // The missing values are tested first, since the later parts read them. Coordinates sent with
    // board -1 are not checked because selecting none does not use them.
    if (!board || !x || !y || (*board != -1 && !grid({*board, {*x, *y}}))) {
        engine::Log::error(kModule, "dropped SelectChessRPC: not none and not a point of a board");
        return;
    }
    SelectChessRPC(*board, *x, *y);
}

void V4P_ChineseChessModelManager::receiveMove(const online::NetworkParas& para) {
    std::array<std::optional<int>, 6> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = para.getInt(i);
    bool integers =
        std::all_of(a.begin(), a.end(), [](const std::optional<int>& v) { return v.has_value(); });
    // The points are looked up only when all six numbers are present; otherwise both stay null and
    // the next test drops the message.
    V4P_ChineseChessGrid* from = integers ? grid({*a[0], {*a[1], *a[2]}}) : nullptr;
    V4P_ChineseChessGrid* to = integers ? grid({*a[3], {*a[4], *a[5]}}) : nullptr;
    // Equal points are refused because MoveChessRPC clears the target before it takes the piece
    // from the source.
    if (!from || !to || from == to || !from->Piece()) {
        engine::Log::error(kModule,
                           "dropped MoveChessRPC: not a move of a piece between two points");
        return;
    }
    MoveChessRPC(*a[0], *a[1], *a[2], *a[3], *a[4], *a[5]);
}

void V4P_ChineseChessModelManager::receiveClear(const online::NetworkParas& para) {
    auto board = para.getInt(0), x = para.getInt(1), y = para.getInt(2);
    // A point without a piece is accepted; only missing numbers and places off the boards are
    // dropped.
    if (!board || !x || !y || !grid({*board, {*x, *y}})) {
        engine::Log::error(kModule, "dropped ClearChessRPC: not a point of a board");
        return;
    }
    ClearChessRPC(*board, *x, *y);
}

}  // namespace games::chinese_chess::four_seat
