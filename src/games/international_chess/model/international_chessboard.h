// An international chess board in the scene: promotion replaces a pawn, castling exchanges two
// pieces, and the board answers its position as plain data for the rules. The layout constructor
// builds the plain 8-by-8 board; the modes' boards create their cells themselves.
#pragma once

#include "framework/chess_init_config.h"
#include "framework/chessboard_2d_base.h"
#include "games/international_chess/model/international_chess_position.h"

namespace games::international_chess {

class InternationalChessGrid;

class InternationalChessboard : public framework::Chessboard2DBase {
public:
    // For the boards that create their cells themselves.
    InternationalChessboard() = default;
    // The plain 8-by-8 board: rows 0 to 3 belong to seat 0 of the scene's game, rows 4 to 7 to
    // seat 1.
    InternationalChessboard(engine::Transform* boardTrans, engine::Transform* originTrans,
                            const framework::ChessLayout<InternationalChessPieceType>& layout);

    framework::GridCoord Size() const override { return {shape().columns, shape().rows}; }
    engine::Vec2 GridWorldSize() const override { return {2.23f, 3.8f}; }
    virtual BoardShape shape() const { return kStandardBoard; }
    // The sprite scale of the pieces made on this board.
    virtual float PieceScale() const { return 0.4f; }

    // Promotion: a new piece of kind t of the pawn's seat, with no move counted.
    virtual void SwitchPiece(framework::GridCoord coord, InternationalChessPieceType t);
    // Castling: the pieces of the two cells change places and both count a move.
    virtual void SwapPiece(framework::GridCoord a, framework::GridCoord b);

    // The board's own cell at a coordinate on it, or null.
    InternationalChessGrid* cell(framework::GridCoord at) const;
    // The board's position as plain data, the seats numbered in the game's seat order.
    InternationalChessPosition snapshot() const;
};

}  // namespace games::international_chess
