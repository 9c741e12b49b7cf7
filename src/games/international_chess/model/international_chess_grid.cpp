/*
 * Makes, moves and removes the pieces of one cell, keeping the cell's reference and the scene
 * object in step. Both `ClearAndCreateChess` overloads empty the cell, look for a matching
 * template and leave the building to `create`, which ties the piece to its seat and to this cell.
 * `ReceiveChess` instead carries an existing piece over from another cell, so its move history
 * survives. Positions come from the parent board.
 */
#include "games/international_chess/model/international_chess_grid.h"

#include "framework/chessboard_2d_base.h"
#include "framework/game_manager_base.h"
#include "games/international_chess/model/international_chess_piece_base.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::international_chess {
namespace {

// Finds a seat by its exact name. The result points into the game's own list, so it is not owned
// here; it is null when no game is running or no seat has that name.
framework::Pawn* seatNamed(const std::string& seatName) {
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    if (!game) return nullptr;
    for (framework::Pawn& p : game->allPawns) {
        if (p.pawnName == seatName) return &p;
    }
    return nullptr;
}

}  // namespace

InternationalChessGrid::InternationalChessGrid(framework::Chessboard2DBase* board,
                                               framework::GridCoord coordinate,
                                               framework::Pawn* halfOwner)
    : ChessGridBase(engine::Vec3(0), coordinate, nullptr, board), owner(halfOwner) {}

engine::Vec3 InternationalChessGrid::WorldPos() const {
    return ParentBoard()->WorldPos(coord);
}

InternationalChessPieceBase* InternationalChessGrid::chessPiece() const {
    // Null both for an empty cell and for a piece of some other class.
    return dynamic_cast<InternationalChessPieceBase*>(Piece());
}

float InternationalChessGrid::PieceYaw(const framework::Pawn* pieceOwner) const {
    if (!HasForwardDir()) return 0;
    bool home = framework::SamePawn(pieceOwner, owner);
    // Worked through: with `forwardDir` 1 the home seat's piece gets 0 degrees and the other
    // seat's 180. With `forwardDir` -1 the two swap, so the home piece gets 180.
    return (forwardDir == 1) == home ? 0.0f : 180.0f;
}

void InternationalChessGrid::ReceiveChess(InternationalChessGrid& source) {
    framework::PieceBase* piece = source.Piece();
    // An empty source changes nothing here, and a piece already in this cell stays.
    if (!piece) return;
    // The source lets go before this cell takes hold, so the two cells never refer to the same
    // piece at once.
    source.SetPiece(nullptr);
    SetPiece(piece);
    piece->SetParentGrid(this);
    piece->transform().setParent(ParentBoard()->chessboardTrans);
    piece->transform().setPosition(WorldPos());
    piece->transform().setLocalEulerAngles({0, PieceYaw(piece->owner), 0});
    // Called last, when the piece already has its new cell, parent and position, so the hook sees
    // the finished move.
    piece->OnMove();
}

InternationalChessPieceBase* InternationalChessGrid::ClearAndCreateChess(
    const std::string& seatName, InternationalChessPieceType kind, float scale) {
    // The old piece goes before the search, so when no template matches the cell is left empty
    // rather than unchanged.
    ClearChess();
    auto& templates = engine::World::current().service<engine::Templates>();
    for (engine::GameObject* prototype : templates.loadAll(PiecePath())) {
        auto* piece = prototype->getComponent<InternationalChessPieceBase>();
        // The first template of the kind wins, so a folder with two of one kind uses whichever
        // `loadAll` lists first.
        if (piece && piece->type == kind) return create(seatName, prototype->name(), scale);
    }
    return nullptr;
}

InternationalChessPieceBase* InternationalChessGrid::ClearAndCreateChess(
    const std::string& seatName, const std::string& templateName, float scale) {
    ClearChess();
    if (templateName.empty()) return nullptr;
    auto& templates = engine::World::current().service<engine::Templates>();
    for (engine::GameObject* prototype : templates.loadAll(PiecePath())) {
        // The component test keeps an object that merely shares the name from being made into a
        // piece.
        if (prototype->name() == templateName &&
            prototype->getComponent<InternationalChessPieceBase>()) {
            return create(seatName, templateName, scale);
        }
    }
    return nullptr;
}

InternationalChessPieceBase* InternationalChessGrid::create(const std::string& seatName,
                                                            const std::string& templateName,
                                                            float scale) {
    auto& templates = engine::World::current().service<engine::Templates>();
    engine::Transform* board = ParentBoard()->chessboardTrans;
    engine::GameObject* object = templates.instantiate(PiecePath() + "/" + templateName,
                                                       board ? &board->gameObject() : nullptr);
    auto* piece = object ? object->getComponent<InternationalChessPieceBase>() : nullptr;
    // Reached when the template could not be instantiated or carries no piece component; the cell
    // then stays empty.
    if (!piece) return nullptr;
    // Set before `OnCreated`, so the scale is already there when that hook runs.
    piece->newScale = scale;
    piece->OnCreated(this, seatNamed(seatName));
    object->transform().setLocalEulerAngles(
        {0, forwardDir == 1 || !HasForwardDir() ? 0.0f : 180.0f, 0});
    object->transform().setPosition(WorldPos());
    SetPiece(piece);
    return piece;
}

void InternationalChessGrid::ClearChess() {
    // Does nothing on an empty cell. Otherwise the whole object is destroyed and the reference
    // dropped, so `Piece` no longer returns it.
    if (framework::PieceBase* piece = Piece()) {
        engine::World::current().destroy(&piece->gameObject());
        SetPiece(nullptr);
    }
}

}  // namespace games::international_chess
