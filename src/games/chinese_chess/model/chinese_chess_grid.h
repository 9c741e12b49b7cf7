// One point of a Chinese chess board. It owns the making of pieces from the templates of its
// folder, chosen by kind and (when each seat has its own) by seat name.
#pragma once

#include <string>

#include "framework/chess_grid_base.h"
#include "games/chinese_chess/model/chinese_piece_type.h"

namespace framework {
class Pawn;
}

namespace games::chinese_chess {

class ChinesePieceBase;

class ChineseChessGrid : public framework::ChessGridBase {
public:
    framework::Pawn* owner = nullptr;  // the seat in whose half the point lies

    ChineseChessGrid(framework::Chessboard2DBase* board, framework::GridCoord coordinate,
                     framework::Pawn* halfOwner);

    // The board's position of the point, whether or not a piece stands on it.
    engine::Vec3 WorldPos() const override;
    bool HasForwardDir() const override { return true; }

    // The template folder of the pieces made here.
    virtual std::string PiecePath() const { return "LoopChinesePiece"; }
    // Each seat has templates of its own.
    virtual bool DifferentPiece() const { return true; }
    // Takes the piece of another point (the caller clears this point first on a capture).
    virtual void ReceiveChess(ChineseChessGrid& source);
    // Replaces the point's piece by a new one of a seat and kind; null when no template fits.
    virtual ChinesePieceBase* ClearAndCreateChess(const std::string& seatName,
                                                  ChinesePieceType kind);
    // The same by template name, as replay restores points; "" only clears the point.
    virtual ChinesePieceBase* ClearAndCreateChess(const std::string& seatName,
                                                  const std::string& templateName);
    virtual void ClearChess();

    ChinesePieceBase* chinesePiece() const;

private:
    ChinesePieceBase* create(const std::string& seatName, const std::string& templateName);
};

}  // namespace games::chinese_chess
