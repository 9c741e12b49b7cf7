/*
 * Joins the scene pieces to the plain move rules. describe copies a component's state into a
 * ChessPiece for a rule to read or change, and apply copies the changed state back. For a move
 * list the whole board is copied into a position, the rules list their targets on it, and the
 * coordinates reached are turned back into scene cells. A piece must stand on its cell before
 * OnGameStart or OnMove runs, since both take the row from ParentGrid.
 */
#include "games/international_chess/model/international_chess_piece_base.h"

#include "framework/pawn.h"
#include "games/international_chess/model/international_chess_game_manager.h"
#include "games/international_chess/model/international_chess_grid.h"
#include "games/international_chess/model/international_chessboard.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/world.h"
#include "platform/render/renderers.h"

namespace games::international_chess {

void InternationalChessPieceBase::OnCreated(framework::ChessGridBase* g,
                                            framework::Pawn* pieceOwner) {
    // The base call is handed the owner and comes first, because SetPawnColor reads owner for the
    // seat name and the tint.
    PieceBase::OnCreated(g, pieceOwner);
    SetPawnColor();
}

void InternationalChessPieceBase::SetPawnColor() {
    const std::string& seat = seatName();
    // A seat name with neither character leaves state as it was; with both, the second test wins
    // and gives White.
    if (seat.find("黑") != std::string::npos) state = framework::GridBWState::Black;
    if (seat.find("白") != std::string::npos) state = framework::GridBWState::White;
    const auto& children = transform().children();
    if (children.empty()) return;
    engine::GameObject& sprite = children.front()->gameObject();
    if (auto* renderer = sprite.getComponent<engine::SpriteRenderer>(); renderer && owner) {
        renderer->color = owner->pawnColor;
        renderer->color.a = 1;
    }
    sprite.transform().setLocalScale(engine::Vec3(newScale));
}

int InternationalChessPieceBase::currentLoop() const {
    auto* game =
        dynamic_cast<InternationalChessGameManager*>(framework::GameManagerBase::Instance());
    return game ? game->currentLoop : 0;
}

void InternationalChessPieceBase::OnMove() {
    // Seat 0 is a filler here, as apply does not read the seat back.
    ChessPiece rules = describe(0);
    onMove(rules, ParentGrid() ? ParentGrid()->coord.y : 0, currentLoop());
    apply(rules);
}

InternationalChessboard* InternationalChessPieceBase::ParentBoard() const {
    return ParentGrid() ? dynamic_cast<InternationalChessboard*>(ParentGrid()->ParentBoard())
                        : nullptr;
}

std::vector<InternationalChessGrid*> InternationalChessPieceBase::GetMoveable() const {
    std::vector<InternationalChessGrid*> out;
    InternationalChessboard* board = ParentBoard();
    if (!board) return out;
    InternationalChessPosition position = board->snapshot();
    int from = position.shape().squareOf(ParentGrid()->coord.x, ParentGrid()->coord.y);
    // With closedRing false, a target past a ring's end keeps its unwrapped row, so the index
    // below can name a cell of the neighbouring copy.
    for (const MoveTarget& t : position.GetMoveable(from, false)) {
        out.push_back(dynamic_cast<InternationalChessGrid*>((*board)[{t.reached.x, t.reached.y}]));
    }
    return out;
}

bool InternationalChessPieceBase::IsReachable(const InternationalChessGrid* targetGrid) const {
    for (InternationalChessGrid* g : GetMoveable()) {
        if (g == targetGrid) return true;
    }
    return false;
}

void InternationalChessPieceBase::RestorePieceData(std::string_view data) {
    ChessPiece rules = describe(0);
    // The qualified name picks the free function, which the member of the same name would
    // otherwise hide. Starting from describe keeps the current value of any field the restore does
    // not write.
    international_chess::RestorePieceData(rules, data);
    apply(rules);
    if (auto* cell = dynamic_cast<InternationalChessGrid*>(ParentGrid())) {
        transform().setLocalEulerAngles({0, cell->PieceYaw(owner), 0});
    }
}

ChessPiece InternationalChessPieceBase::describe(std::int8_t seat) const {
    ChessPiece piece;
    piece.kind = type;
    piece.seat = seat;
    piece.stepCount = stepCount;
    return piece;
}

const std::string& InternationalChessPieceBase::seatName() const {
    // Static, so the reference returned for a piece without an owner stays valid.
    static const std::string none;
    return owner ? owner->pawnName : none;
}

void InternationalChessPiece_Bing::OnGameStart() {
    InternationalChessboard* board = ParentBoard();
    if (!board || !ParentGrid()) return;
    int row = ParentGrid()->coord.y;
    lastY = row;
    forwardDir = board->shape().pawnStartDirection(row);
    startParentBoard = board->chessboardTrans ? board->chessboardTrans->siblingIndex() : 0;
}

ChessPiece InternationalChessPiece_Bing::describe(std::int8_t seat) const {
    ChessPiece piece = InternationalChessPieceBase::describe(seat);
    piece.lastStepLength = lastStepLength;
    piece.startParentBoard = startParentBoard;
    piece.passantLoop = passantLoop;
    piece.lastY = lastY;
    piece.forwardDir = forwardDir;
    return piece;
}

// Must copy back the same pawn fields that describe fills in: OnMove works on a copy, so a field
// left out here would lose the rule's change.
void InternationalChessPiece_Bing::apply(const ChessPiece& rules) {
    InternationalChessPieceBase::apply(rules);
    lastStepLength = rules.lastStepLength;
    startParentBoard = rules.startParentBoard;
    passantLoop = rules.passantLoop;
    lastY = rules.lastY;
    forwardDir = rules.forwardDir;
}

bool InternationalChessPiece_Bing::CanBepassant() const {
    return canBePassant(describe(0), currentLoop());
}

bool InternationalChessPiece_Bing::CanChange() const {
    auto* cell = dynamic_cast<InternationalChessGrid*>(ParentGrid());
    InternationalChessboard* board = ParentBoard();
    // A cell's owner is the home seat of its half. On the plain board a seat 0 pawn on row 7
    // stands on a seat 1 cell and passes the owner test; on row 0 it fails.
    return cell && board && !framework::SamePawn(cell->owner, owner) &&
           board->shape().promotionRow(cell->coord.y);
}

}  // namespace games::international_chess
