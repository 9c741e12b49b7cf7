// One cell of a board: its coordinate and position on the board, the piece standing on it and
// the board it belongs to. The games derive their own cells.
#pragma once

#include <glm/vec2.hpp>

#include "framework/grid_bw_state.h"
#include "platform/core/math.h"

namespace framework {

class Chessboard2DBase;
class PieceBase;

// A cell coordinate: x the column, y the row.
using GridCoord = glm::ivec2;

class ChessGridBase {
public:
    GridCoord coord{0, 0};
    engine::Vec3 localPos{0, 0, 0};  // under the board's transform
    int forwardDir = 1;              // +1 or -1: forward of the side owning this half of the board

    // Places p (when present) at localPos under its parent.
    ChessGridBase(engine::Vec3 localPosition, GridCoord coordinate, PieceBase* p,
                  Chessboard2DBase* parentBoard);
    virtual ~ChessGridBase() = default;
    ChessGridBase(const ChessGridBase&) = delete;
    ChessGridBase& operator=(const ChessGridBase&) = delete;

    // The colour of the piece on the cell; Null without one.
    GridBWState State() const;
    // Passes a changed colour to the piece; a cell without a piece ignores the write.
    void SetState(GridBWState value);

    virtual PieceBase* Piece() const { return piece_; }
    virtual void SetPiece(PieceBase* p) { piece_ = p; }
    // Where the cell lies in the world: where its piece stands.
    virtual engine::Vec3 WorldPos() const;
    // Whether a last-move mark on this cell faces the board's forward direction.
    virtual bool HasForwardDir() const { return false; }
    virtual engine::Vec3 WorldForward() const;
    virtual Chessboard2DBase* ParentBoard() const { return parentBoard_; }
    virtual void SetParentBoard(Chessboard2DBase* board) { parentBoard_ = board; }
    // The board's up direction; world up without a board or a board transform.
    virtual engine::Vec3 WorldUp() const;

    // The cell at coord + offset on the parent board, when there is one and it is a T.
    template <typename T>
    T* GetOffsetGrid(GridCoord offset) const {
        ChessGridBase* cell = cellOnBoard(coord + offset);
        return cell ? dynamic_cast<T*>(cell) : nullptr;
    }

private:
    ChessGridBase* cellOnBoard(GridCoord at) const;

    PieceBase* piece_ = nullptr;
    Chessboard2DBase* parentBoard_ = nullptr;
};

}  // namespace framework
