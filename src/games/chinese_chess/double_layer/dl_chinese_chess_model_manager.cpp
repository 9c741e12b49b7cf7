/*
 * Owns the board and applies every selection and move to it, whether made on this client or
 * received from the room. Local calls go through the Network_ methods, which send a message and
 * run the matching RPC method; received messages are checked in receiveSelect and receiveMove and
 * end in the same RPC methods, so all clients change their boards in the same way. Points travel
 * as coordinates, never as pointers. The highlights are local to this client and are rebuilt as a
 * whole on each change. InitModel must run before moves are made.
 */
#include "games/chinese_chess/double_layer/dl_chinese_chess_model_manager.h"

#include <glm/geometric.hpp>
#include <limits>

#include "framework/game_manager_base.h"
#include "framework/pawn.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_piece.h"
#include "games/chinese_chess/model/chinese_chess_init_config.h"
#include "online/chess_message_manager.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::chinese_chess::double_layer {
namespace {

constexpr const char* kModule = "DoubleLayerChineseChess";

// The source must have a top piece. receiveMove tests TotalLayers() first, and the short-circuit
// keeps this from being called on an empty source.
bool takesForeignTop(const DL_ChineseChessGrid& from, const DL_ChineseChessGrid& to) {
    return to.topPiece() && !framework::SamePawn(to.topPiece()->owner, from.topPiece()->owner);
}

}  // namespace

void DL_ChineseChessModelManager::InitModel() {
    // The board is the first child of this object and the origin is the first child of the board;
    // a missing one is passed on as null.
    engine::Transform* boardTrans = transform().childCount() > 0 ? transform().child(0) : nullptr;
    engine::Transform* originTrans =
        boardTrans && boardTrans->childCount() > 0 ? boardTrans->child(0) : nullptr;
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    std::string lower = game && game->allPawns.size() > 0 ? game->allPawns[0].pawnName : "";
    std::string upper = game && game->allPawns.size() > 1 ? game->allPawns[1].pawnName : "";
    // The selection points at a grid owned by the old board, which is destroyed when the new one
    // is assigned.
    currentSelected = nullptr;
    board = std::make_unique<DL_ChineseChessBoard>(
        boardTrans, originTrans, ChineseChessInitConfig().GetInitConfigs(lower, upper));
}

std::vector<DL_ChineseChessGrid*> DL_ChineseChessModelManager::AllGrids() const {
    std::vector<DL_ChineseChessGrid*> out;
    if (!board) return out;
    for (const auto& cell : board->Grids())
        out.push_back(static_cast<DL_ChineseChessGrid*>(cell.get()));
    return out;
}

void DL_ChineseChessModelManager::ProcessMessage(const std::string& message,
                                                 const online::NetworkParas& para) {
    if (message == kSelectChess)
        receiveSelect(para);
    else if (message == kMoveChess)
        receiveMove(para);
}

void DL_ChineseChessModelManager::receiveSelect(const online::NetworkParas& para) {
    auto x = para.getInt(0), y = para.getInt(1);
    // An x of -1 means no selection, and SelectChessRPC then ignores y. Any other pair has to name
    // a point on the board.
    if (!x || !y || (*x != -1 && !point({*x, *y}))) {
        engine::Log::errorf(kModule, "dropped {}: ({}) is neither a point nor (-1, -1)",
                            kSelectChess, para.text());
        return;
    }
    SelectChessRPC(*x, *y);
}

// Another client's move is applied only when it moves a top piece onto a point with room for it
// or takes another seat's top piece, so a bad message can never corrupt a stack.
void DL_ChineseChessModelManager::receiveMove(const online::NetworkParas& para) {
    auto fx = para.getInt(0), fy = para.getInt(1), tx = para.getInt(2), ty = para.getInt(3);
    auto eat = para.getBool(4);
    DL_ChineseChessGrid* from = fx && fy ? point({*fx, *fy}) : nullptr;
    DL_ChineseChessGrid* to = tx && ty ? point({*tx, *ty}) : nullptr;
    // The checks run from left to right, so the pointers and the eat flag are known to be present
    // before they are used. A capture needs no test for room: taking the top of a full stack
    // leaves one layer, and the mover makes it two again. A plain move onto a full stack is
    // dropped.
    bool valid =
        from && to && eat && from != to && from->TotalLayers() > 0 &&
        (*eat ? takesForeignTop(*from, *to) : to->TotalLayers() < DL_ChineseChessGrid::maxLayer);
    if (!valid) {
        engine::Log::errorf(kModule,
                            "dropped {}: ({}) is not a move of a top piece between two points",
                            kMoveChess, para.text());
        return;
    }
    MoveChessRPC(*fx, *fy, *tx, *ty, *eat);
}

