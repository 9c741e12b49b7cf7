// One cell of an international chess board. It owns the making of pieces from the templates of
// its folder, chosen by kind or by template name; the seats share the templates.
#pragma once

#include <string>

#include "framework/chess_grid_base.h"
#include "games/international_chess/model/international_chess_piece_type.h"

namespace framework {
class Pawn;
}

namespace games::international_chess {

class InternationalChessPieceBase;

class InternationalChessGrid : public framework::ChessGridBase {
public:
    framework::Pawn* owner = nullptr;  // the home seat of the half the cell lies in

    InternationalChessGrid(framework::Chessboard2DBase* board, framework::GridCoord coordinate,
                           framework::Pawn* halfOwner);

    engine::Vec3 WorldPos() const override;
    bool HasForwardDir() const override { return false; }

    // The template folder of the pieces made here.
    virtual std::string PiecePath() const { return "InternationalChessPiece"; }
    // Takes the piece of another cell (the caller empties this cell first on a capture).
    virtual void ReceiveChess(InternationalChessGrid& source);
    // Replaces the cell's piece by a new one of a seat and kind; null when no template fits.
    virtual InternationalChessPieceBase* ClearAndCreateChess(const std::string& seatName,
                                                             InternationalChessPieceType kind,
                                                             float scale);
    // The same by template name, as replay restores cells; "" only empties the cell.
    virtual InternationalChessPieceBase* ClearAndCreateChess(const std::string& seatName,
                                                             const std::string& templateName,
                                                             float scale);
    virtual void ClearChess();

    InternationalChessPieceBase* chessPiece() const;
    // The yaw a piece of `pieceOwner` takes on this cell.
    float PieceYaw(const framework::Pawn* pieceOwner) const;

private:
    InternationalChessPieceBase* create(const std::string& seatName,
                                        const std::string& templateName, float scale);
};

}  // namespace games::international_chess
