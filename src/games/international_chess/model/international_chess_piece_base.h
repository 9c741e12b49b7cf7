// An international chess piece in the scene: a piece component whose kind is set by its template
// (and changed only by promotion, which makes a new piece). Its move list comes from the plain
// rules, asked on the position of the board it stands on; targets past either end of a looped
// board are the neighbouring copy's cells.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/piece_base.h"
#include "games/international_chess/model/chess_piece.h"

namespace games::international_chess {

class InternationalChessGrid;
class InternationalChessboard;

class InternationalChessPieceBase : public framework::PieceBase {
public:
    InternationalChessPieceType type = InternationalChessPieceType::王;
    int stepCount = 0;
    float newScale = 0.4f;  // the sprite child's scale; the cell sets it before OnCreated

    void OnCreated(framework::ChessGridBase* g, framework::Pawn* pieceOwner) override;
    void OnMove() override;

    // The cells the piece may move to, captures and castling candidates included.
    virtual std::vector<InternationalChessGrid*> GetMoveable() const;
    virtual InternationalChessboard* ParentBoard() const;
    // Black or white by the seat name, the sprite tinted with the seat's colour and scaled.
    virtual void SetPawnColor();
    virtual std::string GetPieceData() const {
        return international_chess::GetPieceData(describe(0));
    }
    // Restores the saved state and turns the piece as a cell turns a piece it receives.
    virtual void RestorePieceData(std::string_view data);
    // What the rules know of this piece, as a piece of seat `seat`.
    virtual ChessPiece describe(std::int8_t seat) const;

    // GetMoveable holds that very cell.
    bool IsReachable(const InternationalChessGrid* targetGrid) const;
    // The seat name of the piece's owner, "" without one.
    const std::string& seatName() const;

protected:
    // Takes back the state the rules changed.
    virtual void apply(const ChessPiece& rules) { stepCount = rules.stepCount; }
    int currentLoop() const;
};

// The pawn: its direction and start board fixed at game start, its last step noted for capture in
// passing, promotion due on the other seat's back rank.
class InternationalChessPiece_Bing : public InternationalChessPieceBase {
public:
    int lastStepLength = 0;
    int startParentBoard = 0;
    int passantLoop = 0;
    int lastY = 0;
    int forwardDir = 0;

    void OnGameStart() override;
    ChessPiece describe(std::int8_t seat) const override;

    // May be taken in passing during this turn.
    virtual bool CanBepassant() const;
    // Stands where it promotes.
    virtual bool CanChange() const;

protected:
    void apply(const ChessPiece& rules) override;
};

}  // namespace games::international_chess
