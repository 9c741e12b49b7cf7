/*
 * Makes, moves and removes the pieces of one board point. Both ClearAndCreateChess overloads empty
 * the point, look through the prototypes in PiecePath() for the first that fits, and leave the
 * building to create(), which gives the piece its owner, its place on the point and its pose.
 * ReceiveChess takes over an existing piece from another point instead. Seats are found by name
 * through the running game manager, so without one a new piece gets no owner.
 */
#include "games/chinese_chess/model/chinese_chess_grid.h"

#include "framework/chessboard_2d_base.h"
#include "framework/game_manager_base.h"
#include "games/chinese_chess/model/chinese_piece_base.h"
#include "platform/assets/templates.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"

namespace games::chinese_chess {
namespace {

// The result points into the manager's own allPawns, so it is a borrowed pointer, not a copy. The
// first pawn with the name wins; null means no game or no such name.
framework::Pawn* seatNamed(const std::string& seatName) {
    framework::GameManagerBase* game = framework::GameManagerBase::Instance();
    if (!game) return nullptr;
    for (framework::Pawn& p : game->allPawns) {
        if (p.pawnName == seatName) return &p;
    }
    return nullptr;
}

}  // namespace

ChineseChessGrid::ChineseChessGrid(framework::Chessboard2DBase* board,
                                   framework::GridCoord coordinate, framework::Pawn* halfOwner)
    : ChessGridBase(engine::Vec3(0), coordinate, nullptr, board), owner(halfOwner) {}

engine::Vec3 ChineseChessGrid::WorldPos() const {
    return ParentBoard()->WorldPos(coord);
}

ChinesePieceBase* ChineseChessGrid::chinesePiece() const {
    return dynamic_cast<ChinesePieceBase*>(Piece());
}

void ChineseChessGrid::ReceiveChess(ChineseChessGrid& source) {
    framework::PieceBase* piece = source.Piece();
    if (!piece) return;
    // The local angles are read before the piece changes parent and written back afterwards, so it
    // faces the same way on the board whatever reparenting does to them. OnMove comes last, when
    // point, parent and pose are already the new ones.
    engine::Vec3 euler = piece->transform().localEulerAngles();
    source.SetPiece(nullptr);
    SetPiece(piece);
    piece->SetParentGrid(this);
    piece->transform().setParent(ParentBoard()->chessboardTrans);
    piece->transform().setPosition(WorldPos());
    piece->transform().setLocalEulerAngles(euler);
    piece->OnMove();
}

ChinesePieceBase* ChineseChessGrid::ClearAndCreateChess(const std::string& seatName,
                                                        ChinesePieceType kind) {
    // Clearing comes before the search, so the point ends up empty when no template fits.
    ClearChess();
    auto& templates = engine::World::current().service<engine::Templates>();
    for (engine::GameObject* prototype : templates.loadAll(PiecePath())) {
        auto* piece = prototype->getComponent<ChinesePieceBase>();
        // With DifferentPiece() false the seat name is not compared, yet it still goes to create()
        // and decides the new piece's owner.
        if (!piece || piece->type != kind || (DifferentPiece() && piece->seatName() != seatName))
            continue;
        return create(seatName, prototype->name());
    }
    return nullptr;
}

ChinesePieceBase* ChineseChessGrid::ClearAndCreateChess(const std::string& seatName,
                                                        const std::string& templateName) {
    ClearChess();
    // An empty name returns only after ClearChess, which is how a replay step empties a point.
    if (templateName.empty()) return nullptr;
    auto& templates = engine::World::current().service<engine::Templates>();
    for (engine::GameObject* prototype : templates.loadAll(PiecePath())) {
        auto* piece = prototype->getComponent<ChinesePieceBase>();
        if (!piece || prototype->name() != templateName ||
            (DifferentPiece() && piece->seatName() != seatName)) {
            continue;
        }
        return create(seatName, templateName);
    }
    return nullptr;
}

ChinesePieceBase* ChineseChessGrid::create(const std::string& seatName,
                                           const std::string& templateName) {
    auto& templates = engine::World::current().service<engine::Templates>();
    engine::Transform* board = ParentBoard()->chessboardTrans;
    engine::GameObject* object = templates.instantiate(PiecePath() + "/" + templateName,
                                                       board ? &board->gameObject() : nullptr);
    auto* piece = object ? object->getComponent<ChinesePieceBase>() : nullptr;
    if (!piece) return nullptr;
    // OnCreated runs before SetPiece and before the pose is set, so code in it must not expect
    // Piece() of this point or the final position.
    piece->OnCreated(this, seatNamed(seatName));
    SetPiece(piece);
    object->transform().setPosition(WorldPos());
    // A forwardDir of 1 keeps the piece unturned; any other value turns it half round about the y
    // axis.
    object->transform().setLocalEulerAngles(forwardDir == 1 ? engine::Vec3(0)
                                                            : engine::Vec3(0, 180, 0));
    return piece;
}

void ChineseChessGrid::ClearChess() {
    if (framework::PieceBase* piece = Piece()) {
        engine::World::current().destroy(&piece->gameObject());
        SetPiece(nullptr);
    }
}

}  // namespace games::chinese_chess
