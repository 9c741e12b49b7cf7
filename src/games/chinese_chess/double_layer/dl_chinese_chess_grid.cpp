/*
 * Keeps the stack of pieces on one point and the game objects that show it. New pieces enter
 * through pushNew, moved ones through ReceiveChess, and both place the piece at the height of its
 * layer. The order of LayerPieces decides everything else: the last entry is the piece that moves,
 * is taken and counts as the point's piece. Replay records hold the same stack the other way
 * round, top first, so record() and RestoreStackPieces must change together.
 */
#include "games/chinese_chess/double_layer/dl_chinese_chess_grid.h"

#include "framework/chessboard_2d_base.h"
#include "framework/game_manager_base.h"
#include "games/chinese_chess/double_layer/dl_chinese_chess_piece.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::chinese_chess::double_layer {
namespace {

framework::Pawn* seatNamed(const std::string& seatName) {
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    if (!game) return nullptr;
    for (framework::Pawn& p : game->allPawns) {
        if (p.pawnName == seatName) return &p;
    }
    return nullptr;
}

engine::Vec3 facing(bool upper) {
    return upper ? engine::Vec3(0, 180, 0) : engine::Vec3(0);
}

}  // namespace

DL_ChineseChessGrid::DL_ChineseChessGrid(framework::Chessboard2DBase* board,
                                         framework::GridCoord coordinate,
                                         framework::Pawn* halfOwner)
    : ChineseChessGrid(board, coordinate, halfOwner) {}

framework::PieceBase* DL_ChineseChessGrid::Piece() const {
    return topPiece();
}

engine::Vec3 DL_ChineseChessGrid::layerPos(int layer) const {
    // Layer 0 lies on the point itself and layer 1 lies 2.3 units above it with the default
    // layerHeight.
    return WorldPos() + WorldUp() * (layerHeight * static_cast<float>(layer));
}

void DL_ChineseChessGrid::ReceiveChess(ChineseChessGrid& source) {
    auto* from = dynamic_cast<DL_ChineseChessGrid*>(&source);
    DL_ChineseChessPieceBase* piece = from ? from->topPiece() : nullptr;
    if (!piece) return;
    // There is no limit check here, so callers make sure of room first, and a captured piece must
    // already be gone from this stack.
    LayerPieces.push_back(piece);
    // The local angles are saved before the piece gets its new parent and set again afterwards, so
    // the piece keeps its facing whatever reparenting does to them.
    engine::Vec3 euler = piece->transform().localEulerAngles();
    from->LayerPieces.pop_back();
    piece->SetParentGrid(this);
    piece->transform().setParent(ParentBoard()->chessboardTrans);
    // The piece is already in the stack, hence the minus one: as the second piece it gets layer 1.
    // pushNew places its piece before adding it and so uses TotalLayers() as it is.
    piece->transform().setPosition(layerPos(TotalLayers() - 1));
    piece->transform().setLocalEulerAngles(euler);
    piece->OnMove();
}

DL_ChineseChessPieceBase* DL_ChineseChessGrid::pushNew(const std::string& templateName,
                                                       const std::string& seatName,
                                                       bool upperFacing) {
    auto& templates = engine::World::current().service<engine::Templates>();
    engine::Transform* board = ParentBoard()->chessboardTrans;
    engine::GameObject* object = templates.instantiate(PiecePath() + "/" + templateName,
                                                       board ? &board->gameObject() : nullptr);
    auto* piece = object ? object->getComponent<DL_ChineseChessPieceBase>() : nullptr;
    // An object without a piece component is destroyed at once, so a wrong template leaves nothing
    // on the board and the stack unchanged.
    if (!piece) {
        if (object) engine::World::current().destroy(object);
        return nullptr;
    }
    piece->OnCreated(this, seatNamed(seatName));
    object->transform().setPosition(layerPos(TotalLayers()));
    object->transform().setLocalEulerAngles(facing(upperFacing));
    LayerPieces.push_back(piece);
    return piece;
}

template <class Match>
ChinesePieceBase* DL_ChineseChessGrid::createStack(const std::string& seatName, Match matches) {
    ClearChess();
    auto& templates = engine::World::current().service<engine::Templates>();
    for (engine::GameObject* prototype : templates.loadAll(PiecePath())) {
        auto* piece = prototype->getComponent<DL_ChineseChessPieceBase>();
        if (!piece || !matches(*prototype, *piece)) continue;
        // The first matching template fills all layers, so one opening entry yields two equal
        // pieces. The search then stops, even if further templates would match.
        for (int j = 0; j < maxLayer; ++j) pushNew(prototype->name(), seatName, forwardDir != 1);
        return topPiece();
    }
    return nullptr;
}

ChinesePieceBase* DL_ChineseChessGrid::ClearAndCreateChess(const std::string& seatName,
                                                           ChinesePieceType kind) {
    return createStack(seatName,
                       [kind](const engine::GameObject&, const DL_ChineseChessPieceBase& p) {
                           return p.type == kind;
                       });
}

ChinesePieceBase* DL_ChineseChessGrid::ClearAndCreateChess(const std::string& seatName,
                                                           const std::string& templateName) {
    // An empty name just empties the point and is no search for a template.
    if (templateName.empty()) {
        ClearChess();
        return nullptr;
    }
    return createStack(seatName, [&templateName](const engine::GameObject& prototype,
                                                 const DL_ChineseChessPieceBase&) {
        return prototype.name() == templateName;
    });
}

void DL_ChineseChessGrid::ClearChess() {
    while (!LayerPieces.empty()) ClearTopChess();
}

void DL_ChineseChessGrid::ClearTopChess() {
    if (LayerPieces.empty()) return;
    engine::World::current().destroy(&LayerPieces.back()->gameObject());
    LayerPieces.pop_back();
}

void DL_ChineseChessGrid::RestoreStackPieces(
    const std::vector<framework::GridStateRecord>& records) {
    ClearChess();
    // Records run from top to bottom while pushNew builds upwards, so they are read backwards: for
    // {top, bottom} the bottom piece lands on layer 0 and the top piece on layer 1.
    for (auto r = records.rbegin(); r != records.rend(); ++r) {
        if (r->prefabName.empty()) continue;
        framework::Pawn* seat = seatNamed(r->pawnName);
        // The facing comes from the piece's seat and not from forwardDir, because a recorded piece
        // may stand on the other half of the board.
        DL_ChineseChessPieceBase* piece =
            pushNew(r->prefabName, r->pawnName, !(seat && seat->index == 0));
        if (piece) piece->RestorePieceData(r->chessData);
    }
}

GridStateMultiLayerRecord DL_ChineseChessGrid::record() const {
    GridStateMultiLayerRecord out;
    for (auto p = LayerPieces.rbegin(); p != LayerPieces.rend(); ++p) {
        // The object's name is stored as the template name that RestoreStackPieces later gives to
        // pushNew, so renaming a piece's object would break its replay.
        out.stackLayers.emplace_back((*p)->seatName(), (*p)->gameObject().name(),
                                     (*p)->GetPieceData());
    }
    return out;
}

}  // namespace games::chinese_chess::double_layer