void DL_ChineseChessModelManager::SelectChessRPC(int x, int y) {
    currentSelected = x == -1 ? nullptr : point({x, y});
}

void DL_ChineseChessModelManager::Network_SelectChess(ChineseChessGrid* p) {
    // A null point is sent as (-1, -1), which clears the selection on the receiving side as well.
    int x = p ? p->coord.x : -1, y = p ? p->coord.y : -1;
    online::ChessMessageManager::SendMessageToRoomPlayer(kSelectChess,
                                                         online::NetworkParas::of(x, y));
    SelectChessRPC(x, y);
}

void DL_ChineseChessModelManager::MoveChessRPC(int fromX, int fromY, int toX, int toY, bool eat) {
    DL_ChineseChessGrid* from = point({fromX, fromY});
    DL_ChineseChessGrid* to = point({toX, toY});
    if (!from || !to) return;
    // The taken piece has to go before the mover arrives. In the other order the mover would be on
    // top and would be the one destroyed.
    if (eat) to->ClearTopChess();
    to->ReceiveChess(*from);
    LastStepMarkSingle(to,
                       board->chessboardTrans ? &board->chessboardTrans->gameObject() : nullptr);
}

void DL_ChineseChessModelManager::Network_MoveChess(const ChineseChessGrid& from,
                                                    const ChineseChessGrid& to, bool eat) {
    // The move is applied here first and then sent as four coordinates and the eat flag, in the
    // order receiveMove reads them.
    MoveChessRPC(from.coord.x, from.coord.y, to.coord.x, to.coord.y, eat);
    online::ChessMessageManager::SendMessageToRoomPlayer(
        kMoveChess,
        online::NetworkParas::of(from.coord.x, from.coord.y, to.coord.x, to.coord.y, eat));
}

ChineseChessGrid* DL_ChineseChessModelManager::WorldToGrid(engine::Vec3 world) const {
    ChineseChessGrid* nearest = nullptr;
    // Starting from the largest float lets the first point replace it. Without a board there are
    // no points, the value stays above kPickDistance and the result is null.
    float best = std::numeric_limits<float>::max();
    for (DL_ChineseChessGrid* g : AllGrids()) {
        float d = glm::length(g->WorldPos() - world);
        if (d < best) {
            best = d;
            nearest = g;
        }
    }
    // The nearest point counts only within kPickDistance, so a hit on the board's margin far from
    // all points selects nothing.
    return best < kPickDistance ? nearest : nullptr;
}

void DL_ChineseChessModelManager::SetHighLights(const std::vector<int>* xs,
                                                const std::vector<int>* ys) {
    // The old markers are destroyed before anything else, so each call replaces the whole set, and
    // null lists serve as a plain clear.
    for (engine::GameObject* h : highLights) world().destroy(h);
    highLights.clear();
    if (!xs || !ys || !board) return;
    auto& templates = world().service<engine::Templates>();
    engine::GameObject* parent =
        board->chessboardTrans ? &board->chessboardTrans->gameObject() : nullptr;
    // The two lists are read in pairs up to the shorter one, and pairs that name no point are
    // skipped.
    for (std::size_t i = 0; i < xs->size() && i < ys->size(); ++i) {
        DL_ChineseChessGrid* g = point({(*xs)[i], (*ys)[i]});
        if (!g) continue;
        // The marker is raised by 0.05 so that it does not lie in the same plane as the point.
        engine::GameObject* h = templates.instantiate(kHighLightTemplate, parent,
                                                      g->WorldPos() + engine::Vec3(0, 0.05f, 0));
        if (!h) continue;
        h->transform().setLocalEulerAngles(engine::Vec3(0));
        h->transform().setLocalScale(engine::Vec3(2.5f));
        highLights.push_back(h);
    }
}

void DL_ChineseChessModelManager::SetHighlights(const std::vector<ChineseChessGrid*>* points) {
    if (!points) {
        SetHighLights(nullptr, nullptr);
        return;
    }
    std::vector<int> xs, ys;
    for (ChineseChessGrid* p : *points) {
        if (!p) continue;
        xs.push_back(p->coord.x);
        ys.push_back(p->coord.y);
    }
    SetHighLights(&xs, &ys);
}

void DL_ChineseChessModelManager::ClearHighlights() {
    // Empty lists pass the null check but add no markers, so the effect is the same as
    // SetHighlights(nullptr).
    std::vector<int> none;
    SetHighLights(&none, &none);
}

}  // namespace games::chinese_chess::double_layer
